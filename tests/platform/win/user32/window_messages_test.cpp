// Messages: posting from other threads, taking them with filters, posts to windows that are gone,
// the quit message, the paint cycle's WM_PAINT, and key translation.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/test_windows.h"
#include "win/error.h"

namespace {

// Puts messages into a thread's queue and checks which come out, in what order and with what
// effect. Posts, the quit request and pending paints are taken with GetMessageA or PeekMessageA,
// and dispatching hands them to counting_procedure. That is a plain function without access to the
// fixture, so it counts paints in this global, which SetUp resets before each test.
int paints = 0;

LRESULT CALLBACK counting_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) ++paints;
    // The default handling of WM_PAINT validates the window. Without it the window would stay
    // invalid and a loop that drains the queue would never end.
    return DefWindowProcA(window, message, wparam, lparam);
}

class Messages : public testing::Test {
  protected:
    void SetUp() override {
        paints = 0;
        WNDCLASSA counting{};
        counting.lpfnWndProc = counting_procedure;
        counting.lpszClassName = "Counting";
        RegisterClassA(&counting);
        window_ = CreateWindowExA(0, "Counting", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        // For a child window the menu argument is its ID. Neither window is created visible, so no
        // paint is pending until a test shows them.
        child_ = CreateWindowExA(0, "Counting", "", WS_CHILD, 0, 0, 10, 10, window_,
                                 reinterpret_cast<HMENU>(7), nullptr, nullptr);
    }
    pt_test::TestMachine machine_;
    HWND window_ = nullptr;
    HWND child_ = nullptr;
};

TEST_F(Messages, PostFromAnotherThreadWakesTheWaitingThread) {
    // A post without a window goes to the calling thread's own queue.
    ASSERT_TRUE(PostMessageA(nullptr, WM_APP, 0, 0));
    MSG message;
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_APP);
    // The queue is empty now: GetMessage waits until the worker's post arrives.
    std::thread worker([this] { PostMessageA(window_, WM_APP + 1, 1, 0); });
    ASSERT_TRUE(GetMessageA(&message, nullptr, WM_APP, WM_APP + 2));
    // Joined only after GetMessageA: joining first would guarantee that the post is already
    // queued, and the wait would never be tried.
    worker.join();
    EXPECT_EQ(message.hwnd, window_);
    EXPECT_EQ(message.message, WM_APP + 1u);
    EXPECT_EQ(message.wParam, 1u);
}

TEST_F(Messages, PostsToAWindowThatIsGoneFailQuietly) {
    ASSERT_TRUE(PostMessageA(window_, WM_APP, 0, 0));
    DestroyWindow(window_);
    EXPECT_FALSE(PostMessageA(window_, WM_APP, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    MSG message;
    // What was queued for it is dropped.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage) {
    PostMessageA(window_, WM_APP, 0, 0);
    PostMessageA(child_, WM_APP + 5, 0, 0);
    PostMessageA(nullptr, WM_USER, 0, 0);
    MSG message;
    // PM_NOREMOVE leaves the child's message in place, so the window filter below still finds it
    // as the second one.
    ASSERT_TRUE(PeekMessageA(&message, child_, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_APP + 5u);
    // The range alone picks this message out although it was posted last. It belongs to no window,
    // so its handle is null.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(message.hwnd, nullptr);
    // A window's filter takes its children's messages too, first come first.
    ASSERT_TRUE(PeekMessageA(&message, window_, WM_APP, WM_APP + 10, PM_REMOVE));
    EXPECT_EQ(message.message, WM_APP);
    ASSERT_TRUE(PeekMessageA(&message, window_, WM_APP, WM_APP + 10, PM_REMOVE));
    EXPECT_EQ(message.hwnd, child_);
    EXPECT_FALSE(PeekMessageA(&message, window_, WM_APP, WM_APP + 10, PM_REMOVE));
}

// PostQuitMessage only notes the request. WM_QUIT appears once the posted messages are used up,
// even those posted later, and makes GetMessageA return zero with the exit code in wParam.
TEST_F(Messages, QuitComesAfterThePostedMessages) {
    PostQuitMessage(3);
    PostMessageA(window_, WM_APP, 0, 0);
    MSG message;
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_APP);
    EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(Messages, ShownWindowsArePaintedOnceParentFirst) {
    ShowWindow(child_, SW_SHOW);
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));  // nothing shows yet
    ShowWindow(window_, SW_SHOW);
    // Posted after the paints became due, yet taken first, because WM_PAINT waits until no posted
    // message is left.
    PostMessageA(window_, WM_APP, 0, 0);
    std::vector<std::pair<HWND, UINT>> taken;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        taken.emplace_back(message.hwnd, message.message);
        DispatchMessageA(&message);
    }
    using Step = std::pair<HWND, UINT>;
    EXPECT_EQ(taken,
              (std::vector<Step>{{window_, WM_APP}, {window_, WM_PAINT}, {child_, WM_PAINT}}));
    EXPECT_EQ(paints, 2);
    InvalidateRect(window_, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT straight to the procedure, so the count rises without the queue
    // being read.
    ASSERT_TRUE(UpdateWindow(window_));
    EXPECT_EQ(paints, 3);
    ASSERT_TRUE(UpdateWindow(window_));  // already painted: nothing to do
    EXPECT_EQ(paints, 3);
}

TEST_F(Messages, TranslateTypesCharactersOfKeys) {
    // The key code is the capital letter, but no Shift is down, so the character is the small one.
    // TranslateMessage posts it as WM_CHAR; the key message itself was never queued.
    const MSG key{child_, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(TranslateMessage(&key));
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('a'));
    const MSG other{child_, WM_APP, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateMessage(&other));
}

}  // namespace
