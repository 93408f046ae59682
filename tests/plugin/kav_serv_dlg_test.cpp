// The dialog base: its items in the dialog's controls, its title rule, the pictures it draws and
// the management client it opens on the dialog's printer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "beside_the_program.h"
#include "devaccess/device_machine.h"
#include "devaccess/kvo_client.h"
#include "fake_host.h"
#include "fw/app.h"
#include "machine/machine.h"
#include "plugin/kav_serv_dlg.h"
#include "win/kernel32/module.h"
#include "win/user32/controls.h"

namespace {

// The test template's dialog, which notes what its controls show once the items are in.
class TestDialog : public CKAVServDlg {
public:
    explicit TestDialog(FakeHost* fakeHost) : CKAVServDlg(100, fakeHost, "CONTROLPANELLANG", nullptr) {}
    using CKAVServDlg::OnDrawItem;

    std::string caption;
    std::vector<std::string> texts;      // "id text" of the visible statics
    std::vector<int> selections;         // of the combo boxes 201 and 202
    std::vector<int> entryCounts;

protected:
    // Does not pass commands on to the base class; of them all, only Cancel closes the dialog.
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        if (LOWORD(wParam) == IDCANCEL) EndDialog(IDCANCEL);
        return TRUE;
    }
    BOOL OnInitDialog() override {
        // The base class puts the added items into the controls here, so it has to run before
        // anything is read back.
        CKAVServDlg::OnInitDialog();
        char text[256];
        ::GetWindowTextA(m_hWnd, text, sizeof text);
        caption = text;
        for (int id : {101, 102}) {
            HWND control = ::GetDlgItem(m_hWnd, id);
            ::GetWindowTextA(control, text, sizeof text);
            // Asks for the style bit, since IsWindowVisible also looks at the parent, and the
            // dialog itself is not on screen yet during its initialisation.
            if ((::GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0) texts.push_back(std::to_string(id) + " " + text);
        }
        for (int id : {201, 202}) {
            selections.push_back(static_cast<int>(::SendDlgItemMessageA(m_hWnd, id, CB_GETCURSEL, 0, 0)));
            entryCounts.push_back(static_cast<int>(::SendDlgItemMessageA(m_hWnd, id, CB_GETCOUNT, 0, 0)));
        }
        // Ends the dialog from within its own initialisation, so DoModal returns IDCANCEL without
        // waiting for a user.
        EndDialog(IDCANCEL);
        return TRUE;
    }
};

class DialogBase : public ::testing::Test {
protected:
    void SetUp() override {
        module = plugin_test::open_data_module("kav_serv_dlg_test.rsc");
        ASSERT_NE(module, nullptr);
        previous = AfxGetResourceHandle();
        // Templates, strings and bitmaps are looked up in this module for the length of a test.
        AfxSetResourceHandle(module);
    }
    void TearDown() override {
        // The former handle goes back before the module is freed, so the resource handle never
        // names an unloaded module.
        AfxSetResourceHandle(previous);
        FreeLibrary(module);
    }
    devtest::DeviceMachine machine;
    FakeHost host;
    HMODULE module = nullptr;
    HINSTANCE previous = nullptr;
};

TEST_F(DialogBase, ItemsGoIntoTheirControls) {
    TestDialog dialog(&host);
    dialog.AddText(101, "first");
    dialog.AddText(101, "later text wins");
    dialog.AddText(102, "");           // an empty text adds nothing
    dialog.AddText(102, 9999u);        // nor does a string that is not there
    dialog.AddText(555, "no such control");
    CStringArray languages;
    for (const char* name : {"English", "French", "German"}) languages.Add(name);
    dialog.AddComboBox(201, languages);
    dialog.AddComboBox(202, CStringArray{});
    // The ampersand is menu text that marks the shortcut letter; the caption has to come out
    // without it.
    dialog.title = "Control &Panel Language";
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.caption, "Control Panel Language");
    // Control 102 received no text and is hidden, which is why it is missing from the list. The
    // item for 555 finds no control and must not disturb the others.
    EXPECT_EQ(dialog.texts, std::vector<std::string>{"101 later text wins"});
    // A filled combo box starts on its first entry, index 0; an empty one has no selection, which
    // CB_GETCURSEL reports as CB_ERR.
    EXPECT_EQ(dialog.selections, (std::vector<int>{0, CB_ERR}));
    EXPECT_EQ(dialog.entryCounts, (std::vector<int>{3, 0}));
}

TEST_F(DialogBase, TextsFromTheResourceModuleAndTheTitleRule) {
    // A lone ampersand is dropped and its letter stays, but a shortcut in brackets goes as a
    // whole: "Word (&W)" becomes "Word ", with the blank before the bracket kept.
    const struct {
        const char* title;
        const char* caption;
    } cases[] = {{"Paper &Handling", "Paper Handling"}, {"Word (&W)", "Word "}, {"", ""}};
    for (const auto& c : cases) {
        TestDialog dialog(&host);
        // Here 8 is the number of a string in the resource module, which reads "Second text"; with
        // a text to show, control 102 becomes visible.
        dialog.AddText(102, 8u);
        dialog.title = c.title;
        dialog.DoModal();
        EXPECT_EQ(dialog.caption, c.caption) << c.title;
        EXPECT_EQ(dialog.texts, std::vector<std::string>{"102 Second text"});
    }
}

