// The record of calls.
#include "machine/call_log.h"

namespace machine {

// Adding and trimming happen under one lock, and a running byte total kept beside the queue means
// trimming subtracts each dropped record instead of recounting. Readers get copies.
void CallLog::add(CallRecord record) {
    std::lock_guard guard(lock_);
    bytes_ += record.data.size();
    calls_.push_back(std::move(record));
    trim_locked();
}

std::vector<CallRecord> CallLog::calls() const {
    std::lock_guard guard(lock_);
    return {calls_.begin(), calls_.end()};
}

std::vector<CallRecord> CallLog::calls_to(const std::string& call) const {
    std::lock_guard guard(lock_);
    std::vector<CallRecord> found;
    for (const auto& c : calls_)
        if (c.call == call) found.push_back(c);
    return found;
}

void CallLog::clear() {
    std::lock_guard guard(lock_);
    calls_.clear();
    bytes_ = 0;
}

void CallLog::set_limits(std::size_t max_calls, std::size_t max_bytes) {
    std::lock_guard guard(lock_);
    max_calls_ = max_calls;
    max_bytes_ = max_bytes;
    trim_locked();
}

void CallLog::trim_locked() {
    // With limits of 4096 calls and 100 bytes, a lone 500-byte record stays: the loop stops at one
    // call, whatever its size.
    while (calls_.size() > 1 && (calls_.size() > max_calls_ || bytes_ > max_bytes_)) {
        bytes_ -= calls_.front().data.size();
        calls_.pop_front();
    }
}

}  // namespace machine
