// Dialogs made from templates: dialog units in pixels, fonts, the default button, the first tab
// stop, EndDialog while initialising, and modeless dialogs.
#include <gtest/gtest.h>

#include "platform/test_windows.h"
#include "step_dialog.h"
#include "win/error.h"
#include "win/user32/dialog_manager.h"

namespace {

// Opens dialogs from templates and checks how they are laid out, focused, shown and ended. The
// fixtures compile resource scripts into a module on a test machine; each test then opens a dialog
// either with run, which yields the value given to EndDialog, or as a modeless window it destroys
// itself. The address of a DialogBehaviour travels as the creation parameter to its window
// procedure. Its on_init hook runs while the dialog initialises, which is where the tests of run
// measure and query, since no window is left once run returns.
constexpr int kStep = pt_test::kStepDialog;
constexpr int kModeless = 101;

const std::string kScript = pt_test::step_dialog() + R"(
101 DIALOGEX 0, 0, 100, 50
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_CENTER
CAPTION "Service in Progress"
FONT 8, "MS Shell Dlg"
BEGIN
    PUSHBUTTON      "&Cancel", 2, 25, 30, 50, 14
END
)";

// Where a control of a dialog stands in the dialog's client area.
RECT place_in_dialog(HWND dialog, int id) {
    // A RECT is two POINTs in a row, so mapping 2 points from the screen (the null window) to the
    // dialog converts both corners at once.
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

class Dialogs : public testing::Test {
  protected:
    void SetUp() override { module_ = pt_test::compile_resources(machine_, kScript); }
    pt_test::TestMachine machine_;
    HMODULE module_ = nullptr;
};

// Positions round to the nearest pixel with halves going up: the top, 20 units, is 20 * 13 / 8 =
// 32.5 and becomes 33, while the label's top, 10 units, is 16.25 and becomes 16. The template's
// size is that of the client area, 200 x 120 units or 300 x 195 pixels; frame and caption are
// added outside it.
TEST_F(Dialogs, DialogUnitsBecomePixelsByTheFontsBaseUnits) {
    pt_test::DialogBehaviour behaviour;
    RECT client{}, label{}, combo{}, window{};
    // Everything is measured here because the window is gone after run. The locals are captured by
    // reference and compared afterwards.
    behaviour.on_init = [&](HWND dialog) {
        GetClientRect(dialog, &client);
        GetWindowRect(dialog, &window);
        label = place_in_dialog(dialog, 982);
        combo = place_in_dialog(dialog, 450);
        EndDialog(dialog, 7);
        return TRUE;
    };
    EXPECT_EQ(behaviour.run(module_, kStep), 7);
    // 6 x 13 pixels per 4 x 8 dialog units.
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 195);
    EXPECT_EQ(window.left, 15);
    EXPECT_EQ(window.top, 33);
    EXPECT_EQ(window.right - window.left, 306);  // with its dialog frame
    EXPECT_EQ(window.bottom - window.top, 195 + 18 + 6);
    EXPECT_EQ(label.left, 15);
    EXPECT_EQ(label.top, 16);
    EXPECT_EQ(label.right, 165);
    EXPECT_EQ(label.bottom, 29);
    // A combo box is as high as its selection field.
    EXPECT_EQ(combo.bottom - combo.top, 21);
}

// With the template's font, the controls take the sizes Windows gives them: base units and the
// combo box's field follow the font, an icon static takes its icon's size, and an aligned
// up-down sits on its buddy's edge over the buddy's border, the buddy narrowed by its width.
struct FontCase {
    int points;
    // Pixels that 4 horizontal and 8 vertical dialog units take in this font.
    SIZE base_units;
    // In pixels, and unrelated to the 60 units the template gives the combo box, which include its
    // dropped list.
    int combo_height;
};

// Compiles a template of its own for each parameter, because the font size is written into the
// script. UDS_AUTOBUDDY picks the control created just before the up-down, so each EDITTEXT has to
// stay directly above its up-down. The first edit keeps its plain border, the second swaps it for
// a client edge, which gives the two overlaps the test compares.
class SizedControls : public testing::TestWithParam<FontCase> {
  protected:
    void SetUp() override {
        const std::string script = "1 ICON \"" + pt_test::fixture_path("icon32.ico") + R"("
100 DIALOGEX 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME
FONT )" + std::to_string(GetParam().points) + R"(, "MS Shell Dlg"
BEGIN
    LTEXT           "Line", 10, 8, 8, 100, 8
    COMBOBOX        11, 8, 20, 80, 60, CBS_DROPDOWNLIST
    ICON            1, 12, 120, 8
    EDITTEXT        13, 8, 40, 40, 12
    CONTROL         "", 14, "msctls_updown32", UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 48, 40, 10, 12
    EDITTEXT        15, 8, 60, 40, 12, NOT WS_BORDER, WS_EX_CLIENTEDGE
    CONTROL         "", 16, "msctls_updown32", UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 48, 60, 10, 12
END
)";
        module_ = pt_test::compile_resources(machine_, script);
    }
    pt_test::TestMachine machine_;
    HMODULE module_ = nullptr;
};

