// The step dialog: which buttons and lines show for the texts a service sets, the default title,
// how each ending reaches the service, the normal-weight font, and what it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/user.h"
#include "res/tools_resource.h"
#include "service_fixture.h"
#include "tools/serv_dlg.h"

namespace {

using tools_test::RecordingPerson;

// Runs the dialog with one answer; the dialog as the person saw it and its caption.
struct Seen {
    INT_PTR result;
    std::string dialog;
    std::string caption;
};

Seen RunStep(CServDlg& dialog, const std::string& answer) {
    machine::install(std::make_unique<machine::Machine>());
    auto person = std::make_shared<RecordingPerson>(std::vector<std::string>{answer},
                                                    [](std::vector<std::string>&) {});
    machine::current().part<machine::User>().set_person(person);
    const INT_PTR result = dialog.DoModal();
    return {result, person->transcript.empty() ? "" : person->transcript[0],
            person->captions.empty() ? "" : person->captions[0]};
}

TEST(StepDialog, EmptyCaptionsAndLinesHideTheirControls) {
    const struct {
        const char* action;
        const char* cancel;
        std::vector<const char*> lines;
        const char* seen;
    } cases[] = {
        {"&Print", "&Cancel", {"A page is printing that shows the results of this stage of cleaning."},
         "dialog &Print|&Cancel: 3657"},
        {"", "&Cancel", {}, "dialog &Cancel:"},
        {"Cle&an", "", {"If the print quality looks good, click Done.", "", "Note: Ink from the ink cartridges is used during the cleaning and servicing process."},
         "dialog Cle&an: 3658 5527"},
    };
    for (const auto& c : cases) {
        CServDlg dialog(IDD_STEP_DIALOG, 0);
        dialog.actionText = c.action;
        dialog.cancelText = c.cancel;
        for (std::size_t i = 0; i < c.lines.size(); ++i) dialog.lines[i] = c.lines[i];
        EXPECT_EQ(RunStep(dialog, "escape").dialog, c.seen);
    }
}

TEST(StepDialog, EveryEndingReachesTheService) {
    const struct {
        const char* answer;
        INT_PTR result;
    } cases[] = {{"press 8593", IDC_SERV_ACTION}, {"press 2", IDCANCEL}, {"escape", IDCANCEL},
                 {"close", IDCANCEL}, {"enter", IDC_SERV_ACTION} /* the focused action button */};
    for (const auto& c : cases) {
        CServDlg dialog(IDD_STEP_DIALOG, IDB_CLEAN_START);
        dialog.actionText = "Cle&an";
        dialog.cancelText = "&Cancel";
        EXPECT_EQ(RunStep(dialog, c.answer).result, c.result) << c.answer;
    }
}

TEST(StepDialog, WithoutTheActionButtonOnlyCancelEnds) {
    CServDlg dialog(IDD_STEP_DIALOG, 0);
    dialog.cancelText = "&Cancel";
    EXPECT_EQ(RunStep(dialog, "enter").result, IDCANCEL);  // Cancel is the only button that takes the focus
}

TEST(StepDialog, TitleIsTheServicesOrWorkbay) {
    CServDlg untitled(IDD_STEP_DIALOG, 0);
    EXPECT_EQ(RunStep(untitled, "escape").caption, "Workbay");
    CServDlg titled(IDD_STEP_DIALOG, 0);
    titled.title = "Clean the Print Cartridge(s).";
    EXPECT_EQ(RunStep(titled, "escape").caption, "Clean the Print Cartridge(s).");
}

// A step dialog that shows what it draws and the font of its controls.
class ShownStep : public CServDlg {
public:
    explicit ShownStep(UINT bitmapId) : CServDlg(IDD_STEP_DIALOG, bitmapId) {}
    using CServDlg::OnDrawItem;
    LONG lineWeight = 0;
    std::vector<int> visibleLines;  // the line controls that show once the dialog does

protected:
    BOOL OnInitDialog() override {
        CServDlg::OnInitDialog();
        for (int id = IDC_STEP_LINE1; id <= IDC_STEP_LINE4; ++id)
            if ((::GetWindowLongA(::GetDlgItem(m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0) visibleLines.push_back(id);
        LOGFONTA described{};
        HFONT used = reinterpret_cast<HFONT>(::SendMessageA(::GetDlgItem(m_hWnd, IDC_STEP_LINE1), WM_GETFONT, 0, 0));
        if (used != nullptr && GetObject(used, sizeof described, &described) != 0) lineWeight = described.lfWeight;
        EndDialog(IDCANCEL);
        return TRUE;
    }
};

// The line controls of the template are visible until the dialog hides those without a text.
TEST(StepDialog, OnlyTheLinesWithATextShow) {
    const struct {
        std::vector<const char*> lines;
        std::vector<int> visible;
    } cases[] = {
        {{"one", "", "three"}, {IDC_STEP_LINE1, IDC_STEP_LINE3}},
        {{"", "", "", "four"}, {IDC_STEP_LINE4}},
        {{"one", "two", "three", "four"}, {IDC_STEP_LINE1, IDC_STEP_LINE2, IDC_STEP_LINE3, IDC_STEP_LINE4}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        machine::install(std::make_unique<machine::Machine>());
        ShownStep dialog(0);
        for (std::size_t i = 0; i < c.lines.size(); ++i) dialog.lines[i] = c.lines[i];
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.visibleLines, c.visible) << c.lines.size() << " lines";
    }
}

TEST(StepDialog, ControlsGetTheNormalWeightFont) {
    machine::install(std::make_unique<machine::Machine>());
    ShownStep dialog(0);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.lineWeight, 400);
}

// A white area of `width` x `height` in a memory context.
class Canvas {
public:
    Canvas(int width, int height, int background = WHITE_BRUSH) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(background)));
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST(StepDialog, ThePictureIsDrawnCentredWithItsCornerColourTransparent) {
    machine::install(std::make_unique<machine::Machine>());
    ShownStep dialog(IDB_CLEAN_START);  // 100 x 130, magenta around a sheet
    Canvas canvas(140, 170);
    DRAWITEMSTRUCT item{};
    item.CtlID = IDC_STEP_PICTURE;
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = canvas.dc;
    item.rcItem = RECT{0, 0, 140, 170};
    dialog.OnDrawItem(IDC_STEP_PICTURE, &item);
    EXPECT_EQ(GetPixel(canvas.dc, 20, 20), RGB(255, 255, 255));   // the corner colour let the white through
    EXPECT_EQ(GetPixel(canvas.dc, 20 + 10, 20 + 8), RGB(96, 96, 96));  // the sheet's edge
    EXPECT_EQ(GetPixel(canvas.dc, 20 + 50, 20 + 115), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 20 + 11, 20 + 9 + 10), RGB(255, 255, 255));

