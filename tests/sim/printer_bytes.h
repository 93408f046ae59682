// Byte strings of the printer languages, written out as the writers send them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "machine/printer_endpoint.h"

namespace sim::test {

using machine::Bytes;

// Builds the byte strings that the tests send to a printer: small helpers turn integers and text
// into Bytes, join() strings them together, and the request functions put ids and values into
// fixed frames. uel has to stay above the constants that join it.
inline Bytes bytes(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline const Bytes uel = join({bytes({0x1B}), text("%-12345X")});

// The configuration-page request: service request object 01 01 05 02 := 1000, type 1.
inline const Bytes configuration_page_request =
    join({bytes({0x1B}), text("&b17W"), text("KVO "),
          bytes({0x04, 0x00, 0x04, 0x01, 0x01, 0x05, 0x02, 0x04, 0x04, 0x00, 0x00, 0x03, 0xE8}),
          uel});

// The id goes out high byte first: 4711 is 0x1267 and is sent as 12 67.
inline Bytes pcl_counter_request(std::uint16_t id) {
    return bytes({0x1B, 0x2A, 0x6F, 0x35, 0x57, 0xC0, 0x01, 0x00, id >> 8, id & 0xFF, 0x00});
}
inline const Bytes pcl_counter_trailer =
    join({bytes({0x1B, 0x2A, 0x6F, 0x35, 0x57, 0xC0, 0x01, 0x00, 0x00, 0x00}), uel, bytes({0x00})});

// The third byte, 0x10, is the size of the whole packet, both 0x24 bytes included, so a packet
// with more data needs another value there.
inline Bytes vry_packet(int kind, int code, int d0, int d1, int d2, int d3) {
    return bytes({0x24, 0x00, 0x10, 0x00, 0x00, kind, 0x00, 0x01, 0x00, 0x00, code, d0, d1, d2, d3, 0x24});
}
inline Bytes vry_counter_request(std::uint16_t id) { return vry_packet(12, 5, 0, 0, id >> 8, id & 0xFF); }

inline Bytes alignment_record(int record, int pattern, int value) {
    return bytes({0x1B, 0x2A, 0x6F, 0x35, 0x57, 0x1A, record, 0x00, pattern, value, 0x00});
}

}  // namespace sim::test