// A white area in a memory context.
struct Canvas {
    Canvas(int width, int height) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made to match the screen and not the new memory context, which still holds a monochrome
        // bitmap and would give a monochrome one in turn.
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // A bitmap cannot be deleted while it is selected into a context, so the earlier one is
        // put back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// A 4 x 4 picture: a red frame around a blue middle.
CTransBmp* Picture() {
    Canvas canvas(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixel(canvas.dc, x, y, (x == 0 || y == 0 || x == 3 || y == 3) ? RGB(255, 0, 0) : RGB(0, 0, 255));
    // Takes the finished bitmap out of the context before it is handed over, since a bitmap can be
    // selected into only one context at a time.
    SelectObject(canvas.dc, canvas.old);
    auto* picture = new CTransBmp;
    // From here on the bitmap belongs to the picture, and the canvas must not delete it as well.
    picture->Attach(canvas.bitmap);
    canvas.bitmap = CreateCompatibleBitmap(canvas.dc, 1, 1);  // the canvas frees a stand-in
    // Selecting the small bitmap returns the context's first one again, so the destructor finds
    // old and bitmap in the state it expects.
    canvas.old = SelectObject(canvas.dc, canvas.bitmap);
    return picture;
}

TEST_F(DialogBase, PicturesAreDrawnCentredAndTransparentOrPlainInTheCorner) {
    TestDialog dialog(&host);
    // Both pictures belong to control 301 and both are drawn. The centred one covers pixels 3 to
    // 6, as (10 - 4) / 2 = 3, and the plain one 0 to 3. They share only (3, 3), which no check
    // below looks at.
    dialog.AddBitmap(301, Picture(), true);
    dialog.AddBitmap(301, Picture(), false);
    dialog.AddBitmap(301, static_cast<CTransBmp*>(nullptr), false);  // ignored
    Canvas canvas(10, 10);
    DRAWITEMSTRUCT item{};
    item.hDC = canvas.dc;
    item.rcItem = RECT{0, 0, 10, 10};
    // Called directly, without a window: the context and the rectangle are all that this test
    // fills in.
    dialog.OnDrawItem(301, &item);
    // Plain in the corner, frame and all.
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(0, 0, 255));
    // Centred at (3, 3): its red frame, the colour of its corner, lets the white through.
    EXPECT_EQ(GetPixel(canvas.dc, 3, 6), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 4, 4), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 5, 5), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 6, 6), RGB(255, 255, 255));

    TestDialog other(&host);
    Canvas untouched(10, 10);
    item.hDC = untouched.dc;
    other.OnDrawItem(301, &item);  // no item: nothing drawn
    EXPECT_EQ(GetPixel(untouched.dc, 0, 0), RGB(255, 255, 255));
}

TEST_F(DialogBase, MissingBitmapStillAddsAPictureThatDrawsNothing) {
    TestDialog dialog(&host);
    dialog.AddBitmap(301, 4321u, true);
    Canvas canvas(10, 10);
    DRAWITEMSTRUCT item{};
    item.hDC = canvas.dc;
    item.rcItem = RECT{0, 0, 10, 10};
    dialog.OnDrawItem(301, &item);
    // A centred picture would reach the middle of the area, so white here means that the missing
    // bitmap left no trace.
    EXPECT_EQ(GetPixel(canvas.dc, 5, 5), RGB(255, 255, 255));
}

// One setup of printer, port type and library, with the outcome expected of it. The target is null
// where no client may come back, and then the library's calls are not looked at.
struct OpenCase {
    const char* what;
    const char* printer;
    int portType;
    const char* library;  // "KVOLibrary" of the device section
    bool opens;
    const char* target;   // what the library was asked to open
};

TEST_F(DialogBase, OpenKvoDeviceOnThePrintersPortOrItsHostAddress) {
    machine.AddSimulatedPrinter("P", "USB001", sim::default_printer_state());
    sim::PrinterState state = sim::default_printer_state();
    state.identity.network_host = "10.0.0.7";
    machine.AddSimulatedPrinter("N", "IP_10.0.0.7", state);
    const OpenCase cases[] = {
        {"USB: the spooler's port", "P", 2, "", true, "USB001"},
        {"network: the port's host address", "N", 3, "", true, "10.0.0.7"},
        {"the configured library", "P", 2, "kvolink12.dll", true, "USB001"},
        {"a library that is not there", "P", 2, "missing.dll", false, nullptr},
        {"a printer that is not there", "Absent", 2, "", false, nullptr},
    };
    for (const OpenCase& c : cases) {
        // Emptied for each case, or an open call from the case before could satisfy this one.
        machine::current().part<machine::CallLog>().clear();
        host.printer = c.printer;
        host.portType = c.portType;
        host.set("Device", "KVOLibrary", c.library);
        TestDialog dialog(&host);
        // The caller owns the client, hence the unique_ptr. The second argument has no influence
        // on the expected target.
        std::unique_ptr<CKvoDevice> client(dialog.OpenKvoDevice(&host, "ignored"));
        EXPECT_EQ(client != nullptr, c.opens) << c.what;
        const auto opens = devtest::DeviceMachine::Calls("KvoOpen");
        if (c.target != nullptr) {
            ASSERT_FALSE(opens.empty()) << c.what;
            // The last call counts, as there may be more than one attempt to open.
            EXPECT_EQ(opens.back().target, c.target) << c.what;
        }
    }
}

TEST_F(DialogBase, NoHostNoClient) {
    TestDialog dialog(nullptr);
    // The host passed to the call does not make up for the one missing from the dialog's
    // constructor.
    EXPECT_EQ(dialog.OpenKvoDevice(&host, "CONTROLPANELLANG"), nullptr);
}

}  // namespace
