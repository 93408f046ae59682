// A line with the time left while the plug-in waits under the real clock (a cleaning's pause),
// rewritten as it counts down and cleared when the wait is over.
#pragma once

#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "machine/clock.h"

namespace workbay {

class WaitProgress {
public:
    // Watches `clock`'s waits and writes to `out`, from a thread of its own, until destroyed.
    WaitProgress(machine::RealClock& clock, std::ostream& out);
    ~WaitProgress();
    WaitProgress(const WaitProgress&) = delete;
    WaitProgress& operator=(const WaitProgress&) = delete;

    // Takes the line away now, before the host writes its own: the wait is over.
    void clear();

private:
    void watch();
    void show(const std::string& line);

    machine::RealClock& clock_;
    std::ostream& out_;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::string shown_;  // the line on the screen
    std::thread thread_;
};

}  // namespace workbay
