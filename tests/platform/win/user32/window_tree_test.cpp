// Windows in their tree: creation, relations, destruction, text, visibility, geometry, order,
// focus and activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/test_windows.h"
#include "win/error.h"

namespace {

using pt_test::Received;

// Messages in order of arrival. The vector outlives each fixture, so SetUp empties it, and some
// tests clear it again after building their windows, so that what they read comes from the step
// under test.
std::vector<Received> received;
// Answer given to WM_CREATE when it is not zero. Zero leaves the message to DefWindowProcA; -1
// makes CreateWindowExA fail.
LRESULT refused_create = 0;

// Records first and answers afterwards, so a refused WM_CREATE is in the log as well. It already
// runs while CreateWindowExA is at work, so a window has entries before its creator holds the
// handle.
LRESULT CALLBACK recording_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    received.push_back({window, message, wparam, lparam});
    if (message == WM_CREATE && refused_create) return refused_create;
    return DefWindowProcA(window, message, wparam, lparam);
}

// Gives each test a machine and the window class "Recording", whose procedure logs what arrives.
// Tests build a tree with top() and child(), act on it through the API, then compare return
// values, relations and the filtered log.
class WindowTree : public testing::Test {
  protected:
    // Both globals must be reset here: a refused_create of -1 left by one test would make each
    // later window creation in the same process fail. The class comes last because top() and
    // child() name it.
    void SetUp() override {
        received.clear();
        refused_create = 0;
        WNDCLASSA recording{};
        recording.lpfnWndProc = recording_procedure;
        recording.lpszClassName = "Recording";
        ASSERT_NE(RegisterClassA(&recording), 0);
    }

    // Without WS_CHILD the parent argument of CreateWindowExA names an owner, so a window given
    // one here is owned by it and is not its child. The default style is visible, which also makes
    // the new window the active one.
    HWND top(DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = nullptr) {
        return CreateWindowExA(0, "Recording", "top", style, 100, 50, 300, 200, owner, nullptr,
                               nullptr, nullptr);
    }
    // With WS_CHILD the menu argument carries the control id, hence the widening to pointer size
    // before the cast. The position 10, 20 counts from the parent's client area. WS_VISIBLE sets
    // only the child's own flag; it still can't be seen while the parent is hidden.
    HWND child(HWND parent, int id, DWORD style = WS_VISIBLE, DWORD ex_style = 0) {
        return CreateWindowExA(ex_style, "Recording", "child", WS_CHILD | style, 10, 20, 40, 30,
                               parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                               nullptr);
    }
    // The outer loop runs over the log, so the result keeps the order of arrival whatever order
    // the kinds are given in. Asking for {WM_SETFOCUS, WM_KILLFOCUS} can therefore answer the kill
    // first.
    std::vector<std::pair<HWND, UINT>> received_of(std::initializer_list<UINT> kinds) const {
        std::vector<std::pair<HWND, UINT>> out;
        for (const auto& r : received)
            for (UINT kind : kinds)
                if (r.message == kind) out.emplace_back(r.window, r.message);
        return out;
    }

    pt_test::TestMachine machine_;
};

