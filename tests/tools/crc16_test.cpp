// The support-code dialog's check number on the standard check vectors and its own rules.
#include "tools/crc16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Crc(const std::string& text) {
    return Crc16(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

TEST(Crc16, StandardCheckValuesAndTheDialogsRules) {
    const struct {
        std::string bytes;
        int check;
    } cases[] = {
        {"123456789", 0xBB3D},  // the standard check value
        {"abc", 38712},
        {"A", 0x30C0},
        {std::string("\x00", 1), -1},  // a check of 0 counts as none
        {"", -1},
        {"102345", 17772},  // the codes 10, 2, 3, 4, 5 joined
    };
    for (const auto& c : cases) EXPECT_EQ(Crc(c.bytes), c.check) << c.bytes;
}

}  // namespace
