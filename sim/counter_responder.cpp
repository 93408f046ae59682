// The printer's counter answers.
#include "counter_responder.h"

namespace sim {

// Holds back a counter answer for a set number of device-id reads while the earlier text stays
// visible. With a delay of 2, two reads after a request show the old text and the third shows the
// new one.
CounterResponder::CounterResponder(const CounterBehaviour& behaviour)
    : delay_reads_(behaviour.delay_reads), shown_(behaviour.initial_answer) {}

void CounterResponder::request(std::uint16_t id, const std::optional<std::string>& value) {
    coming_ = value ? std::to_string(id) + " " + *value : std::string("0");
    reads_before_coming_ = delay_reads_;
}

void CounterResponder::finish() {
    coming_.reset();
    shown_.clear();
}

std::string CounterResponder::read() {
    if (coming_) {
        if (reads_before_coming_ == 0) {
            shown_ = *coming_;
            coming_.reset();
        } else {
            --reads_before_coming_;
        }
    }
    return shown_;
}

}  // namespace sim
