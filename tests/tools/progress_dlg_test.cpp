// The progress dialog, which no feature opens: the percentage of each move, the bar it fills,
// Cancel and Escape that only mark it cancelled, its caption, and the parent it disables while it
// exists.
#include "tools/progress_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "fw/app.h"
#include "machine/machine.h"
#include "res/survey_resource.h"
#include "win/dialog.h"
#include "win/module.h"
#include "window_pixels.h"

namespace {

// Creates the progress dialog over an owner window on a freshly installed simulated machine, then
// drives it through its own methods or window messages and reads the result back from its
// controls. Range and step may be set before or after the window is made, and both orders are
// used. Cancelling changes only what IsCancelled returns, so the dialog stays up until its object
// is destroyed or DestroyWindow is called. The owner's enabled state is checked around creation,
// failed creation and destruction.
std::string text_of(HWND window) {
    // Begins as an empty string, so a window without text gives ""; longer texts are cut at 255
    // characters.
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

class ProgressDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        // A new machine for every test, so windows and settings of one do not reach the next.
        machine::install(std::make_unique<machine::Machine>());
        owner = CreateWindowExA(0, "#32770", "Owner", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 500,
                                300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override { DestroyWindow(owner); }

    std::string percent(CProgressDlg& dialog) const {
        return text_of(GetDlgItem(dialog, IDC_PROGRESS_PERCENT));
    }

    HWND owner = nullptr;
};

TEST_F(ProgressDialog, ShowsThePercentageOfEachMove) {
    enum Move { kSet, kOffset, kStep };
    // The percentage is the distance from the lower bound over the width of the range, cut to a
    // whole number: 15 in 10..20 gives 50%, and a step of 25 from 50 in 0..200 gives 75 of 200,
    // shown as 37%. Values below the range are not clamped, hence -30%, and a range without width
    // must not cause a division by zero.
    const struct {
        int lower, upper;
        int start;  // the position before the move
        Move move;
        int value;
        const char* shown;
    } cases[] = {
        {0, 100, 0, kSet, 45, "45%"},     {0, 100, 0, kSet, 100, "100%"},
        {0, 100, 45, kSet, 0, "0%"},      {0, 50, 0, kSet, 75, "50%"},  // 150 of a hundred wraps
        {10, 20, 12, kSet, 15, "50%"},    {0, 100, 0, kSet, -30, "-30%"},
        {0, 100, 20, kOffset, 10, "30%"}, {0, 200, 50, kStep, 25, "37%"},
        {5, 5, 5, kSet, 5, "0%"},  // a range without width
    };
    for (const auto& c : cases) {
        CProgressDlg dialog;
        ASSERT_TRUE(dialog.Create(CWnd::FromHandle(owner)));
        dialog.SetRange(c.lower, c.upper);
        dialog.SetPos(c.start);
        int before = 0;
        switch (c.move) {
            case kSet:
                before = dialog.SetPos(c.value);
                break;
            case kOffset:
                before = dialog.OffsetPos(c.value);
                break;
            case kStep:
                // Setting the step moves nothing; StepIt then advances by it and, like the other
                // moves, returns the position it left.
                dialog.SetStep(c.value);
                before = dialog.StepIt();
                break;
        }
        EXPECT_EQ(percent(dialog), c.shown) << c.lower << ".." << c.upper << " " << c.value;
        EXPECT_EQ(before, c.start);
    }
}

TEST_F(ProgressDialog, StartsAtTheLowerBoundWithItsCaptionAndCancelText) {
    const struct {
        UINT captionId;
        const char* caption;
    } cases[] = {{0, "Service In Progress"}, {IDS_SURVEY_TITLE, "UsageTally Survey"}, {9999, ""}};
    for (const auto& c : cases) {
        CProgressDlg dialog(c.captionId);
        // Set before the window exists, so the dialog has to keep these values and pass them to
        // the bar when it is created.
        dialog.SetRange(20, 80);
        dialog.SetStep(5);
        ASSERT_TRUE(dialog.Create(CWnd::FromHandle(owner)));
        EXPECT_EQ(text_of(dialog), c.caption);
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDCANCEL)), "&Cancel");
        // The text before any move, spaced differently from the "0%" that a move to the lower
        // bound writes.
        EXPECT_EQ(percent(dialog), " 0 %");
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0), 20);
        // With TRUE, PBM_GETRANGE returns the lower limit; with FALSE, the upper one.
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_GETRANGE, TRUE, 0), 20);
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_GETRANGE, FALSE, 0), 80);
        int lower = 0, upper = 0;
        dialog.GetRange(lower, upper);
        EXPECT_EQ(lower, 20);
        EXPECT_EQ(upper, 80);
        EXPECT_EQ(dialog.GetStep(), 5);
    }
}

