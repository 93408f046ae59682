// Threads, events and waits under the virtual clock.
#include <gtest/gtest.h>

#include <atomic>

#include "machine/machine.h"
#include "win/error.h"
#include "win/thread.h"

namespace {

// Runs thread routines against events, waits and handles, and measures timeouts by the tick count.
// SetUp installs a new machine before each test, and the test then calls the Win32 functions
// directly. The routines get their input through the thread parameter: one blocks on an event
// until the test sets it, the other sets the event it is given. Results are read back after a wait
// on the thread or the event has shown that the routine got that far.
class Threads : public testing::Test {
protected:
    void SetUp() override { machine::install(std::make_unique<machine::Machine>()); }
};

// Shared by a test and its thread without a lock. The test fills go before it creates the thread
// and reads seen_id after a wait has shown that the thread returned. It lives on the test's stack,
// so the thread must end before the test does.
struct Job {
    HANDLE go = nullptr;
    DWORD seen_id = 0;
};

// Blocks until the test sets go, which lets the test look at a thread that is surely still
// running. The 7 comes back as the exit code.
DWORD WINAPI wait_then_report(LPVOID parameter) {
    auto* job = static_cast<Job*>(parameter);
    WaitForSingleObject(job->go, INFINITE);
    job->seen_id = GetCurrentThreadId();
    return 7;
}

TEST_F(Threads, WaitsOnARunningThreadTimeOutOnTheVirtualClock) {
    Job job;
    job.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, wait_then_report, &job, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, GetCurrentThreadId());

    // A wait of 0 must leave the tick count alone, while a timed-out wait of 3000 must move it by
    // exactly 3000. The unsigned difference stays right even if the count wraps.
    const DWORD before = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount(), before);
    EXPECT_EQ(WaitForSingleObject(thread, 3000), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount() - before, 3000u);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    EXPECT_TRUE(SetEvent(job.go));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // a thread stays signalled
    EXPECT_EQ(job.seen_id, id);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(CloseHandle(thread));
    CloseHandle(job.go);
}

DWORD WINAPI signal_done(LPVOID parameter) {
    SetEvent(static_cast<HANDLE>(parameter));
    return 0;
}

TEST_F(Threads, ClosingTheHandleLeavesTheThreadRunning) {
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, signal_done, done, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    // The routine alone sets done, so this wait ends only if the thread ran on after its handle
    // was closed.
    EXPECT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
    CloseHandle(done);
}

// One kind of event with its starting state, and the answers of two waits in a row. A set
// auto-reset event gives WAIT_OBJECT_0 and then WAIT_TIMEOUT, because the first wait takes the
// signal; a set manual one satisfies both.
struct EventCase {
    BOOL manual;
    BOOL initial;
    DWORD first;   // the first wait of 0
    DWORD second;  // the wait after it
};

// googletest finds this by argument lookup and prints the case by it in failure messages.
void PrintTo(const EventCase& c, std::ostream* out) {
    *out << (c.manual ? "manual" : "auto") << (c.initial ? " set" : " clear");
}

class Events : public Threads, public testing::WithParamInterface<EventCase> {};

TEST_P(Events, AutoResetIsTakenByOneWait) {
    const auto& c = GetParam();
    HANDLE event = CreateEventA(nullptr, c.manual, c.initial, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), c.first);
    EXPECT_EQ(WaitForSingleObject(event, 10), c.second);
    // With no wait between them, the reset undoes the set for both kinds of event, so the last
    // wait times out in all four cases.
    EXPECT_TRUE(SetEvent(event));
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

INSTANTIATE_TEST_SUITE_P(Cases, Events,
                         testing::Values(EventCase{TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
                                         EventCase{FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},
                                         EventCase{TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
                                         EventCase{FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT}));

TEST_F(Threads, WrongHandlesFail) {
    HANDLE thread = CreateThread(nullptr, 0, signal_done, CreateEventA(nullptr, 1, 0, nullptr), 0,
                                 nullptr);
    // The thread handle is valid but of the wrong kind, and it gets the same error as a handle
    // that names nothing.
    EXPECT_FALSE(SetEvent(thread));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(CreateThread(nullptr, 0, signal_done, nullptr, CREATE_SUSPENDED, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    // The same call without a name succeeds in the other tests, so it is the name that is refused.
    EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, "Global\\x"), nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

}  // namespace

namespace {

TEST_F(Threads, AHostCanWaitForEveryStartedThreadToReturn) {
    Job job;
    job.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, wait_then_report, &job, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The thread is still blocked on go, so asking with a time of 0 must answer false.
    EXPECT_FALSE(win::wait_for_started_threads(0));
    SetEvent(job.go);
    // A real wait, over as soon as the thread has returned.
    EXPECT_TRUE(win::wait_for_started_threads(60000));
    // CreateThread was given no place for the id, so the test can check only that one was
    // recorded.
    EXPECT_NE(job.seen_id, 0u);
    CloseHandle(thread);
    CloseHandle(job.go);
}

}  // namespace
