// How the printer answers counter requests: the answer ("<id> <value>") shows in the CTR field
// of its device id after as many reads as the printer is set to delay it; until then the field
// keeps showing what it showed before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "printer_state.h"

namespace sim {

class CounterResponder {
public:
    explicit CounterResponder(const CounterBehaviour& behaviour);
    // A request for counter `id`; `value` is none for a counter the printer does not have,
    // which it answers with the id 0.
    void request(std::uint16_t id, const std::optional<std::string>& value);
    // The closing request (counter 0): the exchange is over and the field is cleared.
    void finish();
    // The field for a device-id read now (counts the read).
    std::string read();
    void set_behaviour(const CounterBehaviour& behaviour) { delay_reads_ = behaviour.delay_reads; }

private:
    unsigned delay_reads_;
    std::string shown_;
    std::optional<std::string> coming_;
    unsigned reads_before_coming_ = 0;
};

}  // namespace sim
