// The record of calls.
#include "machine/call_log.h"

namespace machine {

void CallLog::add(CallRecord record) {
    std::lock_guard guard(lock_);
    calls_.push_back(std::move(record));
}

std::vector<CallRecord> CallLog::calls() const {
    std::lock_guard guard(lock_);
    return calls_;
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
}

}  // namespace machine
