// Edits, up-down controls with their buddies, and progress bars.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/test_windows.h"
#include "win/user32/control_actions.h"

namespace {

// Checks controls that hold a value: edits, up-downs tied to a buddy edit, and progress bars.
// Values are set by messages and read back from the control, and for an up-down also from the
// buddy's text, since the position goes out to that text and is read back from it. The recording
// parent shows which notifications each change causes, and it can refuse the moves of an up-down.
// Tests clear its record after setup, so that the lists they compare hold just the step in
// question.
class Values : public testing::Test {
  protected:
    pt_test::TestMachine machine_;
    pt_test::RecordingParent parent_;
};

TEST_F(Values, EditsTellTheirParentOfEveryChange) {
    const HWND edit = parent_.add(WC_EDITA, 3704, ES_LEFT, "start");
    parent_.commands.clear();
    SetWindowTextA(edit, "10");
    EXPECT_EQ(parent_.commands, (std::vector<std::string>{"3704:1024", "3704:768"}));
    // A text set by the program does not count as an edit by the user; the replacement further
    // down does.
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    // Typing replaces the selection, cut to the limit.
    SendMessageA(edit, EM_LIMITTEXT, 4, 0);
    // Selects from 1 to the end, which is the 0 of 10. The 1 stays, and a limit of 4 leaves room
    // for three of the five letters, giving 1OOO.
    SendMessageA(edit, EM_SETSEL, 1, -1);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("OOOOO"));
    EXPECT_EQ(pt_test::text_of(edit), "1OOO");
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(parent_.commands.back(), "3704:768");
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
}

TEST_F(Values, UpDownRangePositionAndBuddy) {
    // Must be created before the up-down, because UDS_AUTOBUDDY takes the window that precedes it.
    const HWND buddy = parent_.add(WC_EDITA, 3697, ES_READONLY, "", RECT{10, 10, 60, 30});
    const HWND spin = parent_.add(UPDOWN_CLASSA, 3740,
                                  UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_HORZ, "",
                                  RECT{0, 0, 12, 20});
    EXPECT_EQ(SendMessageA(spin, UDM_GETBUDDY, 0, 0), reinterpret_cast<LRESULT>(buddy));
    // The low word holds the upper bound and the high word the lower one.
    EXPECT_EQ(SendMessageA(spin, UDM_GETRANGE, 0, 0), MAKELRESULT(0, 100));  // 100 down to 0
    // The buddy makes room at its right edge.
    RECT buddy_place, spin_place;
    GetWindowRect(buddy, &buddy_place);
    GetWindowRect(spin, &spin_place);
    // The buddy was 50 wide and gives up the 12 of the up-down, which leaves 38.
    EXPECT_EQ(buddy_place.right - buddy_place.left, 38);
    EXPECT_EQ(spin_place.left, buddy_place.right);
    EXPECT_EQ(spin_place.bottom - spin_place.top, 20);

    // Upper bound first: the range becomes 1 to 21.
    SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(21, 1));
    parent_.commands.clear();
    // The position was kept in the new range; setting it answers the one before.
    EXPECT_EQ(SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(11, 0)), 1);
    EXPECT_EQ(pt_test::text_of(buddy), "11");
    EXPECT_EQ(parent_.commands, (std::vector<std::string>{"3697:1024", "3697:768"}));
    // The answer is the old position, 11. The 40 asked for is cut to 21, as the next line shows.
    EXPECT_EQ(SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(40, 0)), 11);
    EXPECT_EQ(LOWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 21);  // kept in the range
    // The position is read back from the buddy's text.
    SetWindowTextA(buddy, "6");
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS, 0, 0), MAKELRESULT(6, 0));
    SetWindowTextA(buddy, "x");
    // The high word is an error flag: a buddy text that is no number cannot give a position.
    EXPECT_NE(HIWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 0);
}