TEST_P(SizedControls, FollowTheTemplatesFont) {
    const FontCase& c = GetParam();
    pt_test::DialogBehaviour behaviour;
    // The template has no WS_VISIBLE, so the dialog stays hidden; window rectangles can be read
    // all the same.
    const HWND dialog = win::ui::create_dialog(module_, win::ui::find_dialog_template(module_, MAKEINTRESOURCEA(100)),
                                               nullptr, pt_test::DialogBehaviour::procedure,
                                               reinterpret_cast<LPARAM>(&behaviour));
    ASSERT_NE(dialog, nullptr);
    const auto place = [&](int id) { return place_in_dialog(dialog, id); };
    // Adding half the divisor before dividing rounds to the nearest pixel: 8 units at a base width
    // of 6 are (48 + 2) / 4 = 12, and at a base width of 8 they are (64 + 2) / 4 = 16.
    const auto across = [&](int units) { return (units * c.base_units.cx + 2) / 4; };
    const auto down = [&](int units) { return (units * c.base_units.cy + 4) / 8; };
    EXPECT_EQ(place(10).left, across(8));
    EXPECT_EQ(place(10).right, across(108));
    EXPECT_EQ(place(10).bottom, down(16));
    EXPECT_EQ(place(11).bottom - place(11).top, c.combo_height);
    EXPECT_EQ(place(12).left, across(120));
    // The same 32 pixels are expected with both fonts: the script's ICON line gives no size, and
    // an icon's pixels do not scale with dialog units.
    EXPECT_EQ(place(12).right - place(12).left, 32);
    EXPECT_EQ(place(12).bottom - place(12).top, 32);
    struct Pair {
        // The border is the width in pixels of the edit's own edge, which the up-down covers: 1
        // for WS_BORDER, 2 for WS_EX_CLIENTEDGE.
        int buddy, up_down, border;
    };
    for (const Pair pair : {Pair{13, 14, 1}, Pair{15, 16, 2}}) {
        const RECT buddy = place(pair.buddy);
        const RECT up_down = place(pair.up_down);
        const int y = pair.buddy == 13 ? 40 : 60;
        // The edit gives up the up-down's width. With 6 x 13 base units it would run from 12 to
        // 72, and the up-down is 87 - 72 = 15 wide, so 45 pixels remain and the edit ends at 57.
        // The up-down then starts at 56 or 55, depending on the border.
        EXPECT_EQ(buddy.right - buddy.left, across(48) - across(8) - (across(58) - across(48))) << pair.buddy;
        EXPECT_EQ(up_down.left, buddy.right - pair.border) << pair.buddy;
        EXPECT_EQ(up_down.right - up_down.left, across(58) - across(48)) << pair.buddy;
        EXPECT_EQ(up_down.top, buddy.top) << pair.buddy;
        EXPECT_EQ(up_down.bottom, buddy.bottom) << pair.buddy;
        EXPECT_EQ(buddy.top, down(y)) << pair.buddy;
    }
    DestroyWindow(dialog);
}

// In both cases the combo box's field is 8 pixels higher than the base unit: 13 + 8 = 21 and 16 +
// 8 = 24.
INSTANTIATE_TEST_SUITE_P(Fonts, SizedControls,
                         testing::Values(FontCase{8, {6, 13}, 21}, FontCase{10, {8, 16}, 24}),
                         [](const testing::TestParamInfo<FontCase>& font) {
                             return std::to_string(font.param.points) + "Points";
                         });

TEST_F(Dialogs, ControlsShareTheTemplatesFontAndTheDefaultButtonIsKnown) {
    pt_test::DialogBehaviour behaviour;
    behaviour.on_init = [&](HWND dialog) {
        const LRESULT font = SendMessageA(dialog, WM_GETFONT, 0, 0);
        EXPECT_NE(font, 0);
        // Compares handles, so the control must use the dialog's very font and not an equal one.
        EXPECT_EQ(SendDlgItemMessageA(dialog, 8593, WM_GETFONT, 0, 0), font);
        // The low word is the button's ID, the high word the flag that there is a default button
        // at all.
        EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
        EXPECT_EQ(pt_test::text_of(dialog), "Step");
        EXPECT_FALSE(IsWindowVisible(dialog));  // shown only after it initialised
        EndDialog(dialog, 1);
        return TRUE;
    };
    EXPECT_EQ(behaviour.run(module_, kStep), 1);
}

// EndDialog is called before any message loop has started, so its result has to be kept until run
// can return it.
TEST_F(Dialogs, EndedWhileInitialisingIsNeverShownAndNobodyIsAsked) {
    auto& person = pt_test::scripted_user("");
    pt_test::DialogBehaviour behaviour;
    behaviour.on_init = [](HWND dialog) {
        EndDialog(dialog, 1);
        return FALSE;
    };
    EXPECT_EQ(behaviour.run(module_, kStep), 1);
    EXPECT_TRUE(person.failures().empty());
    EXPECT_FALSE(IsWindow(behaviour.window));
}

