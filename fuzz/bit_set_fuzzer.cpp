// CBitSet from any digits in both modes, with any range and bit asked of it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "devaccess/bit_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    unsigned first = 0;
    int count = 0;
    std::memcpy(&first, data, 4);
    count = static_cast<std::int8_t>(data[4]);
    const int mode = data[5] % 3;
    const std::string digits(reinterpret_cast<const char*>(data + 6), size - 6);
    // The length may claim more digits than the text has: the set must stop at the NUL.
    const unsigned length = static_cast<unsigned>(digits.size()) + (data[5] & 0x80 ? 7 : 0);
    CBitSet bits(digits.c_str(), length, mode);
    unsigned sum = bits.GetRange(first, count) + bits.GetRange(first % 64, count) + bits.Test(first);
    std::string text;
    bits.ToString(text, CBitSet::BASE2);
    bits.ToString(text, CBitSet::HEX);
    bits.Set(first % (bits.GetSize() + 1), true);
    bits.Reset(first);
    sum += bits.GetSize() + static_cast<unsigned>(text.size());
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
