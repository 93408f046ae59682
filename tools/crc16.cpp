#include "tools/crc16.h"

int Crc16(const unsigned char* bytes, std::size_t length) {
    unsigned crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    // 0 is what nothing at all gives, so it never counts as a check number.
    return crc == 0 ? -1 : static_cast<int>(crc);
}
