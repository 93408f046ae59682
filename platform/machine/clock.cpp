// Real and virtual clocks.
#include "machine/clock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace machine {
namespace {
// Both clocks count milliseconds. The real one subtracts its construction time from the steady
// clock and marks the latest end of its running waits in an atomic. The virtual one moves a
// counter under a mutex, records the request, then reports it to the observer.
std::uint64_t steady_ns() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}
}  // namespace

RealClock::RealClock() : start_ns_(steady_ns()) {}

std::uint64_t RealClock::now_ms() { return (steady_ns() - start_ns_) / 1000000; }

void RealClock::sleep_ms(std::uint32_t ms) {
    const std::uint64_t ends = now_ms() + ms;
    std::uint64_t latest = wait_ends_ms_.load();
    // Raises the mark only when this wait ends later. A failed exchange reloads `latest`, so the
    // test repeats against what another thread stored.
    while (latest < ends && !wait_ends_ms_.compare_exchange_weak(latest, ends)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // The last of the waits running clears the mark; an earlier one leaves the later end.
    std::uint64_t mine = ends;
    wait_ends_ms_.compare_exchange_strong(mine, 0);
}

std::uint64_t VirtualClock::now_ms() {
    std::lock_guard guard(lock_);
    return now_;
}

void VirtualClock::sleep_ms(std::uint32_t ms) {
    std::function<void(std::uint32_t)> observer;
    {
        std::lock_guard guard(lock_);
        sleeps_.push_back(ms);
        now_ += ms == 0 ? 1 : ms;
        // Copied so that the call runs after the lock is released; an observer asking for now_ms()
        // would otherwise lock the same mutex twice.
        observer = observer_;
    }
    if (observer) observer(ms);
    // Let other threads run, as a real zero-length sleep would.
    std::this_thread::yield();
}

void VirtualClock::advance(std::uint64_t ms) {
    std::lock_guard guard(lock_);
    now_ += ms;
}

std::vector<std::uint32_t> VirtualClock::sleeps() const {
    std::lock_guard guard(lock_);
    return sleeps_;
}

void VirtualClock::clear_sleeps() {
    std::lock_guard guard(lock_);
    sleeps_.clear();
}

void VirtualClock::on_sleep(std::function<void(std::uint32_t)> observer) {
    std::lock_guard guard(lock_);
    observer_ = std::move(observer);
}

}  // namespace machine
