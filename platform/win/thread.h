// Threads, events and waits. Threads are real threads behind kernel handles.
//
// Waits and the machine's clock: a wait of 0 only looks; an INFINITE wait blocks until the object
// is signalled. A finite wait on the real clock blocks at most that long. On the virtual clock a
// finite wait never blocks in real time: an object that is not signalled when the wait starts
// times out at once and the clock moves on by the time-out, so that a 3000 ms wait costs nothing
// and reads the same in every run. Code that must see another thread's signal waits INFINITE.
#pragma once

#include <condition_variable>
#include <mutex>

#include "win/kernel_object.h"
#include "win/time.h"
#include "win/types.h"

inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;

using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID parameter);

// Starts `start(parameter)` on a new thread at once (CREATE_SUSPENDED is not offered and fails
// with ERROR_NOT_SUPPORTED); the stack size is the system's. Closing the handle leaves the thread
// running. The thread's handle is signalled when the routine returns.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stack_size, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD thread_id);
// STILL_ACTIVE while the thread runs, then the routine's result.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code);
DWORD GetCurrentThreadId();

// Unnamed events only (a name fails with ERROR_NOT_SUPPORTED). An auto-reset event is reset by the
// wait that it ends.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manual_reset, BOOL initial_state,
                    LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED with ERROR_INVALID_HANDLE for a handle that is not
// a thread or an event.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

namespace win {

// A kernel object that can be waited for.
class WaitableObject : public KernelObject {
public:
    // Whether the object was signalled within the wait (see the rule above); an auto-reset
    // object is taken by the wait that sees it.
    bool wait(DWORD milliseconds);

protected:
    explicit WaitableObject(bool auto_reset, bool signalled);
    void signal();
    void reset();

private:
    std::mutex lock_;
    std::condition_variable changed_;
    const bool auto_reset_;
    bool signalled_;
};

// Waits in real time, at most `milliseconds`, until every thread that CreateThread started has
// returned from its routine; whether they all have. A host uses it to let the plug-in's workers
// finish and post their results before it goes on.
bool wait_for_started_threads(DWORD milliseconds);

}  // namespace win
