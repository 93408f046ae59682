// The clocks and the waits that go through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "win/time.h"

namespace {

// Checks that Sleep moves the virtual clock instead of waiting, that GetTickCount reads the same
// clock, and that a machine makes a part once. Each clock test installs a new machine first, so
// the time and the recorded sleeps of an earlier test do not reach it.
TEST(VirtualClock, SleepReturnsAtOnceAndIsRecorded) {
    machine::install(std::make_unique<machine::Machine>());
    auto* clock = machine::current().virtual_clock();
    ASSERT_NE(clock, nullptr);
    const DWORD before = GetTickCount();
    Sleep(30000);
    Sleep(0);
    // Sleep(0) accounts for the extra millisecond, though it is recorded as 0; reading the tick
    // count does not move the clock.
    EXPECT_EQ(GetTickCount() - before, 30001u);
    EXPECT_EQ(clock->sleeps(), (std::vector<std::uint32_t>{30000, 0}));
}

TEST(VirtualClock, AnObserverIsToldOfEachSleepAsItHappens) {
    machine::install(std::make_unique<machine::Machine>());
    auto* clock = machine::current().virtual_clock();
    std::vector<std::string> events;
    clock->on_sleep([&](std::uint32_t ms) { events.push_back("sleep " + std::to_string(ms)); });
    events.push_back("before");
    Sleep(500);
    events.push_back("between");
    Sleep(0);
    // An empty function takes the observer away, so Sleep(7) adds no event. The lambda refers to
    // the local events, so it must not stay behind on the installed machine.
    clock->on_sleep({});
    Sleep(7);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "sleep 500", "between", "sleep 0"}));
}

TEST(VirtualClock, TickCountWrapsAt32Bits) {
    machine::install(std::make_unique<machine::Machine>());
    machine::current().use_virtual_clock(0xFFFFFFF0ull);
    const DWORD before = GetTickCount();
    Sleep(0x20);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep 0x10. Unsigned subtraction still
    // gives the true 0x20 across the wrap.
    EXPECT_EQ(GetTickCount(), 0x10u);
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - before), 0x20u);
}

}  // namespace

namespace {

// The count is static and so outlives any one machine; the test sets it to zero before it asks for
// the part.
struct CountingPart {
    static inline int made = 0;
    explicit CountingPart(machine::Machine&) { ++made; }
};

TEST(Machine, PartIsMadeOncePerMachine) {
    machine::Machine m;
    CountingPart::made = 0;
    auto& a = m.part<CountingPart>();
    auto& b = m.part<CountingPart>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(CountingPart::made, 1);
}

}  // namespace
