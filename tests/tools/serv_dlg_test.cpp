// The step dialog: which buttons and lines show for the texts a service sets, the default title,
// how each ending reaches the service, the normal-weight font, what it draws, and its screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/system.h"
#include "machine/user.h"
#include "res/tools_resource.h"
#include "service_fixture.h"
#include "tools/serv_dlg.h"
#include "win/window_picture.h"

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

// The step dialog as its screenshot shows it, in the dialog's face: the first line's characters
// of the code page drawn as themselves (not the box of a byte that stands for none), from the
// line's left edge, or from its right edge when the line reads right to left.
struct LineCase {
    const char* name;
    unsigned code_page;
    const char* text;
    const char* no_character;  // as long as `text`, every character the face's box
    bool right_to_left;
};

class ScreenshotStep : public CServDlg {
public:
    // A screenshot is left in the test's temporary folder to be looked at when `kept`.
    ScreenshotStep(const LineCase& shown, bool kept)
        : CServDlg(IDD_STEP_DIALOG, IDB_CLEAN_START), line_(shown), kept_(kept) {}
    HBITMAP picture = nullptr;
    RECT line{};  // in the picture's (the window's) coordinates

protected:
    BOOL OnInitDialog() override {
        CServDlg::OnInitDialog();
        const HWND shown = ::GetDlgItem(m_hWnd, IDC_STEP_LINE1);
        if (line_.right_to_left)
            ::SetWindowLongA(shown, GWL_EXSTYLE, ::GetWindowLongA(shown, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
        RECT dialog;
        ::GetWindowRect(m_hWnd, &dialog);
        ::GetWindowRect(shown, &line);
        line = RECT{line.left - dialog.left, line.top - dialog.top, line.right - dialog.left, line.bottom - dialog.top};
        picture = win::picture_of_window(m_hWnd);
        if (kept_) win::save_window_picture(m_hWnd, testing::TempDir() + "step_dialog_" + line_.name + ".png");
        EndDialog(IDCANCEL);
        return TRUE;
    }

private:
    const LineCase& line_;
    bool kept_;
};

// The first line's pixels, '#' for ink darker than the dialog's face, and its ink's columns.
struct ShownLine {
    std::vector<std::string> rows;
    LONG ink_left = 1 << 20;
    LONG ink_right = -1;
};

ShownLine shown_line(const LineCase& c, const char* text, bool kept) {
    machine::install(std::make_unique<machine::Machine>());
    EXPECT_TRUE(machine::current().part<machine::System>().set_code_page(c.code_page));
    ScreenshotStep dialog(c, kept);
    dialog.lines[0] = text;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ShownLine shown;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, dialog.picture);
    for (LONG y = dialog.line.top; y < dialog.line.bottom; ++y) {
        std::string row;
        for (LONG x = dialog.line.left; x < dialog.line.right; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            const bool ink = GetRValue(pixel) < 64 && GetGValue(pixel) < 64 && GetBValue(pixel) < 64;
            row += ink ? '#' : '.';
            if (ink) {
                shown.ink_left = std::min(shown.ink_left, x - dialog.line.left);
                shown.ink_right = std::max(shown.ink_right, x - dialog.line.left + 1);
            }
        }
        shown.rows.push_back(row);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dialog.picture);
    EXPECT_GE(shown.ink_right, 0) << "the line shows no ink";
    return shown;
}

// The columns of a line that hold its ink.
std::vector<std::string> ink_only(const ShownLine& shown) {
    std::vector<std::string> rows;
    for (const auto& row : shown.rows)
        rows.push_back(row.substr(static_cast<std::size_t>(shown.ink_left),
                                  static_cast<std::size_t>(shown.ink_right - shown.ink_left)));
    return rows;
}

class StepScreenshot : public testing::TestWithParam<LineCase> {};

TEST_P(StepScreenshot, ShowsTheLinesCharactersFromItsReadingEdge) {
    const LineCase& c = GetParam();
    const ShownLine shown = shown_line(c, c.text, true);
    const LONG width = static_cast<LONG>(shown.rows.front().size());
    if (c.right_to_left) {
        EXPECT_GE(shown.ink_right, width - 2);
        EXPECT_GT(shown.ink_left, width / 2);
        // It reads as the same line read left to right does, only placed at the other edge.
        LineCase left_to_right = c;
        left_to_right.right_to_left = false;
        EXPECT_EQ(ink_only(shown), ink_only(shown_line(left_to_right, c.text, false)));
    } else {
        EXPECT_LE(shown.ink_left, 1);
        EXPECT_LT(shown.ink_right, width / 2);
    }
    EXPECT_NE(shown.rows, shown_line(c, c.no_character, false).rows);
    machine::install(std::make_unique<machine::Machine>());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StepScreenshot,
    testing::Values(LineCase{"accented", 1252, "Caf\xE9", "Caf\x81", false},
                    LineCase{"double_byte", 932, "\x88\xA0\x88\xA1", "\x81\x20\x81\x20", false},
                    LineCase{"right_to_left", 1252, "Caf\xE9", "\x81\x81\x81\x81", true}),
    [](const testing::TestParamInfo<LineCase>& line) { return std::string(line.param.name); });
