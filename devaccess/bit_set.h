// A bit array read from hexadecimal or base-2 digit text, bit 0 being the lowest bit of the last
// digit; the device-id decoders pick their bit fields out of it.
#pragma once

#include <string>
#include <vector>

class CBitSet {
public:
    enum Mode { BASE2 = 0, HEX = 1 };

    // 32 bits holding `value`.
    explicit CBitSet(int value);
    // `length` digits of `text` (fewer when a NUL comes first); an empty set for no text, no
    // digits or an unknown mode.
    CBitSet(const char* text, unsigned length, int mode);
    virtual ~CBitSet() = default;

    virtual void Reset(unsigned bit);
    virtual void ResetAll();
    virtual void Set(unsigned bit, bool value);
    virtual void SetAll(bool value);
    virtual bool Test(unsigned bit) const;
    virtual unsigned GetSize() const;
    // Bits first .. first + count - 1 as a number, bit `first` lowest; at most 32 bits are taken.
    virtual unsigned GetRange(unsigned first, int count) const;
    // Mode BASE2: a '1' or '0' per bit; mode HEX: an upper-case digit per four bits; bit 0 last.
    virtual void ToString(std::string& text, int mode) const;

private:
    std::vector<unsigned char> storage_;
    unsigned sizeInBits_ = 0;
};
