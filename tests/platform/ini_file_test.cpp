// Description files: lookups without regard to case, and one clear line for every bad input.
#include <gtest/gtest.h>

#include "machine/ini_file.h"

namespace {

using machine::DescriptionError;
using machine::IniFile;

// Feeds description text to IniFile::parse and checks both outcomes: sections and entries that can
// be looked up in any case, or a DescriptionError whose message must match exactly. The name
// passed to parse opens that message, followed by the line number and the problem.
TEST(IniFile, SectionsAndKeysIgnoreCase) {
    const auto ini = IniFile::parse("; comment\n[Printer Office]\nPort = USB001\r\nport=dup\n",
                                    "machine.ini");
    const auto* s = ini.section("printer office");
    ASSERT_NE(s, nullptr);
    // Port occurs twice in the section, first as USB001 and then as dup. The lookup gives the
    // first value, without the carriage return that ended its line.
    EXPECT_EQ(s->get("PORT"), "USB001");
    EXPECT_FALSE(s->get("driver"));
    EXPECT_EQ(ini.sections_with_prefix("PRINTER ").size(), 1u);
}

struct BadCase {
    const char* text;
    const char* message;
};

class IniFileBad : public testing::TestWithParam<BadCase> {};

TEST_P(IniFileBad, NamesFileLineAndProblem) {
    try {
        IniFile::parse(GetParam().text, "m/machine.ini");
        FAIL() << "accepted";
    } catch (const DescriptionError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileBad,
    testing::Values(BadCase{"[a\n", "m/machine.ini:1: section header without ']'"},
                    BadCase{"key=1\n", "m/machine.ini:1: entry before the first section"},
                    BadCase{"[a]\n\njunk\n", "m/machine.ini:3: expected 'key = value'"},
                    BadCase{"[a]\n= 3\n", "m/machine.ini:2: entry without a key"},
                    BadCase{"[ ]\n", "m/machine.ini:1: empty section name"}));

TEST(IniFile, MissingFileIsOneError) {
    EXPECT_THROW(IniFile::load("/nonexistent/machine.ini"), DescriptionError);
}

}  // namespace