    ShownStep none(0);
    Canvas empty(140, 170);
    item.hDC = empty.dc;
    none.OnDrawItem(IDC_STEP_PICTURE, &item);
    EXPECT_EQ(GetPixel(empty.dc, 70, 85), RGB(255, 255, 255));
}

TEST(StepDialog, SunkenFrame) {
    machine::install(std::make_unique<machine::Machine>());
    ShownStep dialog(0);
    Canvas canvas(10, 10, BLACK_BRUSH);
    dialog.DrawSunkenFrame(canvas.dc, 0, 0, 10, 10);
    std::string rows;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const COLORREF c = GetPixel(canvas.dc, x, y);
            rows += c == RGB(128, 128, 128) ? 'g' : c == RGB(255, 255, 255) ? 'w' : c == 0 ? '.' : '?';
        }
        rows += '\n';
    }
    // Grey (0,9)->(0,0)->(8,0)->(8,8)->(2,8); white (9,0)->(9,9)->(1,9)->(1,1)->(7,1), end points left out.
    EXPECT_EQ(rows,
              "gggggggggw\n"
              "gwwwwww.gw\n"
              "gw......gw\n"
              "gw......gw\n"
              "gw......gw\n"
              "gw......gw\n"
              "gw......gw\n"
              "gw......gw\n"
              "gw.ggggggw\n"
              "gwwwwwwwww\n");
}

}  // namespace
