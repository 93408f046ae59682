// The machine's parts: made once on first use, each outside the machine's own lock.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "machine/machine.h"

namespace {

// Two parts whose first use is watched: the first is made while another thread asks for the
// second, as the window system is made while another thread, under the window system's lock,
// asks for the code page.
struct Meeting {
    std::mutex lock;
    std::condition_variable changed;
    bool constructing = false;
    bool otherMade = false;
};
Meeting meeting;

struct OtherPart {
    explicit OtherPart(machine::Machine&) {}
};

struct WaitingPart {
    explicit WaitingPart(machine::Machine&) {
        std::unique_lock guard(meeting.lock);
        meeting.constructing = true;
        meeting.changed.notify_all();
        // Bounded only so that a machine that serialises all parts fails instead of hanging.
        sawOther = meeting.changed.wait_for(guard, std::chrono::seconds(10),
                                            [] { return meeting.otherMade; });
    }
    bool sawOther = false;
};

TEST(MachineParts, APartIsMadeWhileAnotherThreadGetsAnotherPart) {
    machine::Machine m;
    std::thread asker([&] {
        {
            std::unique_lock guard(meeting.lock);
            meeting.changed.wait(guard, [] { return meeting.constructing; });
        }
        (void)m.part<OtherPart>();
        std::lock_guard guard(meeting.lock);
        meeting.otherMade = true;
        meeting.changed.notify_all();
    });
    EXPECT_TRUE(m.part<WaitingPart>().sawOther);
    asker.join();
}

}  // namespace