TEST_F(Values, SpinningClicksStepByStepAndTheBuddyChangesEachTime) {
    const HWND buddy = parent_.add(WC_EDITA, 3697, ES_READONLY);
    const HWND spin = parent_.add(UPDOWN_CLASSA, 3740, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_HORZ);
    // The 32-bit message takes the lower bound first, unlike the packed form of UDM_SETRANGE.
    SendMessageA(spin, UDM_SETRANGE32, 1, 21);
    SendMessageA(spin, UDM_SETPOS32, 0, 11);
    parent_.commands.clear();
    EXPECT_EQ(win::ui::up_down_spin(spin, 9), "");
    EXPECT_EQ(pt_test::text_of(buddy), "9");
    // From 11 to 9 takes two clicks. Each asks the parent first, giving the position before the
    // click and the change, here 11 and -1.
    ASSERT_EQ(parent_.moves.size(), 2u);
    EXPECT_EQ(parent_.moves[0].iPos, 11);
    EXPECT_EQ(parent_.moves[0].iDelta, -1);
    EXPECT_EQ(std::count(parent_.commands.begin(), parent_.commands.end(), "3697:768"), 2);
    ASSERT_FALSE(parent_.others.empty());
    // A scroll message closes the spin, horizontal because the control has UDS_HORZ.
    EXPECT_EQ(parent_.others.back().message, WM_HSCROLL);
    EXPECT_EQ(LOWORD(parent_.others.back().wparam), SB_ENDSCROLL);
    EXPECT_EQ(win::ui::up_down_spin(spin, 22), "its range is 1 to 21");
    // The target 10 is in the range, so it is now the parent that stops the move, and the position
    // stays at 9.
    parent_.refuse_moves = true;
    EXPECT_EQ(win::ui::up_down_spin(spin, 10), "its parent refused the move at 9");
}

TEST_F(Values, SpinTextsGroupThousands) {
    const HWND buddy = parent_.add(WC_EDITA, 1, 0);
    const HWND spin = parent_.add(UPDOWN_CLASSA, 2, UDS_AUTOBUDDY | UDS_SETBUDDYINT);
    SendMessageA(spin, UDM_SETRANGE32, -5000, 5000);
    SendMessageA(spin, UDM_SETPOS32, 0, -1234);
    // The text has a thousands separator, and the position is still read back as -1234.
    EXPECT_EQ(pt_test::text_of(buddy), "-1,234");
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), -1234);
}

// One message to the bar with what it must answer and leave behind. The steps build on one
// another, so an expected value depends on the rows above it.
struct ProgressStep {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    LRESULT answer;  // what the message answers: the state before
    int position;    // the position after
};

TEST_F(Values, ProgressBarMovesAnswerThePositionBefore) {
    const HWND bar = parent_.add(PROGRESS_CLASSA, 3703, 0);
    // PBM_DELTAPOS would reach 45 + 10 = 55 and stops at 50, while PBM_STEPIT passes the end with
    // 50 + 20 = 70 and lands on 20. The new range from 10 pulls the position up from 0, and 70000
    // is cut to 65535.
    const ProgressStep steps[] = {
        {PBM_SETRANGE, 0, MAKELPARAM(0, 50), MAKELRESULT(0, 100), 0},
        {PBM_SETSTEP, 20, 0, 10, 0},
        {PBM_SETPOS, 45, 0, 0, 45},
        {PBM_DELTAPOS, 10, 0, 45, 50},  // kept at the upper bound
        {PBM_STEPIT, 0, 0, 50, 20},     // past the end: again from the start
        {PBM_STEPIT, 0, 0, 20, 40},
        {PBM_SETPOS, static_cast<WPARAM>(-3), 0, 40, 0},
        {PBM_SETRANGE, 0, MAKELPARAM(10, 65535), MAKELRESULT(0, 50), 10},  // 16-bit bounds
        {PBM_SETPOS, 70000, 0, 10, 65535},
    };
    for (const auto& step : steps) {
        // Adds the message number to a failure, since the steps share the same two checks.
        SCOPED_TRACE(step.message);
        EXPECT_EQ(SendMessageA(bar, step.message, step.wparam, step.lparam), step.answer);
        EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), step.position);
    }
    PBRANGE range{};
    // TRUE asks for the lower bound as the answer; the structure receives the bounds as well.
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 10);
    EXPECT_EQ(range.iHigh, 65535);
}

}  // namespace
