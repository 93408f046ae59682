// The check number the support-code dialog shows for its values and for the codes typed.
#pragma once

#include <cstddef>

// CRC-16 with the reflected polynomial 0xA001, starting at 0, without a final exclusive-or,
// computed bit by bit. An empty input, and a result of 0, give -1.
int Crc16(const unsigned char* bytes, std::size_t length);
