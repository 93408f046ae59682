// A bad machine.ini is refused with one line naming the file, the line and the problem.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "machine/machine.h"
#include "machine/system.h"
#include "platform/test_machine.h"
#include "win/kernel32/text.h"

namespace {

// Turns machine.ini text into a machine and checks the result: a one-line error for bad text, or
// the settings read from good text. Each BadCase goes through description_error, and the message
// it returns must match in full, so the table fixes wording and line numbers alike. The remaining
// tests read settings back from a machine that was built, one from inline text and one from the
// example folder in the source tree.
struct BadCase {
    const char* text;
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a parameter with it, so a
// failing case is named by its expected message instead of the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.message; }

class BadDescription : public testing::TestWithParam<BadCase> {};

TEST_P(BadDescription, IsOneClearLine) {
    const std::string message = pt_test::description_error(GetParam().text);
    EXPECT_EQ(message, GetParam().message);
    // Guards the table itself: a case whose expected text spanned two lines could pass the
    // comparison above but would fail here.
    EXPECT_EQ(message.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDescription,
    testing::Values(
        BadCase{"[system]\nfamily = os2\n", "machine.ini:2: family: expected nt or 9x, not 'os2'"},
        BadCase{"[system]\n\ncode_page = 1251\n",
                "machine.ini:3: code_page: no code page '1251' (1252 or 932)"},
        BadCase{"[system]\nversion = 5\n", "machine.ini:2: version: expected major.minor, not '5'"},
        BadCase{"[system]\nscreen = big\n",
                "machine.ini:2: screen: expected width x height, such as 1024x768"},
        BadCase{"[system]\nlanguage = 0x10000\n",
                "machine.ini:2: language: expected a language id such as 0x0409"},
        BadCase{"[system]\nwow64 = maybe\n", "machine.ini:2: wow64: expected yes or no"},
        BadCase{"[system]\ncolour = red\n", "machine.ini:2: colour: unknown key of [system]"},
        BadCase{"[registry HKXX\\Software]\na = b\n",
                "machine.ini:1: [registry HKXX\\Software]: no registry root in 'HKXX\\Software' "
                "(HKLM or HKCU)"},
        BadCase{"[registry HKLM\\S]\nPort = dword:0x1FFFFFFFF\n",
                "machine.ini:2: Port: expected dword:<number up to 0xFFFFFFFF>"},
        BadCase{"[registry HKLM\\S]\nPort = dword:\n",
                "machine.ini:2: Port: expected dword:<number up to 0xFFFFFFFF>"},
        BadCase{"[registry HKLM\\S]\nA = 1\na = 2\n", "machine.ini:3: a: value given twice in this key"},
        BadCase{"[system]\nfamily nt\n", "machine.ini:2: expected 'key = value'"},
        BadCase{"[fault WriteFile]\ntarget = USB001\n", "machine.ini:1: [fault WriteFile]: 'error' is missing"},
        BadCase{"[fault KvoOpen]\nerror = 0x1FFFFFFFF\n",
                "machine.ini:2: error: expected a number up to 4294967295"},
        BadCase{"[fault short writes]\nbytes = 3\nerror = 5\n",
                "machine.ini:3: error: unknown key of [fault]"},
        BadCase{"[fault device id]\nanswer = empty\nskip = -1\n",
                "machine.ini:3: skip: expected a number up to 4294967295"},
        BadCase{"[system]\n[Printr Office]\nport = USB001\n",
                "machine.ini:2: [Printr Office]: unknown section"},
        BadCase{"[Monitor M]\ndriver = m.dll\n[Port P1]\nmonitor = M\n"
                "[Printer Office]\nport = P1\ndriver = D\nmodle = inkjet-pcl\n",
                "machine.ini:8: modle: unknown key of a printer without a model"},
        BadCase{"[Monitor M]\ndriver = m.dll\n[Port P1]\nmonitor = M\nhost adress = 10.0.0.7\n",
                "machine.ini:5: host adress: unknown key of a port"},
        BadCase{"[USB Interface 1]\nbase name = USB\nport = 1\n",
                "machine.ini:3: port: unknown key of a USB interface"}));

TEST(MachineDescription, SystemSettingsAreRead) {
    pt_test::TestMachine m(
        "[system]\nfamily = 9x\nversion = 4.10\nbuild = 2222\ncode_page = 932\n"
        "language = 0x0411\nui_language = 1033\nscreen = 800 x 600\n");
    auto& system = machine::current().part<machine::System>();
    EXPECT_FALSE(system.version().nt);
    EXPECT_EQ(system.version().major, 4u);
    // The version is split at the dot into two whole numbers, so 4.10 has minor 10, not 1 as a
    // decimal fraction would suggest.
    EXPECT_EQ(system.version().minor, 10u);
    EXPECT_EQ(system.version().build, 2222u);
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(system.user_language(), 0x0411);
    // The text gives 1033 in decimal, which is 0x0409, so both notations are accepted for language
    // ids.
    EXPECT_EQ(system.ui_language(), 0x0409);
    EXPECT_EQ(system.screen_width(), 800);
    EXPECT_EQ(system.screen_height(), 600);
}

}  // namespace

namespace {

TEST(MachineDescription, BundledExampleMachineReads) {
    auto m = machine::Machine::from_folder(std::string(PT_SOURCE_TREE) + "/examples/machine");
    EXPECT_EQ(m->part<machine::System>().code_page().number(), 1252u);
}

}  // namespace
