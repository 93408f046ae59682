// The stored answers of the usage software: the names a path may be built from, and the answer a
// "50.ini" gives, for well-formed, malformed, oversized and hostile files.
#include "tools/stored_answers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/test_machine.h"

namespace {

// The limits are checked from both sides: 64 letters pass and 65 do not, one dot inside a name
// passes and two in a row do not. Blanks, dashes and underscores are accepted, while separators, a
// drive colon, a wildcard, a tab, a byte above 127, the empty name and the two dot names are
// refused.
TEST(UsagePathNames, OnlyPlainNamesOfAtMost64Characters) {
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {"Kestrel 5400 Series", true},
        {"SN00000001", true},
        {"x.y_z-1", true},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"a..b", false},
        {"..\\x", false},
        {"a\\b", false},
        {"a/b", false},
        {"C:x", false},
        {"\\\\server", false},
        {"a*", false},
        {"tab\tname", false},
        {"caf\xE9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsUsagePathName(c.name), c.accepted) << c.name;
}

// One file text and the answer it must give. std::nullopt means the reader gives no answer at all,
// which differs from "1.0", the answer for an empty file.
struct ReaderCase {
    const char* what;
    std::string text;
    std::optional<std::string> answer;
};

// Builds `count` records that all carry the header [0], without the closing [3], so a caller can
// add up an answer of an exact length. Five values of nine digits and one of six give 3 + 5 * 10 +
// 7 + 4 = 64 characters, counting "1.0" in front and ".0.0" from [3]; one more digit gives 65.
std::string records_of_zero(int count, const std::string& value) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "[0]\nAnswer(" + value + ")\n\n";
    return text;
}

// How an expected answer adds up: it begins with "1.0", record 0 adds its value, record 1 adds its
// value and a 0, record 2 adds a 0 and its value, and a header of 3 or more adds "0.0" and ends
// the reading. So values 2 in record 0 and 4 in record 2 give 1.0, 2, 0.4, 0.0, which is
// "1.0.2.0.4.0.0". A file that ends before such a header lacks the last "0.0".
const ReaderCase kReaderCases[] = {
    {"place of use", "[0]\nAnswer(1)\n\n[1]\nAnswer(3)\n\n[3]\n", "1.0.1.3.0.0.0"},
    {"office size", "[0]\nAnswer(2)\n\n[2]\nAnswer(4)\n\n[3]\n", "1.0.2.0.4.0.0"},
    {"lines before the first header are skipped, CR LF lines read as lines",
     "; usage data\r\nVersion=3\r\n[0]\r\nAnswer(1)\r\n\r\n[1]\r\nAnswer(3)\r\n\r\n[3]\r\n",
     "1.0.1.3.0.0.0"},
    {"headers with blanks and tabs before them",
     "  \t[0] Question\nQ (2)\nx\n\t [2]\nQ (4)\nx\n[3]\n", "1.0.2.0.4.0.0"},
    {"a value line without a second part gives the header's number", "[0]\nnothing\n\n[3]\n",
     "1.0.0.0.0"},
    {"no header at all", "Version=3\nnothing here\n", "1.0"},
    {"an empty file", "", "1.0"},
    {"the file ends after two records", "[0]\nAnswer(1)\n\n[1]\nAnswer(3)\n", "1.0.1.3.0"},
    {"the file ends after a header", "[0]\nAnswer(1)\n\n[1]", "1.0.1"},
    {"a negative record adds an empty part", "[-1]\nAnswer(junk value)\n\n[3]\n", "1.0..0.0"},
    {"a header without digits is record 0", "[x]\nAnswer(6)\n\n[4]\n", "1.0.6.0.0"},
    {"a huge record number ends the records", "[99999999999999999999]\nAnswer(1)\n", "1.0.0.0"},
    {"a header of delimiters only ends the records", "[0]\nAnswer(1)\n\n[ ]\nAnswer(3)\n\n[3]\n",
     "1.0.1"},
    {"nine digits are a value", "[0]\nAnswer(123456789)\n\n[3]\n", "1.0.123456789.0.0"},
    {"ten digits are not", "[0]\nAnswer(1234567890)\n\n[3]\n", std::nullopt},
    {"a value that is no number", "[1]\nAnswer(yes)\n\n[3]\n", std::nullopt},
    {"a value with a sign", "[2]\nAnswer(-4)\n\n[3]\n", std::nullopt},
    {"a value that would carry other text to the printer",
     "[0]\nAnswer(1;0.0.0.0.0.0.0.0)\n\n[3]\n", std::nullopt},
    {"an answer of 64 characters",
     records_of_zero(5, "123456789") + records_of_zero(1, "123456") + "[3]\n",
     "1.0.123456789.123456789.123456789.123456789.123456789.123456.0.0"},
    {"an answer of 65 characters",
     records_of_zero(5, "123456789") + records_of_zero(1, "1234567") + "[3]\n", std::nullopt},
    {"records without end", records_of_zero(1000, "1"), std::nullopt},
    {"a file of more than 64 KiB", std::string(64 * 1024, ' ') + "\n[0]\nAnswer(1)\n\n[3]\n",
     std::nullopt},
};

// GoogleTest finds this through the argument's namespace and prints the row's label instead of the
// bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.what; }

class StoredAnswersReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(StoredAnswersReader, GivesTheAnswerOfTheRecords) {
    const ReaderCase& c = GetParam();
    pt_test::TestMachine machine;
    // The machine's folder drive_c is what the reader sees as drive C:, so this is the file asked
    // for below.
    machine.write("drive_c/usage/50.ini", c.text);
    EXPECT_EQ(ReadUsageDataAnswers("C:\\usage\\50.ini"), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredAnswersReader, ::testing::ValuesIn(kReaderCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& test) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and wants each name once, so two labels must differ in more
                             // than their punctuation. The cast is needed because std::isalnum is
                             // undefined for negative char values.
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(StoredAnswersReaderFile, AMissingFileOrAFolderGivesNothing) {
    pt_test::TestMachine machine;
    // Writing a file below "50.ini" makes "50.ini" itself a folder, which is the second case
    // checked.
    machine.write("drive_c/usage/50.ini/inside", "");
    EXPECT_EQ(ReadUsageDataAnswers("C:\\usage\\missing.ini"), std::nullopt);
    EXPECT_EQ(ReadUsageDataAnswers("C:\\usage\\50.ini"), std::nullopt);
}

}  // namespace