// The focus is chosen after WM_INITDIALOG, so a control hidden in on_init is passed over. The
// label is no tab stop, which makes the combo box the first; once that is hidden, the edit
// follows, as being read-only does not exclude it.
TEST_F(Dialogs, FocusGoesToTheFirstTabStopAsInitialisationLeftIt) {
    struct Case {
        bool hide_combo;
        int focused;
    };
    for (const Case c : {Case{false, 450}, Case{true, 3692}}) {
        pt_test::DialogBehaviour behaviour;
        behaviour.on_init = [&](HWND dialog) {
            if (c.hide_combo) ShowWindow(GetDlgItem(dialog, 450), SW_HIDE);
            return TRUE;
        };
        const auto bytes = win::ui::find_dialog_template(module_, MAKEINTRESOURCEA(kStep));
        const HWND dialog =
            win::ui::create_dialog(module_, bytes, nullptr, pt_test::DialogBehaviour::procedure,
                                   reinterpret_cast<LPARAM>(&behaviour));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focused);
        DestroyWindow(dialog);
    }
}

TEST_F(Dialogs, ModelessDialogsShowAndTakeKeysThroughIsDialogMessage) {
    pt_test::DialogBehaviour behaviour;
    behaviour.ending_ids = {};  // Cancel only sets a flag; the dialog stays
    const HWND dialog = CreateDialogParamA(module_, MAKEINTRESOURCEA(kModeless), nullptr,
                                           pt_test::DialogBehaviour::procedure,
                                           reinterpret_cast<LPARAM>(&behaviour));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    // Centred on the screen.
    RECT window;
    GetWindowRect(dialog, &window);
    // The sum of both edges is twice the centre, so 1024 means a centre at 512 without any
    // rounding from halving the width.
    EXPECT_EQ(window.left + window.right, 1024);
    PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // IsDialogMessageA must see each message first: it turns Escape into the Cancel command,
        // ID 2. Dispatching the key straight to the focused button would not do that.
        if (!IsDialogMessageA(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    EXPECT_EQ(behaviour.commands, std::vector<std::string>{"2:0"});
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(DestroyWindow(dialog));
}

// The dialog must open even though icon 8 is not in the module; just that static is left without a
// picture.
TEST_F(Dialogs, PictureStaticsLoadTheIconTheirTemplateNames) {
    const HMODULE module =
        pt_test::compile_resources(machine_,
                                   "7 ICON \"" + pt_test::fixture_path("icon.ico") +
                                       "\"\n300 DIALOGEX 0, 0, 100, 50\nSTYLE WS_POPUP\nBEGIN\n"
                                       "    ICON 7, 4401, 4, 4\n    ICON 8, 4402, 40, 4\nEND\n",
                                   "icons.rsc");
    pt_test::DialogBehaviour behaviour;
    const HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(300), nullptr,
                                           pt_test::DialogBehaviour::procedure,
                                           reinterpret_cast<LPARAM>(&behaviour));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(SendDlgItemMessageA(dialog, 4401, STM_GETICON, 0, 0), 0);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 4402, STM_GETICON, 0, 0), 0);  // no such icon
    EXPECT_EQ(pt_test::text_of(GetDlgItem(dialog, 4401)), "");
    DestroyWindow(dialog);
}

TEST_F(Dialogs, TabMovesToTheNextTabStopAroundTheEnd) {
    pt_test::DialogBehaviour behaviour;
    const auto bytes = win::ui::find_dialog_template(module_, MAKEINTRESOURCEA(kStep));
    const HWND dialog =
        win::ui::create_dialog(module_, bytes, nullptr, pt_test::DialogBehaviour::procedure,
                               reinterpret_cast<LPARAM>(&behaviour));
    ASSERT_NE(dialog, nullptr);
    // The tab stops: the list, the edit, Print and OK (Cancel is hidden).
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        // Recorded before the key is handled, so the first entry is the initial focus and the
        // fifth shows the wrap after four stops.
        seen.push_back(GetDlgCtrlID(GetFocus()));
        MSG key{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
        EXPECT_TRUE(IsDialogMessageA(dialog, &key));
    }
    EXPECT_EQ(seen, (std::vector<int>{450, 3692, 8593, 1, 450}));
    // TRUE searches backwards: from the first stop it wraps to OK, passing the hidden Cancel that
    // comes last in the template.
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 450), TRUE), GetDlgItem(dialog, 1));
    DestroyWindow(dialog);
}

TEST_F(Dialogs, MissingTemplatesAndBrokenBytesFail) {
    pt_test::DialogBehaviour behaviour;
    EXPECT_EQ(behaviour.run(module_, 555), -1);
    // Five bytes are too few for even a template's header, so reading has to stop at the end of
    // the array instead of running past it.
    const BYTE broken[] = {1, 0, 0xFF, 0xFF, 0};
    EXPECT_EQ(win::ui::create_dialog(nullptr, broken, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
}

}  // namespace
