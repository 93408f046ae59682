// The spooler, registry and device-setup helpers, each as a table of cases.
#include <gtest/gtest.h>

#include "devaccess/spooler_helpers.h"

namespace {

TEST(HexDigits, ValueAndCharacterOfEveryDigit) {
    const char digits[] = "0123456789ABCDEF";
    for (int value = 0; value < 16; ++value) {
        EXPECT_EQ(HexDigitValue(digits[value]), value);
        EXPECT_EQ(HexDigitChar(value), digits[value]);
    }
    EXPECT_EQ(HexDigitValue('f'), 15);
    EXPECT_EQ(HexDigitValue('G'), 0);
    EXPECT_EQ(HexDigitValue(' '), 0);
    EXPECT_EQ(HexDigitChar(11), 'B');
    EXPECT_EQ(HexDigitChar(16), '\0');
    EXPECT_EQ(HexDigitChar(-1), '\0');
}

TEST(ParseHex, ReadsTheDigitsItIsGivenAndNoFurther) {
    struct Case {
        const char* text;
        int length;
        DWORD expected;
    };
    const Case cases[] = {
        {"1A", -1, 26},
        {"1G", 2, 16},  // G counts as 0
        {"123456789", -1, 0x23456789},
        {"ffff", 2, 0xFF},
        {"", -1, 0},
        {nullptr, -1, 0},
        {nullptr, 4, 0},
        {"12", 8, 0x12},  // the text ends before the length does
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseHex(c.text, c.length), c.expected)
            << (c.text ? c.text : "(null)") << " " << c.length;
    }
}

}  // namespace
