// Reads what a VRY printer is sent: packets framed by '$' bytes with a length, a kind byte, a
// code byte and data bytes. Input may arrive in pieces; an unfinished packet waits for the next.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "management_objects.h"

namespace sim::vry {

struct Packet {
    std::uint8_t kind = 0;
    std::uint8_t code = 0;
    Bytes data;  // the bytes between the code and the closing '$'
};
struct Malformed {
    std::string what;
};

using Event = std::variant<Packet, Malformed>;

class Interpreter {
public:
    std::vector<Event> feed(const Bytes& bytes);
    // The input has ended: an unfinished packet is malformed.
    std::vector<Event> finish();
    bool idle() const { return pending_.empty(); }

private:
    Bytes pending_;
};

// The longest packet the printer accepts.
inline constexpr std::size_t max_packet = 4096;

}  // namespace sim::vry
