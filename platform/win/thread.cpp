// Threads and events over the standard library, waits over the machine's clock.
#include "win/thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "machine/machine.h"
#include "win/error.h"

namespace win {

// Implements waiting on a flag guarded by a mutex and a condition variable, and builds threads and
// events on it. A thread signals its object once its routine has returned, while an event is
// signalled and reset through its handle. Handles are turned back into shared objects for each
// call, so an object outlives a handle closed during a wait. A separate counter follows running
// threads, so that a host can wait for all of them without their handles.
WaitableObject::WaitableObject(bool auto_reset, bool signalled)
    : auto_reset_(auto_reset), signalled_(signalled) {}

bool WaitableObject::wait(DWORD milliseconds) {
    std::unique_lock guard(lock_);
    auto is_set = [this] { return signalled_; };
    bool seen = signalled_;
    if (!seen && milliseconds == INFINITE) {
        // The predicate is tested again under the lock after each wake-up, so a spurious wake-up,
        // or a signal already taken by another waiter, sends this thread back to sleep.
        changed_.wait(guard, is_set);
        seen = true;
    } else if (!seen && milliseconds > 0) {
        machine::Clock& clock = machine::current().clock();
        if (auto* virtual_clock = dynamic_cast<machine::VirtualClock*>(&clock)) {
            // seen stays false here: the time-out is charged to the virtual clock and the wait
            // reports a time-out without sleeping.
            virtual_clock->advance(milliseconds);
        } else {
            seen = changed_.wait_for(guard, std::chrono::milliseconds(milliseconds), is_set);
        }
    }
    // Done under the same lock as the test, so one signal of an auto-reset object ends just one
    // wait, even though notify_all wakes every waiter. A wait of 0 takes the signal too.
    if (seen && auto_reset_) signalled_ = false;
    return seen;
}

void WaitableObject::signal() {
    {
        std::lock_guard guard(lock_);
        signalled_ = true;
    }
    changed_.notify_all();
}

void WaitableObject::reset() {
    std::lock_guard guard(lock_);
    signalled_ = false;
}

namespace {

// Ids go up in steps of 4 (0x100, 0x104, 0x108) from one counter, shared by created threads and
// those that first ask for their id.
std::atomic<DWORD> next_thread_id{0x100};
// Zero means that this thread has no id yet; GetCurrentThreadId then draws one.
thread_local DWORD this_thread_id = 0;

DWORD new_thread_id() { return next_thread_id.fetch_add(4); }

class ThreadObject final : public WaitableObject {
public:
    // Not auto-reset: once the routine has returned, the object stays signalled and every later
    // wait succeeds at once.
    explicit ThreadObject(DWORD id) : WaitableObject(false, false), id_(id) {}

    void run(LPTHREAD_START_ROUTINE start, LPVOID parameter) {
        this_thread_id = id_;
        // The result is stored before the signal, so whoever sees the thread's handle signalled
        // reads the final exit code and not STILL_ACTIVE.
        exit_code_ = start(parameter);
        signal();
    }
    DWORD exit_code() const { return exit_code_; }

private:
    const DWORD id_;
    std::atomic<DWORD> exit_code_{STILL_ACTIVE};
};

class EventObject final : public WaitableObject {
public:
    // The base class takes the opposite flag, auto-reset, hence the negation. The using lines open
    // signal and reset to SetEvent and ResetEvent; a thread object keeps them protected.
    EventObject(bool manual_reset, bool initial) : WaitableObject(!manual_reset, initial) {}
    using WaitableObject::reset;
    using WaitableObject::signal;
};

// The threads of CreateThread that have not yet returned. Never destroyed: a detached thread may
// end while the process exits.
struct StartedThreads {
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;
};

StartedThreads& started_threads() {
    static auto* threads = new StartedThreads;
    return *threads;
}

HANDLE fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

}  // namespace
}  // namespace win

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD thread_id) {
    if (start == nullptr) return win::fail(ERROR_INVALID_PARAMETER);
    if (flags & CREATE_SUSPENDED) return win::fail(ERROR_NOT_SUPPORTED);
    const DWORD id = win::new_thread_id();
    auto thread = std::make_shared<win::ThreadObject>(id);
    HANDLE handle = win::register_handle(thread);
    if (thread_id != nullptr) *thread_id = id;
    auto& started = win::started_threads();
    {
        std::lock_guard guard(started.lock);
        // Counted before the thread starts; otherwise a host could see zero while a new thread was
        // still on its way.
        ++started.running;
    }
    // The thread keeps its object alive; closing the handle does not end it, as on Windows.
    std::thread([thread, start, parameter, &started] {
        thread->run(start, parameter);
        {
            std::lock_guard guard(started.lock);
            // Lowered only after run has returned, so a zero count means that every routine is
            // done and its handle signalled.
            --started.running;
        }
        started.ended.notify_all();
    }).detach();
    return handle;
}

bool win::wait_for_started_threads(DWORD milliseconds) {
    auto& started = started_threads();
    std::unique_lock guard(started.lock);
    return started.ended.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                  [&started] { return started.running == 0; });
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code) {
    auto object = win::find_handle_as<win::ThreadObject>(thread);
    if (!object || exit_code == nullptr) {
        // A bad handle is reported ahead of a null result pointer when both are wrong.
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exit_code = object->exit_code();
    return TRUE;
}

DWORD GetCurrentThreadId() {
    if (win::this_thread_id == 0) win::this_thread_id = win::new_thread_id();
    return win::this_thread_id;
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCSTR name) {
    if (name != nullptr) return win::fail(ERROR_NOT_SUPPORTED);
    return win::register_handle(
        std::make_shared<win::EventObject>(manual_reset != FALSE, initial_state != FALSE));
}

namespace {

BOOL with_event(HANDLE event, bool set) {
    auto object = win::find_handle_as<win::EventObject>(event);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (set) {
        object->signal();
    } else {
        object->reset();
    }
    return TRUE;
}

}  // namespace

BOOL SetEvent(HANDLE event) { return with_event(event, true); }

BOOL ResetEvent(HANDLE event) { return with_event(event, false); }

// Accepts threads and events alike, since both derive from WaitableObject. The shared pointer
// keeps the object alive during the wait.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    auto object = win::find_handle_as<win::WaitableObject>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
