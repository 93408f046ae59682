// The machine's parts are made once, on first use, from any thread, and a part that is being made
// never keeps another thread from getting the parts it asks for.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

#include "machine/machine.h"

namespace {

// A lock of some other part, which a thread holds while it asks the machine for a part.
std::mutex other_parts_lock;
std::promise<void> holder_has_the_lock;
std::promise<void> slow_part_is_being_made;

// Its constructor waits until another thread holds that lock, then takes it.
struct SlowPart {
    explicit SlowPart(machine::Machine&) {
        slow_part_is_being_made.set_value();
        holder_has_the_lock.get_future().wait();
        std::lock_guard guard(other_parts_lock);
    }
};

struct QuickPart {
    explicit QuickPart(machine::Machine&) {}
};

TEST(MachineParts, APartBeingMadeLetsOtherThreadsGetTheirParts) {
    machine::Machine m;
    std::thread holder([&] {
        std::lock_guard guard(other_parts_lock);
        holder_has_the_lock.set_value();
        slow_part_is_being_made.get_future().wait();
        (void)m.part<QuickPart>();
    });
    SlowPart& slow = m.part<SlowPart>();
    holder.join();
    EXPECT_EQ(&m.part<SlowPart>(), &slow);
}

TEST(MachineParts, EachPartIsMadeOnceWhateverTheThreads) {
    machine::Machine m;
    QuickPart* seen[4] = {};
    std::thread threads[4];
    for (int i = 0; i < 4; ++i) threads[i] = std::thread([&, i] { seen[i] = &m.part<QuickPart>(); });
    for (auto& t : threads) t.join();
    for (QuickPart* part : seen) EXPECT_EQ(part, &m.part<QuickPart>());
}

}  // namespace