// The tree is parent with first (10) and second (20), and inner (30) below first. The depth of
// inner is what tells the calls that look one level down from those that search the whole tree.
TEST_F(WindowTree, ChildrenInWindowOrderWithIdsAndOwners) {
    const HWND parent = top();
    const HWND first = child(parent, 10);
    const HWND second = child(parent, 20);
    const HWND inner = child(first, 30);
    ASSERT_TRUE(parent && first && second && inner);
    EXPECT_EQ(GetDlgItem(parent, 20), second);
    EXPECT_EQ(GetDlgItem(parent, 30), nullptr);  // only direct children
    EXPECT_EQ(GetDlgItem(parent, 99), nullptr);
    EXPECT_EQ(GetDlgCtrlID(second), 20);
    // New children join at the end of their siblings, so the one created first stays the answer to
    // GW_CHILD.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    // GetParent climbs one level, while IsChild accepts a descendant at any depth and GA_ROOT
    // climbs to the top-level window.
    EXPECT_EQ(GetParent(inner), first);
    EXPECT_TRUE(IsChild(parent, inner));
    EXPECT_FALSE(IsChild(inner, parent));
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), parent);

    std::vector<HWND> seen;
    // The callback must be a lambda without captures to convert to a plain function pointer, so
    // the vector travels through the LPARAM. Returning FALSE would end the walk early.
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM lparam) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    // The walk goes depth first: inner comes directly after its parent first and before first's
    // sibling second.
    EXPECT_EQ(seen, (std::vector<HWND>{first, inner, second}));

    // A popup given a child as its owner is owned by that child's top-level window.
    const HWND popup = top(WS_POPUP, inner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), parent);
    // For an owned popup GetParent answers the owner, although the popup is not a child in the
    // tree.
    EXPECT_EQ(GetParent(popup), parent);
    char name[32];
    // The result counts the characters copied without the terminating null: 9 for "Recording".
    EXPECT_EQ(GetClassNameA(first, name, sizeof name), 9);
    EXPECT_STREQ(name, "Recording");
}

