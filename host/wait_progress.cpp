// The real clock's waits, counted down on the terminal.
#include "host/wait_progress.h"

#include <chrono>

namespace workbay {
namespace {

// Waits shorter than this go by without a line; the line is looked at this often.
constexpr std::uint64_t kShownFromMs = 2000;
constexpr auto kLookEvery = std::chrono::milliseconds(200);

}  // namespace

WaitProgress::WaitProgress(machine::RealClock& clock, std::ostream& out)
    : clock_(clock), out_(out), thread_([this] { watch(); }) {}

WaitProgress::~WaitProgress() {
    stop_ = true;
    thread_.join();
}

void WaitProgress::watch() {
    while (!stop_) {
        const std::uint64_t ends = clock_.wait_ends_ms();
        const std::uint64_t now = clock_.now_ms();
        {
            std::lock_guard guard(lock_);
            if (ends > now && (!shown_.empty() || ends - now >= kShownFromMs))
                show("waiting, " + std::to_string((ends - now + 999) / 1000) + " s left");
            else
                show("");
        }
        std::this_thread::sleep_for(kLookEvery);
    }
    clear();
}

void WaitProgress::clear() {
    std::lock_guard guard(lock_);
    show("");
}

void WaitProgress::show(const std::string& line) {
    if (line == shown_) return;
    // Blanks over the rest of the longer line before, then back to the line's start.
    const std::size_t rest = shown_.size() > line.size() ? shown_.size() - line.size() : 0;
    out_ << "\r" << line << std::string(rest, ' ') << (line.empty() ? "\r" : "") << std::flush;
    shown_ = line;
}

}  // namespace workbay
