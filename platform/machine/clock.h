// The machine's clock: every wait of the system goes through it. The real clock sleeps; the
// virtual clock advances at once and records each sleep, so tests can assert waits exactly.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace machine {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock started.
    virtual std::uint64_t now_ms() = 0;
    // Waits `ms` milliseconds (the virtual clock advances by at least 1 for a zero wait).
    virtual void sleep_ms(std::uint32_t ms) = 0;
    virtual bool is_virtual() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    std::uint64_t now_ms() override;
    void sleep_ms(std::uint32_t ms) override;
    bool is_virtual() const override { return false; }

    // When the wait that ends last of those running ends (this clock's milliseconds), or 0 when
    // none runs: what a progress line counts down to.
    std::uint64_t wait_ends_ms() const { return wait_ends_ms_.load(); }

private:
    std::uint64_t start_ns_;
    std::atomic<std::uint64_t> wait_ends_ms_{0};
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::uint64_t start_ms = 0) : now_(start_ms) {}
    std::uint64_t now_ms() override;
    void sleep_ms(std::uint32_t ms) override;
    bool is_virtual() const override { return true; }

    // Moves time forward without recording a sleep (time passing outside the system).
    void advance(std::uint64_t ms);
    // Every sleep asked for, in order, as asked (0 stays 0 here).
    std::vector<std::uint32_t> sleeps() const;
    void clear_sleeps();
    // Told of each sleep as it begins, on the sleeping thread, so that a test can place the wait
    // among the other things the machine did; none for an empty function.
    void on_sleep(std::function<void(std::uint32_t)> observer);

private:
    mutable std::mutex lock_;
    std::uint64_t now_;
    std::vector<std::uint32_t> sleeps_;
    std::function<void(std::uint32_t)> observer_;
};

}  // namespace machine