TEST_F(ProgressDialog, TheBarFillsItsShareOfTheWidth) {
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(CWnd::FromHandle(owner)));
    // No range was set, so 45 is measured against the default one; it must come before the picture
    // is taken.
    dialog.SetPos(45);
    const tools_test::WindowPixels picture(dialog);
    ASSERT_TRUE(picture.valid());
    const RECT bar = picture.place_of(IDC_PROGRESS_BAR);
    const int middle = (bar.top + bar.bottom) / 2;
    // Starts at the left edge, so a bar with no highlighted pixel gives a share of 0 and fails
    // below.
    int filledUpTo = bar.left;
    for (int x = bar.left; x < bar.right; ++x)
        if (picture.at(x, middle) == GetSysColor(COLOR_HIGHLIGHT)) filledUpTo = x;
    const int share = (filledUpTo - bar.left) * 100 / (bar.right - bar.left);
    // The fill may end up to five points short of 45 but at most one beyond it, which leaves room
    // for borders and rounding.
    EXPECT_GE(share, 40);
    EXPECT_LE(share, 46);
    EXPECT_TRUE(picture.inked(picture.place_of(IDC_PROGRESS_PERCENT)));
    EXPECT_TRUE(picture.inked(picture.place_of(IDCANCEL)));
}

TEST_F(ProgressDialog, CancelAndEscapeOnlyMarkItCancelledAndOkDoesNothing) {
    const struct {
        const char* what;
        // Messages sent are handled before act returns, but posted ones are still queued then. The
        // test runs no message loop of its own, so IsCancelled has to work through the queue
        // before it answers.
        std::function<void(HWND)> act;
        bool cancelled;
    } cases[] = {
        {"nothing", [](HWND) {}, false},
        {"Cancel", [](HWND dialog) { SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); },
         true},
        {"Escape",
         [](HWND dialog) { PostMessageA(GetDlgItem(dialog, IDCANCEL), WM_KEYDOWN, VK_ESCAPE, 0); },
         true},
        // Enter on the focused Cancel button presses it; elsewhere it gives OK, which does nothing.
        {"Enter",
         [](HWND dialog) { PostMessageA(GetDlgItem(dialog, IDCANCEL), WM_KEYDOWN, VK_RETURN, 0); },
         true},
        {"OK", [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); }, false},
    };
    for (const auto& c : cases) {
        CProgressDlg dialog;
        ASSERT_TRUE(dialog.Create(CWnd::FromHandle(owner)));
        c.act(dialog);
        EXPECT_EQ(dialog.IsCancelled(), c.cancelled) << c.what;
        // Closing is left to the code that owns the dialog, which can go on using the window after
        // a cancel.
        EXPECT_TRUE(IsWindow(dialog)) << c.what;
        EXPECT_TRUE(IsWindowVisible(dialog)) << c.what;
    }
}

TEST_F(ProgressDialog, DisablesItsParentWhileItExists) {
    {
        CProgressDlg dialog;
        ASSERT_TRUE(dialog.Create(CWnd::FromHandle(owner)));
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_TRUE(IsWindowEnabled(dialog));
    }
    EXPECT_TRUE(IsWindowEnabled(owner));

    CProgressDlg destroyed;
    ASSERT_TRUE(destroyed.Create(CWnd::FromHandle(owner)));
    // Destroying the window is enough to give the parent back; the object itself lives on to the
    // end of the test.
    destroyed.DestroyWindow();
    EXPECT_TRUE(IsWindowEnabled(owner));

    // A parent that was disabled before stays so.
    EnableWindow(owner, FALSE);
    {
        CProgressDlg dialog;
        ASSERT_TRUE(dialog.Create(CWnd::FromHandle(owner)));
    }
    // The dialog has to remember the state it found: enabling the parent regardless would undo a
    // disabling that was not its own.
    EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(ProgressDialog, ADialogThatCannotBeMadeGivesTheParentBack) {
    // A resource module without the dialog's template.
    const std::string module = std::filesystem::canonical("/proc/self/exe").parent_path().string() +
                               "/tools_print_data_own.rsc";
    HMODULE other = LoadLibraryExA(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(other, nullptr);
    // Dialog templates are now looked up in this module, which is what makes Create fail.
    AfxSetResourceHandle(other);
    CProgressDlg dialog;
    // Not an ASSERT, so the resource handle is still put back when this check fails.
    EXPECT_FALSE(dialog.Create(CWnd::FromHandle(owner)));
    // Must come before FreeLibrary, or later resource lookups would go to an unloaded module.
    AfxSetResourceHandle(nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    FreeLibrary(other);
}

}  // namespace
