// The wizard's pages and the patch dialog on the screen: which controls show and which stay
// hidden, in the window and in its picture, how the choices enable Done, and where the patch
// dialog's rows end up once its empty groups are gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fw/app.h"
#include "machine/user.h"
#include "res/align_resource.h"
#include "res/tools_resource.h"
#include "service_fixture.h"
#include "tools/align_dialogs.h"
#include "win/gdi.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/window_picture.h"

namespace {

using tools_test::ServiceMachine;

// Looks at the dialog on the screen each time the person is asked, then takes the next step.
class LookingPerson final : public machine::Person {
public:
    // The steps are handed out in order, one for each question, and `look` is called while no step
    // has been given yet.
    LookingPerson(std::vector<std::string> steps, std::function<void(HWND)> look)
        : steps_(std::move(steps)), look_(std::move(look)) {}
    std::optional<std::string> ask(const machine::UserQuestion&) override {
        // The check is made before the first step is returned, so `look` sees the dialog as it
        // opened. The dialog is modal, which makes it the active window at that moment.
        if (next_ == 0) look_(::GetActiveWindow());
        // With no steps left there is no answer. A test whose steps do not close the dialog
        // therefore gets an empty optional here, not a repeat of the last step.
        if (next_ == steps_.size()) return std::nullopt;
        return steps_[next_++];
    }

private:
    std::vector<std::string> steps_;
    std::size_t next_ = 0;
    std::function<void(HWND)> look_;
};

// The dialog's picture, read pixel by pixel in window coordinates.
class WindowPicture {
public:
    // GetPixel reads from a device context, so the bitmap is selected into a memory one for the
    // object's lifetime. The object that was selected before is kept, because the destructor must
    // put it back first: a bitmap cannot be deleted while a context still holds it.
    explicit WindowPicture(HWND window) : window_(window), bitmap_(win::picture_of_window(window)) {
        dc_ = ::CreateCompatibleDC(nullptr);
        previous_ = ::SelectObject(dc_, bitmap_);
        ::GetWindowRect(window, &frame_);
    }
    ~WindowPicture() {
        ::SelectObject(dc_, previous_);
        ::DeleteDC(dc_);
        ::DeleteObject(bitmap_);
    }
    // The control's place in the picture.
    RECT Place(int id) const {
        // GetWindowRect gives screen coordinates. Taking off the window's own corner turns them
        // into picture coordinates, with the caption and border included. A control at screen x
        // 130 in a window at x 100 is at x 30 in the picture. Hidden controls keep their
        // rectangle, so this works for them too.
        RECT rect{};
        ::GetWindowRect(::GetDlgItem(window_, id), &rect);
        rect.left -= frame_.left;
        rect.right -= frame_.left;
        rect.top -= frame_.top;
        rect.bottom -= frame_.top;
        return rect;
    }
    // Whether anything but the dialog's face colour is drawn inside the control's place.
    bool Drawn(int id) const {
        // The place is scanned until the first pixel that differs from the face colour. A hidden
        // control leaves plain background and gives false, unless something else is drawn over the
        // same place.
        const RECT rect = Place(id);
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (::GetPixel(dc_, x, y) != face) return true;
        return false;
    }

private:
    HWND window_;
    HBITMAP bitmap_;
    HDC dc_;
    HGDIOBJ previous_;
    RECT frame_{};
};

// IsWindowVisible also looks at the parents, so this is true only while the dialog itself is
// showing.
bool Shown(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
std::string Text(HWND dialog, int id) {
    // The buffer holds 127 characters and the closing zero; longer text comes back cut.
    char text[128] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

class AlignDialogs : public ::testing::Test {
protected:
    // The dialog runs with `steps`; `look` sees it before the first step, and a picture of it is
    // written to the test's folder under `name`.
    void Run(CDialog& dialog, std::vector<std::string> steps, const std::string& name,
             std::function<void(HWND)> look) {
        // The person and the failure handler are set before DoModal, which returns only when the
        // dialog has ended. The lambda keeps references to `name` and `look`, and both live until
        // Run returns.
        auto& user = machine::current().part<machine::User>();
        user.set_person(std::make_shared<LookingPerson>(std::move(steps), [&](HWND window) {
            // A failed ASSERT leaves only this lambda. The dialog goes on with its steps, and the
            // test with the checks after Run.
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(win::save_window_picture(window, ::testing::TempDir() + "wizard_" + name + ".png"));
            look(window);
        }));
        // A step that could not be carried out is recorded here, so a test can tell a refused
        // press from one that worked.
        user.set_failure_handler([this](const std::string& report) { failures.push_back(report); });
        ending = dialog.DoModal();
    }

    // The dialogs come from the resource module, which alone carries the pattern pictures.
    void UseResourceModule() {
        // The modules are looked for beside the test program, not in the working directory, so the
        // test may be started from anywhere.
        const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path();
        // As a data file the module is mapped for its resources and none of its code is run.
        module_ = LoadLibraryExA((folder / "kavplugin.rsc").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr);
        // From here on MFC looks up dialogs and bitmaps in this module, so the call must come
        // before the dialog is created and run.
        AfxSetResourceHandle(module_);
    }
    void TearDown() override {
        // Tests that never called UseResourceModule have changed nothing and have nothing to undo.
        if (module_ == nullptr) return;
        // The handle goes back to the test's own module before the library is freed; otherwise MFC
        // would keep a handle to an unloaded module and the next test would search it.
        AfxSetResourceHandle(own_);
        FreeLibrary(module_);
    }

    ServiceMachine m;
    INT_PTR ending = 0;
    std::vector<std::string> failures;

private:
    // Read when the fixture is built, which is before UseResourceModule can change it.
    HINSTANCE own_ = AfxGetResourceHandle();
    HMODULE module_ = nullptr;
};

TEST_F(AlignDialogs, PatternPageShowsThePatternsAndTheirRadiosAndWaitsForAChoice) {
    UseResourceModule();
    CAlignWCDlg page(IDD_ALIGN_PATTERNS, CAlignWCDlg::kPatternChoice, IDB_ALIGN_PATTERN_PAGE);
    // The first step presses Done, id 1, while it is still disabled. It fails and ends the run, so
    // the two steps after it are not reached.
    Run(page, {"press 1", "press 9001", "press 1"}, "pattern_page", [](HWND dialog) {
        const WindowPicture picture(dialog);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Shown(dialog, IDC_ALIGN_FIRST_PATTERN + i));
            EXPECT_EQ(Text(dialog, IDC_ALIGN_FIRST_PATTERN + i), "Pattern &" + std::to_string(i + 1));
            // STM_GETIMAGE returns the bitmap a static control holds, and zero when it holds none.
            // The pixel check after it shows that the bitmap was also painted.
            EXPECT_NE(::SendMessageA(::GetDlgItem(dialog, IDC_ALIGN_FIRST_PATTERN_PICTURE + i), STM_GETIMAGE,
                                     IMAGE_BITMAP, 0),
                      0);
            EXPECT_TRUE(picture.Drawn(IDC_ALIGN_FIRST_PATTERN_PICTURE + i));
        }
        EXPECT_TRUE(picture.Drawn(IDC_STEP_PICTURE));
        // The first 22 characters are compared, which is enough to tell that the right line was
        // loaded.
        EXPECT_EQ(Text(dialog, IDC_STEP_LINE1).substr(0, 22), "Your printer is printi");
        EXPECT_EQ(Text(dialog, IDOK), "&Done");
        EXPECT_FALSE(Enabled(dialog, IDOK));
        EXPECT_EQ(Text(dialog, IDCANCEL), "&Cancel");
    });
    // Done could not be pressed before a choice: that step failed and ended the first run.
    EXPECT_EQ(ending, -1);
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(AlignDialogs, APictureClickChoosesItsPatternAndTicksItsRadio) {
    CAlignWCDlg page(IDD_ALIGN_PATTERNS, CAlignWCDlg::kPatternChoice, IDB_ALIGN_PATTERN_PAGE);
    // 3735 is the first radio and 9002 the third picture. The click must replace the earlier
    // choice, so the number is 3 and not 1. The resource module is not loaded here: a picture's
    // place can be clicked even when it is empty.
    Run(page, {"press 3735", "press 9002", "press 1"}, "pattern_page_choice", [](HWND) {});
    EXPECT_EQ(ending, IDOK);
    EXPECT_EQ(page.GetPatternNumber(), 3);
    EXPECT_TRUE(failures.empty());
}

TEST_F(AlignDialogs, WithoutTheResourceModuleThePatternPicturesAreEmpty) {
    const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    // Both files are opened the same way, and the three bitmaps must be missing from the first and
    // present in the second.
    for (const auto& [file, carries] : {std::pair{"kavplugin.dll", false}, std::pair{"kavplugin.rsc", true}}) {
        HMODULE module = LoadLibraryExA((folder / file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << file;
        for (int id : {IDB_ALIGN_PATTERN_1, IDB_ALIGN_PATTERN_2, IDB_ALIGN_PATTERN_3})
            EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP) != nullptr, carries) << file << " " << id;
        FreeLibrary(module);
    }
    CAlignWCDlg page(IDD_ALIGN_PATTERNS, CAlignWCDlg::kPatternChoice, IDB_ALIGN_PATTERN_PAGE);
    // UseResourceModule was not called, so the page comes from the test's own resources. It must
    // still open and be cancelled normally, with its picture controls holding no bitmap.
    Run(page, {"press 2"}, "pattern_page_without_module", [](HWND dialog) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(::SendMessageA(::GetDlgItem(dialog, IDC_ALIGN_FIRST_PATTERN_PICTURE + i), STM_GETIMAGE,
                                     IMAGE_BITMAP, 0),
                      0);
    });
    EXPECT_EQ(ending, IDCANCEL);
}

TEST_F(AlignDialogs, OnTheFirstPatternClosingPageTheFirstRadioEndsThePage) {
    CAlignWCDlg page(IDD_ALIGN_PATTERNS, CAlignWCDlg::kFirstPatternCloses, IDB_ALIGN_PATTERN_PAGE);
    // There is no press of Done among the steps: in this mode the radio itself ends the page with
    // IDOK, and pattern 1 is stored.
    Run(page, {"press 3735"}, "pattern_page_closing", [](HWND) {});
    EXPECT_EQ(ending, IDOK);
    EXPECT_EQ(page.GetPatternNumber(), 1);
}

TEST_F(AlignDialogs, RowPageShowsItsRowsBackAndTheCheckBoxAndStoresTheChoicesOnceAllAreMade) {
    CAlignWCDlg page(IDD_ALIGN_ROWS, CAlignWCDlg::kThreeRows, IDB_ALIGN_ROW_PAGE);
    // Set before the page runs, because the check box is already expected when the page opens. The
    // next test leaves the call out and finds the box hidden.
    page.SetValidationOffered(true);
    // A pick names a list and an entry counted from zero, while the stored value counts from one:
    // entries 22, 0 and 4 become 23, 1 and 5.
    Run(page, {"pick 450 22", "pick 451 0", "pick 452 4", "tick 9033", "press 1"}, "row_page", [](HWND dialog) {
        const WindowPicture picture(dialog);
        for (int row = 0; row < 8; ++row) {
            // The page has controls for eight rows. In this mode the first three show, and the
            // other five must be hidden as windows and leave no trace in the picture.
            const bool shown = row < 3;
            EXPECT_EQ(Shown(dialog, IDC_ALIGN_FIRST_ROW_LIST + row), shown) << row;
            EXPECT_EQ(Shown(dialog, IDC_ALIGN_FIRST_ROW_LABEL + row), shown) << row;
            EXPECT_EQ(picture.Drawn(IDC_ALIGN_FIRST_ROW_LIST + row), shown) << row;
            EXPECT_EQ(picture.Drawn(IDC_ALIGN_FIRST_ROW_LABEL + row), shown) << row;
        }
        // Nothing is chosen beforehand, so a row the person skips cannot pass for a choice of its
        // first entry.
        EXPECT_EQ(::SendMessageA(::GetDlgItem(dialog, 450), CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(::SendMessageA(::GetDlgItem(dialog, 450), CB_GETCOUNT, 0, 0), 23);
        EXPECT_TRUE(Shown(dialog, IDC_ALIGN_VALIDATION));
        EXPECT_TRUE(picture.Drawn(IDC_ALIGN_VALIDATION_LABEL));
        EXPECT_TRUE(Shown(dialog, CAlignWCDlg::kBack));
        EXPECT_EQ(Text(dialog, CAlignWCDlg::kBack), "&Back");
        EXPECT_TRUE(picture.Drawn(CAlignWCDlg::kBack));
        EXPECT_TRUE(picture.Drawn(IDC_STEP_PICTURE));
        EXPECT_FALSE(Enabled(dialog, IDOK));
    });
    EXPECT_EQ(ending, IDOK);
    // The values are read through a bare pointer below, so the test stops here if there are not
    // three of them.
    ASSERT_EQ(page.GetRowCount(), 3);
    EXPECT_EQ(std::vector<int>(page.GetRowValues(), page.GetRowValues() + 3), (std::vector<int>{23, 1, 5}));
    EXPECT_TRUE(page.IsValidationChecked());
    EXPECT_TRUE(failures.empty());
}

TEST_F(AlignDialogs, RowPageWithoutBackOrValidationHidesThem) {
    CAlignWCDlg page(IDD_ALIGN_ROWS, CAlignWCDlg::kEightRows, IDB_ALIGN_ROW_PAGE);
    page.SetBackEnabled(false);
    Run(page, {"press 2"}, "row_page_plain", [](HWND dialog) {
        const WindowPicture picture(dialog);
        for (int id : {IDC_ALIGN_VALIDATION, IDC_ALIGN_VALIDATION_LABEL, CAlignWCDlg::kBack}) {
            EXPECT_FALSE(Shown(dialog, id)) << id;
            EXPECT_FALSE(picture.Drawn(id)) << id;
        }
        for (int row = 0; row < 8; ++row) EXPECT_TRUE(Shown(dialog, IDC_ALIGN_FIRST_ROW_LIST + row)) << row;
        // The second list has 17 entries on this page. The range depends on the page's kind, not
        // on the list's id.
        EXPECT_EQ(::SendMessageA(::GetDlgItem(dialog, 451), CB_GETCOUNT, 0, 0), 17);
    });
    EXPECT_EQ(ending, IDCANCEL);
}

TEST_F(AlignDialogs, PatchDialogShowsOnlyTheColourGroupMovedUpIntoThePlaceOfTheOthers) {
    CAlignWZDlg patches(CAlignWZDlg::kColorPatches, 0);
    Run(patches, {"spin 3740 3", "spin 3741 20", "press 8593"}, "patch_dialog", [](HWND dialog) {
        const WindowPicture picture(dialog);
        for (int id : {IDC_PATCH_GROUP_FIRST, IDC_PATCH_GROUP_SECOND, IDC_STEP_LINE2, IDC_STEP_LINE3,
                       IDC_PATCH_FIRST_PICTURE, IDC_STEP_PICTURE}) {
            EXPECT_FALSE(Shown(dialog, id)) << id;
        }
        for (int row = 0; row < 7; ++row) {
            // Of the seven rows the last two belong to the colour group. Their edit fields stay
            // hidden too, so the value is seen in the label beside the spin.
            const bool shown = row >= 5;
            EXPECT_EQ(Shown(dialog, IDC_PATCH_FIRST_LABEL + row), shown) << row;
            EXPECT_EQ(Shown(dialog, IDC_PATCH_FIRST_SPIN + row), shown) << row;
            EXPECT_FALSE(Shown(dialog, IDC_PATCH_FIRST_EDIT + row)) << row;
        }
        for (int id : {IDC_PATCH_GROUP_COLOR, IDC_STEP_LINE1, IDC_STEP_LINE4, IDC_PATCH_COLOR_PICTURE, 455, 456,
                       3740, 3741, IDC_STEP_ACTION, IDCANCEL}) {
            EXPECT_TRUE(Shown(dialog, id)) << id;
            EXPECT_TRUE(picture.Drawn(id)) << id;
        }
        EXPECT_EQ(Text(dialog, IDC_PATCH_GROUP_COLOR), "Calibrate Color.");
        EXPECT_EQ(Text(dialog, 455), "A11");
        EXPECT_EQ(Text(dialog, 456), "B11");
        EXPECT_EQ(Text(dialog, IDC_STEP_ACTION), "&Done");
        // The colour group stands where the first hidden group was; below the buttons the
        // dialog ends as close as before.
        const RECT first = picture.Place(IDC_PATCH_GROUP_FIRST);
        const RECT colour = picture.Place(IDC_PATCH_GROUP_COLOR);
        EXPECT_NEAR(colour.top, first.top, 2);  // dialog units rounded to pixels
        RECT window{};
        ::GetWindowRect(dialog, &window);
        const RECT action = picture.Place(IDC_STEP_ACTION);
        // The button must have moved with the group and lie below it, and the window must have
        // shrunk to match: fewer than 20 pixels are left from the button to the window's lower
        // edge, border included.
        EXPECT_GT(action.top, colour.bottom);
        EXPECT_LT(window.bottom - window.top - action.bottom, 20);
    });
    EXPECT_EQ(ending, IDC_SERV_ACTION);
    // The results are not the spin positions: positions 3 and 20 give 167 and 71, so a caller must
    // not take them for row numbers.
    EXPECT_EQ(patches.GetFirstValue(), 167);
    EXPECT_EQ(patches.GetSecondValue(), 71);
    EXPECT_TRUE(failures.empty());
}

TEST_F(AlignDialogs, PatchLabelsFollowTheSpins) {
    CAlignWZDlg patches(CAlignWZDlg::kColorPatches, 0);
    std::vector<std::string> labels;
    auto& user = machine::current().part<machine::User>();
    // LookingPerson looks just once, before the first step. This one reads both labels at every
    // question, so it also sees the effect of each step.
    class Watching final : public machine::Person {
    public:
        explicit Watching(std::vector<std::string>& seen) : seen_(seen) {}
        std::optional<std::string> ask(const machine::UserQuestion&) override {
            const HWND dialog = ::GetActiveWindow();
            // The labels are read before the next step is returned, so each entry shows the state
            // left by the step before it.
            seen_.push_back(Text(dialog, 455) + " " + Text(dialog, 456));
            static const char* const steps[] = {"spin 3740 1", "spin 3741 21", "spin 3740 21", "spin 3741 1", "press 2"};
            return step_ < 5 ? std::optional<std::string>(steps[step_++]) : std::nullopt;
        }

    private:
        std::vector<std::string>& seen_;
        int step_ = 0;
    };
    user.set_person(std::make_shared<Watching>(labels));
    EXPECT_EQ(patches.DoModal(), IDCANCEL);
    // Both labels start at 11. Each step changes its own letter and leaves the other alone, and
    // the moves go to 1 and to 21 on both sides. The fifth entry is read just before the press
    // that cancels, so five steps give five entries.
    EXPECT_EQ(labels, (std::vector<std::string>{"A11 B11", "A1 B11", "A1 B21", "A21 B21", "A21 B1"}));
}

}  // namespace
