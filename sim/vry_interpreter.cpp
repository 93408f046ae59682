// The VRY printer's reader.
#include "vry_interpreter.h"

#include <algorithm>

namespace sim::vry {

namespace {
// Cuts a byte stream into packets. feed() appends to the bytes left from earlier calls, reports
// what it can decide and keeps the undecided tail; finish() reports such a tail as malformed.
// After a bad packet the search goes on at the next '$'.
constexpr std::uint8_t FRAME = '$';
constexpr std::size_t header = 11;  // '$', length, 00 00, kind, 00 01, 00 00, code
}  // namespace

std::vector<Event> Interpreter::feed(const Bytes& bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::vector<Event> events;
    std::size_t pos = 0;
    // Drops what cannot start a packet, up to the next '$' after `from`.
    auto resync = [&](std::size_t from, const std::string& what) {
        events.push_back(Malformed{what});
        const auto next = std::find(pending_.begin() + static_cast<std::ptrdiff_t>(from),
                                    pending_.end(), FRAME);
        pos = static_cast<std::size_t>(next - pending_.begin());
    };
    while (pos < pending_.size()) {
        if (pending_[pos] != FRAME) {
            resync(pos, "bytes outside a packet");
            continue;
        }
        if (pending_.size() - pos < 3) break;
        // High byte first, counting the whole packet with both '$': 00 0E is 14, which leaves 14 -
        // 12 = 2 data bytes.
        const std::size_t length = (static_cast<std::size_t>(pending_[pos + 1]) << 8) | pending_[pos + 2];
        if (length < header + 1 || length > max_packet) {
            // Searches from pos + 1, since pos itself holds a '$' that would be found again
            // without end.
            resync(pos + 1, "packet of length " + std::to_string(length));
            continue;
        }
        // Not an error: the rest may come with the next feed().
        if (pending_.size() - pos < length) break;
        const auto* p = pending_.data() + pos;
        if (p[length - 1] != FRAME) {
            resync(pos + 1, "packet without its closing '$'");
            continue;
        }
        if (p[3] != 0 || p[4] != 0 || p[6] != 0 || p[7] != 1 || p[8] != 0 || p[9] != 0) {
            resync(pos + 1, "packet with a broken header");
            continue;
        }
        events.push_back(Packet{p[5], p[10], Bytes(p + header, p + length - 1)});
        pos += length;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pos));
    return events;
}

std::vector<Event> Interpreter::finish() {
    std::vector<Event> events;
    if (!pending_.empty()) events.push_back(Malformed{"input ended inside a packet"});
    pending_.clear();
    return events;
}

}  // namespace sim::vry
