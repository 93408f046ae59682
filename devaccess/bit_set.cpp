/*
 * Keeps a row of bits in bytes, lowest bit first, and converts it from and to digit text. Set and
 * Test do the bounds checks that the other methods lean on: bits past the size read as 0 and
 * writes to them are ignored. GetRange is built on Test, and ToString's hexadecimal form on
 * GetRange.
 */
#include "devaccess/bit_set.h"

#include <cstring>

#include "devaccess/spooler_helpers.h"

CBitSet::CBitSet(int value) : storage_(4), sizeInBits_(32) {
    const auto bits = static_cast<unsigned>(value);
    for (unsigned i = 0; i < 4; ++i) storage_[i] = static_cast<unsigned char>(bits >> (8 * i));
}

CBitSet::CBitSet(const char* text, unsigned length, int mode) {
    if (text == nullptr || (mode != BASE2 && mode != HEX)) return;
    // The digits end at the text's NUL even when the caller asked for more.
    const auto digits = static_cast<unsigned>(strnlen(text, length));
    if (digits == 0) return;
    const unsigned bitsPerDigit = mode == HEX ? 4 : 1;
    sizeInBits_ = digits * bitsPerDigit;
    // When the size is a multiple of 8 this leaves one spare byte, which Test never reaches.
    storage_.assign(sizeInBits_ / 8 + 1, 0);
    for (unsigned k = 0; k < digits; ++k) {
        // Digits are taken from the end of the text. For "1A" in HEX mode, k = 0 reads 'A' and
        // sets bits 1 and 3, then k = 1 reads '1' and sets bit 4.
        const char c = text[digits - 1 - k];
        if (mode == BASE2) {
            Set(k, c != '0');
        } else {
            const int value = HexDigitValue(c);
            for (unsigned j = 0; j < 4; ++j) Set(4 * k + j, ((value >> j) & 1) != 0);
        }
    }
}

void CBitSet::Reset(unsigned bit) { Set(bit, false); }

void CBitSet::ResetAll() { SetAll(false); }

void CBitSet::Set(unsigned bit, bool value) {
    if (bit >= sizeInBits_ || storage_.empty()) return;
    const auto mask = static_cast<unsigned char>(1u << (bit % 8));
    if (value) {
        storage_[bit / 8] |= mask;
    } else {
        storage_[bit / 8] &= static_cast<unsigned char>(~mask);
    }
}

void CBitSet::SetAll(bool value) {
    for (auto& byte : storage_) byte = value ? 0xFF : 0x00;
}

bool CBitSet::Test(unsigned bit) const {
    if (bit >= sizeInBits_ || storage_.empty()) return false;
    return ((storage_[bit / 8] >> (bit % 8)) & 1) != 0;
}

unsigned CBitSet::GetSize() const { return sizeInBits_; }

unsigned CBitSet::GetRange(unsigned first, int count) const {
    // The count is taken as one byte, and no more bits than the result holds.
    unsigned wanted = static_cast<unsigned char>(count);
    if (wanted > 32) wanted = 32;
    unsigned result = 0;
    // The sum is made in 64 bits so that a large `first` cannot wrap round to the low bits.
    for (unsigned i = 0; i < wanted && static_cast<unsigned long long>(first) + i < sizeInBits_; ++i) {
        if (Test(first + i)) result |= 1u << i;
    }
    return result;
}

void CBitSet::ToString(std::string& text, int mode) const {
    text.clear();
    if (mode == BASE2) {
        for (unsigned i = sizeInBits_; i-- > 0;) text += Test(i) ? '1' : '0';
    } else if (mode == HEX) {
        // Rounds up, so 6 bits give two digits, the upper one made from bits 4 and 5 alone.
        for (unsigned group = (sizeInBits_ + 3) / 4; group-- > 0;) {
            text += HexDigitChar(static_cast<int>(GetRange(4 * group, 4)));
        }
    }
}
