// The printers, ports, monitors and USB printer interfaces of a machine folder's machine.ini,
// and one clear line for each entry that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "machine/machine.h"
#include "machine/print_queues.h"
#include "machine/printers.h"

namespace {

// A machine folder of its own with the given machine.ini, read as the host reads one.
std::unique_ptr<machine::Machine> machine_from(const std::string& text) {
    // The name of a parameterised test contains a slash, as in
    // "NamesTheLineAndProblem/PortWithoutMonitor", so the path can be two levels deep. That is why
    // the whole chain of directories is created.
    const auto folder = std::filesystem::path(testing::TempDir()) /
                        testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the folder is read. Opening it also empties a file left by an earlier run.
    std::ofstream(folder / "machine.ini") << text;
    return machine::Machine::from_folder(folder.string());
}

// Holds one printer on two ports, one USB interface with values and one with none, so that both
// given and default values can be checked.
constexpr const char* kMachine = R"([Monitor USB Monitor]
driver = usbmon.dll
[Port USB001]
monitor = USB Monitor
description = Virtual printer port for USB
[Port USB002]
monitor = USB Monitor
[Printer Kestrel 5400]
port = USB001, USB002
driver = Kestrel 5400 Series
jobs = held
administer = no
[PrinterData Kestrel 5400]
CTR:00249 = CTR:249 03876501;
[USB Interface unplugged]
port number = 2
present = no
[USB Interface bare]
)";

TEST(SpoolerDescription, ReadsPrintersPortsAndInterfaces) {
    auto m = machine_from(kMachine);
    auto& printers = m->part<machine::Printers>();
    // The lookup ignores case; the file writes the name as "Kestrel 5400".
    const auto printer = printers.printer("KESTREL 5400");
    ASSERT_TRUE(printer);
    // The port list is kept as it was written, yet printer_on_port below finds the printer by a
    // single entry of it, again ignoring case.
    EXPECT_EQ(printer->port, "USB001, USB002");
    EXPECT_TRUE(printer->hold_jobs);
    EXPECT_FALSE(printer->administer);
    EXPECT_EQ(printers.printer_on_port("usb002"), "Kestrel 5400");
    EXPECT_EQ(printers.port("USB001")->description, "Virtual printer port for USB");

    const auto usb = printers.usb_interfaces();
    ASSERT_EQ(usb.size(), 2u);
    // The port name is built from the number, padded to three digits: 2 gives USB002.
    EXPECT_EQ(usb[0].port_name(), "USB002");
    EXPECT_FALSE(usb[0].present);
    // An interface without its registry values is the port USB000.
    EXPECT_FALSE(usb[1].base_name);
    EXPECT_EQ(usb[1].port_name(), "USB000");
    EXPECT_NE(usb[0].device_path, usb[1].device_path);

    const auto value = m->part<machine::PrintQueues>().printer_data("Kestrel 5400", "ctr:00249");
    ASSERT_TRUE(value);
    const std::string text = "CTR:249 03876501;";
    // The stored data is the text and a terminating zero: 17 characters make 18 bytes. The value's
    // name is found regardless of case.
    machine::Bytes expected(text.begin(), text.end());
    expected.push_back(0);
    EXPECT_EQ(value->data, expected);
}

struct BadCase {
    const char* name;
    const char* text;
    const char* problem;  // what follows "machine.ini:"
};

class SpoolerDescriptionBad : public testing::TestWithParam<BadCase> {};

// Reading the folder must throw, so the machine it would return is dropped. FAIL is reached only
// when a bad description was accepted.
TEST_P(SpoolerDescriptionBad, NamesTheLineAndProblem) {
    try {
        machine_from(GetParam().text);
        FAIL() << "accepted";
    } catch (const machine::DescriptionError& e) {
        const std::string what = e.what();
        const auto at = what.find("machine.ini:");
        ASSERT_NE(at, std::string::npos) << what;
        // The 12 is the length of "machine.ini:". Cutting there drops the folder's path, which
        // differs between computers, and leaves the line number and the message.
        EXPECT_EQ(what.substr(at + 12), GetParam().problem);
    }
}

// A bad value is reported at its own line, while a missing key or an unknown printer is reported
// at the section's header. In PrinterWithoutDriver, [Printer P] is the fifth line, hence the 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpoolerDescriptionBad,
    testing::Values(
        BadCase{"PortWithoutMonitor", "[Port LPT1:]\nmonitor = Local Port\n",
                "2: monitor: no [Monitor Local Port]"},
        BadCase{"PrinterOnUnknownPort",
                "[Monitor M]\ndriver = m.dll\n[Printer P]\nport = USB009\ndriver = D\n",
                "4: port: no [Port USB009]"},
        BadCase{"PrinterWithoutDriver",
                "[Monitor M]\ndriver = m.dll\n[Port A]\nmonitor = M\n[Printer P]\nport = A\n",
                "5: [Printer P]: 'driver' is missing"},
        BadCase{"BadJobsChoice",
                "[Monitor M]\ndriver = m.dll\n[Port A]\nmonitor = M\n[Printer P]\nport = A\n"
                "driver = D\njobs = later\n",
                "8: jobs: expected one of 'at once', 'held', not 'later'"},
        BadCase{"PortNumberTooLarge", "[USB Interface 1]\nport number = 1000\n",
                "2: port number: expected a number from 0 to 999, not '1000'"},
        BadCase{"PresentNotAFlag", "[USB Interface 1]\npresent = maybe\n",
                "2: present: expected yes or no, not 'maybe'"},
        BadCase{"DataForUnknownPrinter", "[PrinterData Nobody]\nx = 1\n",
                "1: [PrinterData Nobody]: no [Printer Nobody]"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