TEST_F(WindowTree, CreationFailures) {
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ(child(nullptr, 1), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
    // From here WM_CREATE is answered with -1. The log is not cleared within this test, so the
    // count of four below also shows that the two failures above sent none of these messages.
    refused_create = -1;
    EXPECT_EQ(top(), nullptr);
    // The refused window was taken down again.
    EXPECT_EQ(received_of({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}).size(), 4u);
}

// The owned popup hangs on the parent by ownership only, while first and inner form a chain of
// children, so one DestroyWindow call shows both orders.
TEST_F(WindowTree, DestroyGoesOwnedWindowsFirstThenParentBeforeChildren) {
    const HWND parent = top();
    const HWND first = child(parent, 1);
    const HWND inner = child(first, 2);
    const HWND owned = top(WS_POPUP, parent);
    received.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    using Step = std::pair<HWND, UINT>;
    // The popup gets both of its messages before the parent gets its first. Then WM_DESTROY goes
    // down the tree and WM_NCDESTROY comes back up, so a parent handling WM_DESTROY still has its
    // children, and by its WM_NCDESTROY they are gone.
    EXPECT_EQ(received_of({WM_DESTROY, WM_NCDESTROY}), (std::vector<Step>{{owned, WM_DESTROY},
                                                                          {owned, WM_NCDESTROY},
                                                                          {parent, WM_DESTROY},
                                                                          {first, WM_DESTROY},
                                                                          {inner, WM_DESTROY},
                                                                          {inner, WM_NCDESTROY},
                                                                          {first, WM_NCDESTROY},
                                                                          {parent, WM_NCDESTROY}}));
    for (HWND gone : {parent, first, inner, owned}) EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // Sending to a handle whose window is gone answers 0 and reaches no procedure.
    EXPECT_EQ(SendMessageA(parent, WM_NULL, 0, 0), 0);
}

TEST_F(WindowTree, TextIsCutToTheBuffer) {
    const HWND window = top();
    EXPECT_EQ(pt_test::text_of(window), "top");
    ASSERT_TRUE(SetWindowTextA(window, "Paper Handling"));
    // The length leaves out the terminating null.
    EXPECT_EQ(GetWindowTextLengthA(window), 14);
    char buffer[6];
    // Six bytes hold five characters and the null, so "Paper Handling" is cut to "Paper" and the
    // result is 5, the characters copied.
    EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Paper");
    // A null text is accepted and leaves the window with an empty one.
    ASSERT_TRUE(SetWindowTextA(window, nullptr));
    EXPECT_EQ(pt_test::text_of(window), "");
}

// The two calls answer in opposite senses: ShowWindow returns nonzero if the window was visible
// before, EnableWindow returns nonzero if it was disabled before.
TEST_F(WindowTree, ShowAndEnableAnswerTheStateBefore) {
    const HWND parent = top(WS_POPUP);
    const HWND control = child(parent, 1);
    EXPECT_FALSE(IsWindowVisible(control));  // its parent is hidden
    EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_TRUE(ShowWindow(control, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(control));
    // FALSE does not mean failure here; it says that the control was not disabled until now.
    EXPECT_FALSE(EnableWindow(control, FALSE));
    EXPECT_FALSE(IsWindowEnabled(control));
    EXPECT_TRUE(EnableWindow(control, FALSE));
    EXPECT_TRUE(EnableWindow(control, TRUE));
    EXPECT_TRUE(IsWindowEnabled(control));
    // Three EnableWindow calls, but only two changed the state: enabled to disabled, and back. The
    // repeated disable sends no WM_ENABLE.
    EXPECT_EQ(received_of({WM_ENABLE}).size(), 2u);
}

struct FrameCase {
    const char* name;
    DWORD style;
    DWORD ex_style;
    // Not an ordinary rectangle: left and top are the offset of the client area from the window's
    // corner, right and bottom its width and height. With a one pixel border, {1, 1, 298, 198}
    // comes from 300 - 2 and 200 - 2.
    RECT client;
};

// Takes SetUp and child() from WindowTree, so the class "Recording" is registered for each frame
// style too.
class WindowFrames : public WindowTree, public testing::WithParamInterface<FrameCase> {};

TEST_P(WindowFrames, ClientAreaInsideTheFrame) {
    const auto& frame = GetParam();
    // Created directly because top() has no parameter for the extended style. The position and
    // size match those of top(), and the expected numbers below depend on them.
    const HWND window = CreateWindowExA(frame.ex_style, "Recording", "", WS_POPUP | frame.style,
                                        100, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    // GetClientRect answers in client coordinates, which start at 0, 0, so right and bottom are
    // the size.
    EXPECT_EQ(client.right, frame.client.right);
    EXPECT_EQ(client.bottom, frame.client.bottom);
    POINT origin{0, 0};
    // Maps the client area's corner to the screen. For "border" that is 101, 51, and the child
    // placed at 10, 20 then has its window rectangle at 111, 71.
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, 100 + frame.client.left);
    EXPECT_EQ(origin.y, 50 + frame.client.top);
    // A child's window rectangle is on the screen, relative to its parent's client area.
    const HWND control = child(window, 1);
    RECT placed;
    GetWindowRect(control, &placed);
    EXPECT_EQ(placed.left, origin.x + 10);
    EXPECT_EQ(placed.top, origin.y + 20);
    POINT back{placed.left, placed.top};
    ScreenToClient(window, &back);
    EXPECT_EQ(back.x, 10);
    EXPECT_EQ(back.y, 20);
    RECT adjusted = client;
    // The way back, from a client size to the window around it. For "dialog" the width is 294 + 3
    // + 3 = 300 and the height 176 + 21 + 3 = 200. FALSE says that the window has no menu.
    AdjustWindowRectEx(&adjusted, WS_POPUP | frame.style, FALSE, frame.ex_style);
    EXPECT_EQ(adjusted.right - adjusted.left, 300);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, WindowFrames,
    testing::Values(FrameCase{"none", 0, 0, {0, 0, 300, 200}},
                    FrameCase{"border", WS_BORDER, 0, {1, 1, 298, 198}},
                    FrameCase{
                        "dialog", WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, {3, 21, 294, 176}},
                    FrameCase{"sizing", WS_CAPTION | WS_THICKFRAME, 0, {4, 22, 292, 174}},
                    FrameCase{"client edge", 0, WS_EX_CLIENTEDGE, {2, 2, 296, 196}}),
    [](const testing::TestParamInfo<FrameCase>& param_info) {
        // Test names may hold only letters, digits and underscores, so "client edge" becomes
        // "client_edge".
        std::string name = param_info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(WindowTree, MoveAndOrder) {
    const HWND parent = top();
    const HWND first = child(parent, 1);
    const HWND second = child(parent, 2);
    // Takes a position in the parent's client area and a size, so the far corner is 5 + 70 = 75
    // and 6 + 80 = 86.
    ASSERT_TRUE(MoveWindow(first, 5, 6, 70, 80, TRUE));
    RECT rect;
    GetWindowRect(first, &rect);
    // A RECT is laid out as two POINTs, hence the cast and the count of 2. A null source window
    // stands for the screen.
    MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&rect), 2);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 6);
    EXPECT_EQ(rect.right, 75);
    EXPECT_EQ(rect.bottom, 86);
    // With both flags set the four zeros are ignored, and only the place in the order changes.
    ASSERT_TRUE(SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), second);
    // The second argument is the window that is to come directly before the moved one, so second
    // lands just behind first.
    ASSERT_TRUE(SetWindowPos(second, first, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);

    // Bringing a top-level window to the top activates it.
    const HWND other = top();
    EXPECT_EQ(GetActiveWindow(), other);
    ASSERT_TRUE(BringWindowToTop(parent));
    EXPECT_EQ(GetActiveWindow(), parent);
    EXPECT_EQ(GetWindow(other, GW_HWNDFIRST), parent);
}

TEST_F(WindowTree, FocusMovesWithMessagesAndLeavesHiddenWindows) {
    const HWND parent = top();
    const HWND first = child(parent, 1);
    const HWND second = child(parent, 2);
    SetFocus(first);
    received.clear();
    // SetFocus answers the window that had the focus before, not the one that gets it.
    EXPECT_EQ(SetFocus(second), first);
    using Step = std::pair<HWND, UINT>;
    // The window losing the focus hears of it before the one gaining it.
    EXPECT_EQ(received_of({WM_SETFOCUS, WM_KILLFOCUS}),
              (std::vector<Step>{{first, WM_KILLFOCUS}, {second, WM_SETFOCUS}}));
    EXPECT_EQ(GetFocus(), second);
    ShowWindow(second, SW_HIDE);
    // Hiding the focused window leaves the thread without focus; it does not pass to the sibling
    // or the parent.
    EXPECT_EQ(GetFocus(), nullptr);

    // Focus is per thread: another thread has none and cannot take this thread's window.
    HWND seen = first;
    // Both start as a real handle, so a null found afterwards must have been written by the
    // thread.
    HWND taken = first;
    // The thread is joined in the same statement, so the captured locals outlive it and are read
    // only after it has written them.
    std::thread([&] {
        seen = GetFocus();
        taken = SetFocus(first);
    }).join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(taken, nullptr);
}

TEST_F(WindowTree, ActivationRemembersTheLastActivePopup) {
    const HWND owner = top();
    const HWND popup = top(WS_POPUP | WS_VISIBLE, owner);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(GetLastActivePopup(owner), popup);
    // Destroying the active popup hands activation back to its owner. With no popup left,
    // GetLastActivePopup answers the window it was asked about.
    DestroyWindow(popup);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetLastActivePopup(owner), owner);
}

TEST_F(WindowTree, WindowValues) {
    const HWND window = top(WS_POPUP);
    // The window is made without WS_VISIBLE, so its style is exactly WS_POPUP. That is the top
    // bit, which GetWindowLongA returns in a signed value, hence the cast.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP);
    // The answer is the value before the call, and the user data of a new window starts at 0.
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 42), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 42);
    // From here messages go straight to DefWindowProcA and past the log, so the WM_NULL sent below
    // must leave the log empty.
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA)));
    EXPECT_EQ(previous, recording_procedure);
    received.clear();
    SendMessageA(window, WM_NULL, 0, 0);
    EXPECT_TRUE(received.empty());
    // The class asked for no extra window bytes, so no positive offset is valid. The 0 returned
    // could also be a stored value; only the last error tells the two apart.
    EXPECT_EQ(GetWindowLongPtrA(window, 1234), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
}

}  // namespace
