// The bit array the device-id decoders read their fields from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devaccess/bit_set.h"

namespace {

// Checks that the bit set turns text or an int into numbered bits and gives them back as text and
// as ranges. The last character of the text holds the lowest bits, so hex "1F" sets bits 0 to 4.
// Each row is built once and read three ways: bit by bit, as base 2 and as hex. The remaining
// tests cover range limits and writes that fall outside the size.
struct BitSetCase {
    const char* text;
    unsigned length;
    int mode;
    unsigned size;
    std::vector<unsigned> setBits;  // every bit that is set
    const char* base2;              // ToString mode 0
    const char* hex;                // ToString mode 1
};

class BitSetFromText : public ::testing::TestWithParam<BitSetCase> {};

TEST_P(BitSetFromText, BitsSizeAndTexts) {
    const BitSetCase& c = GetParam();
    const CBitSet bits(c.text, c.length, c.mode);
    EXPECT_EQ(bits.GetSize(), c.size);
    std::vector<unsigned> set;
    // Reads eight bits past the end, so a Test that answered true outside the size would add an
    // index to the list and fail the comparison.
    for (unsigned i = 0; i < c.size + 8; ++i) {
        if (bits.Test(i)) set.push_back(i);
    }
    EXPECT_EQ(set, c.setBits);
    std::string text;
    bits.ToString(text, CBitSet::BASE2);
    EXPECT_EQ(text, c.base2);
    bits.ToString(text, CBitSet::HEX);
    EXPECT_EQ(text, c.hex);
    // Mode 2 is neither BASE2 nor HEX. The hex text from the call before must be cleared, not left
    // in place.
    bits.ToString(text, 2);
    EXPECT_EQ(text, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BitSetFromText,
    ::testing::Values(
        BitSetCase{"1F", 2, CBitSet::HEX, 8, {0, 1, 2, 3, 4}, "00011111", "1F"},
        BitSetCase{"1x0", 3, CBitSet::BASE2, 3, {1, 2}, "110", "6"},       // any non-'0' is 1
        BitSetCase{"a1", 2, CBitSet::HEX, 8, {0, 5, 7}, "10100001", "A1"},  // lower case
        BitSetCase{"G1", 2, CBitSet::HEX, 8, {0}, "00000001", "01"},        // non-hex reads as 0
        BitSetCase{"10101", 5, CBitSet::BASE2, 5, {0, 2, 4}, "10101", "15"},  // short top group
        BitSetCase{"8000", 4, CBitSet::HEX, 16, {15}, "1000000000000000", "8000"},
        BitSetCase{"1F", 1, CBitSet::HEX, 4, {0}, "0001", "1"},             // length counts, not text
        BitSetCase{"1F", 8, CBitSet::HEX, 8, {0, 1, 2, 3, 4}, "00011111", "1F"},  // stops at NUL
        BitSetCase{"1F", 0, CBitSet::HEX, 0, {}, "", ""},
        BitSetCase{"1F", 2, 7, 0, {}, "", ""},
        BitSetCase{nullptr, 2, CBitSet::HEX, 0, {}, "", ""}));

TEST(BitSet, FromAnInt) {
    // The cast gives a negative int; its sign bit must arrive as plain bit 31.
    const CBitSet bits(static_cast<int>(0x80000001u));
    EXPECT_EQ(bits.GetSize(), 32u);
    EXPECT_TRUE(bits.Test(0));
    EXPECT_TRUE(bits.Test(31));
    EXPECT_FALSE(bits.Test(1));
    EXPECT_EQ(bits.GetRange(0, 32), 0x80000001u);
}

struct RangeCase {
    unsigned first;
    // Signed, yet only its low eight bits count: 260 acts as 4 and gives 0x2, while -1 acts as 255
    // and is then capped at 32.
    int count;
    unsigned value;
};

class BitSetRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(BitSetRange, TakesAtMost32BitsInsideTheSet) {
    // Bits 0 to 7 are 0x12 and bits 8 to 39 are 0xF00DBEEF. A first bit of 0xFFFFFFFF must give 0
    // even though adding the count to it would wrap round to a small number.
    const CBitSet bits("F00DBEEF12", 10, CBitSet::HEX);  // 40 bits
    EXPECT_EQ(bits.GetRange(GetParam().first, GetParam().count), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, BitSetRange,
                         ::testing::Values(RangeCase{0, 8, 0x12}, RangeCase{4, 4, 0x1},
                                           RangeCase{8, 32, 0xF00DBEEFu}, RangeCase{8, 24, 0x0DBEEF},
                                           RangeCase{0, 40, 0x0DBEEF12u},       // capped at 32
                                           RangeCase{0, 33, 0x0DBEEF12u},     // capped at 32
                                           RangeCase{36, 8, 0xF},             // runs off the end
                                           RangeCase{40, 4, 0}, RangeCase{0xFFFFFFFFu, 8, 0},
                                           RangeCase{0, 0, 0}, RangeCase{0, 256 + 4, 0x2},
                                           RangeCase{0, -1, 0x0DBEEF12u}));

TEST(BitSet, SetResetAndTestStayInsideTheSize) {
    CBitSet bits("00", 2, CBitSet::HEX);
    bits.Set(3, true);
    bits.Set(8, true);  // beyond the size: ignored
    EXPECT_TRUE(bits.Test(3));
    EXPECT_FALSE(bits.Test(8));
    EXPECT_EQ(bits.GetRange(0, 8), 0x08u);
    bits.SetAll(true);
    // Asks for 32 bits of an 8-bit set: SetAll may fill only the bits inside the size.
    EXPECT_EQ(bits.GetRange(0, 32), 0xFFu);
    bits.Reset(0);
    EXPECT_EQ(bits.GetRange(0, 8), 0xFEu);
    bits.ResetAll();
    EXPECT_EQ(bits.GetRange(0, 8), 0u);

    // Null text gives a set of size 0, on which every write must do nothing.
    CBitSet empty(nullptr, 0, CBitSet::HEX);
    empty.Set(0, true);
    empty.SetAll(true);
    EXPECT_FALSE(empty.Test(0));
    EXPECT_EQ(empty.GetRange(0, 8), 0u);
}

}  // namespace
