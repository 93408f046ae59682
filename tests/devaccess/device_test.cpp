// The value records of the device interface and the bounded formatting function.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "devaccess/device.h"
#include "devaccess/format_bounded.h"

namespace {

// Fixes all arguments except the two that the effective level is tested with. Level is the third
// argument, after the color mask, not the second.
CPenSupply MakeSupply(int status, int level) {
    return CPenSupply(status, 0, level, 0, "", "", "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The arguments differ from one another, so two that were swapped inside the constructor would
// show up as wrong members.
TEST(CPenSupply, ConstructorTakesItsArgumentsInItsOwnOrder) {
    const CPenSupply pen(7, 0x0E, 300, 41, "pen", nullptr, "two", "three", 1, 2, 3, 4, 11, 12,
                         13, 14, 15, 16, 17, 18);
    EXPECT_EQ(pen.status, 7);
    EXPECT_EQ(pen.colorMask, 0x0E);
    EXPECT_EQ(pen.level, 44);  // the low 8 bits of 300
    EXPECT_EQ(pen.counterValue, 41);
    EXPECT_EQ(pen.penId, "pen");
    // A null text argument becomes an empty string.
    EXPECT_EQ(pen.text1, "");
    EXPECT_EQ(pen.text2, "two");
    EXPECT_EQ(pen.text3, "three");
    EXPECT_EQ(pen.flag1, 1);
    EXPECT_EQ(pen.flag2, 2);
    EXPECT_EQ(pen.flag3, 3);
    EXPECT_EQ(pen.flag4, 4);
    EXPECT_EQ(pen.value1, 11);
    EXPECT_EQ(pen.value6, 16);
    EXPECT_EQ(pen.reserved1, 17);
    EXPECT_EQ(pen.reserved2, 18);
}

TEST(CPenSupply, CopiesAndComparesMemberByMember) {
    const std::string id = "id";
    CPenSupply pen(1, 2, 3, 4, id, "a", "b", "c", 0, 1, 0, 1, 5, 6, 7, 8, 9, 10, 0, 0);
    const CPenSupply copy = pen;
    EXPECT_TRUE(copy == pen);
    pen.text3 = "d";
    EXPECT_FALSE(copy == pen);
    // Assigning the copy back restores the changed text, so the next inequality can come from
    // reserved2 alone.
    pen = copy;
    pen.reserved2 = 1;
    EXPECT_FALSE(copy == pen);
}

TEST(CPenSupply, EffectiveLevelFollowsTheStatus) {
    struct Case {
        int status;
        int level;
        int expected;
    };
    // Status 0 raises a low level to 20 and keeps a higher one, so 7 gives 20 and 60 stays 60.
    // Status 1 gives 20, 2 and 10 give 10, and 3, 5 and 8 give 0, whatever the level here.
    // Statuses 9, 11 and -1 pass the level through, so 7 stays 7.
    const Case cases[] = {
        {0, 7, 20}, {0, 60, 60}, {1, 60, 20}, {2, 60, 10}, {10, 0, 10}, {3, 60, 0},
        {5, 60, 0}, {8, 60, 0},  {9, 7, 7},   {11, 33, 33}, {-1, 33, 33},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeSupply(c.status, c.level).GetEffectiveLevel(), c.expected)
            << "status " << c.status << " level " << c.level;
    }
}

TEST(ValueRecords, PrintheadAndEprEntryKeepTheirFields) {
    const CPrintHead head(3, 0x0C);
    EXPECT_EQ(head.state, 3);
    EXPECT_EQ(head.colorMask, 0x0C);
    const CEPRInfo entry(2, 99, 5, 6);  // kind, value, state, count
    EXPECT_EQ(entry.kind, 2);
    EXPECT_EQ(entry.value, 99);
    EXPECT_EQ(entry.state, 5);
    EXPECT_EQ(entry.count, 6);
}

TEST(BluetoothInfo, FlagsComeFromTheCodeByte) {
    // Neither 0 nor 1, so a flag that the function leaves alone can be told from one it sets or
    // clears.
    constexpr BYTE kUnchanged = 7;
    struct Case {
        int code;
        BYTE flag1;
        BYTE flag2;
    };
    // In these cases flag1 is written for each code, while flag2 keeps its old value unless the
    // low four bits are 2 or F. Bit 7 changes nothing: 0x32 and 0xB2 give the same flags.
    const Case cases[] = {
        {0x02, 0, 0}, {0x82, 0, 0}, {0x32, 1, 0}, {0xB2, 1, 0}, {0x0F, 0, 1},
        {0x8F, 0, 1}, {0x3F, 1, 1}, {0xBF, 1, 1}, {0x30, 1, kUnchanged},
        {0xB0, 1, kUnchanged}, {0x00, 0, kUnchanged}, {0x31, 0, kUnchanged},
        {0x13F, 1, 1},  // only the low byte is the code
    };
    for (const Case& c : cases) {
        BluetoothInfo info;
        info.flag1 = kUnchanged;
        info.flag2 = kUnchanged;
        SetBluetoothFlags(info, c.code);
        EXPECT_EQ(info.flag1, c.flag1) << std::hex << c.code;
        EXPECT_EQ(info.flag2, c.flag2) << std::hex << c.code;
    }
}

TEST(FormatBounded, AnswersTheCharactersTheBufferHolds) {
    char buffer[8];
    // The result counts characters without the NUL, so "USB001" gives 6.
    EXPECT_EQ(FormatBounded(buffer, sizeof buffer, "%s%03d", "USB", 1), 6);
    EXPECT_STREQ(buffer, "USB001");
    // Output that does not fit is cut; the NUL stays inside the buffer.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(FormatBounded(buffer, 5, "%08X", 0xDEADBEEFu), 4);
    EXPECT_STREQ(buffer, "DEAD");
    // With a size of 5 the text takes indexes 0 to 3 and the NUL index 4. Index 5 is therefore
    // outside the given size and must keep its filler.
    EXPECT_EQ(buffer[5], 'x');
    // A size of 1 has room for the NUL alone. With size 0 or a null buffer the answer is also 0.
    EXPECT_EQ(FormatBounded(buffer, 1, "%d", 12), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(FormatBounded(buffer, 0, "%d", 12), 0);
    EXPECT_EQ(FormatBounded(nullptr, 8, "%d", 12), 0);
}

}  // namespace
