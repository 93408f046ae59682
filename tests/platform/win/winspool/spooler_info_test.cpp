// The spooler's information calls: the two-call size protocol of each, and what they answer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "machine/modules.h"
#include "machine/print_queues.h"
#include "platform/test_printer.h"
#include "win/error.h"
#include "win/kernel32/module.h"
#include "win/winspool/spooler.h"

namespace {

// One information call with its buffer and size; the count it answers is checked separately.
using InfoCall = std::function<BOOL(HANDLE printer, LPBYTE buffer, DWORD size, LPDWORD needed)>;

// Reduces each call to the same four arguments, so one test can run the size protocol over all of
// them.
struct SizeCase {
    const char* name;
    InfoCall call;
};

// The count must come by reference. It is filled by the call that forms the other argument, and
// the order in which arguments are evaluated is not fixed, so a copy could be taken while it is
// still 0. The count must be nonzero exactly when the call succeeds.
BOOL enum_with_count(BOOL ok, const DWORD& count) {
    EXPECT_EQ(count != 0, ok != FALSE);
    return ok;
}

// The printer, driver and job calls use the open handle, while those listing printers, ports and
// monitors ignore it. Each Enum call also has a count to fill, which is checked in its wrapper.
const SizeCase kSizeCases[] = {
    {"GetPrinter2", [](HANDLE h, LPBYTE b, DWORD s, LPDWORD n) { return GetPrinterA(h, 2, b, s, n); }},
    {"GetPrinter5", [](HANDLE h, LPBYTE b, DWORD s, LPDWORD n) { return GetPrinterA(h, 5, b, s, n); }},
    {"GetPrinterDriver1",
     [](HANDLE h, LPBYTE b, DWORD s, LPDWORD n) {
         return GetPrinterDriverA(h, nullptr, 1, b, s, n);
     }},
    {"EnumPrinters5",
     [](HANDLE, LPBYTE b, DWORD s, LPDWORD n) {
         DWORD count = 0;
         return enum_with_count(EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS,
                                              nullptr, 5, b, s, n, &count),
                                count);
     }},
    {"EnumPorts2",
     [](HANDLE, LPBYTE b, DWORD s, LPDWORD n) {
         DWORD count = 0;
         return enum_with_count(EnumPortsA(nullptr, 2, b, s, n, &count), count);
     }},
    {"EnumMonitors1",
     [](HANDLE, LPBYTE b, DWORD s, LPDWORD n) {
         DWORD count = 0;
         return enum_with_count(EnumMonitorsA(nullptr, 1, b, s, n, &count), count);
     }},
    {"EnumMonitors2",
     [](HANDLE, LPBYTE b, DWORD s, LPDWORD n) {
         DWORD count = 0;
         return enum_with_count(EnumMonitorsA(nullptr, 2, b, s, n, &count), count);
     }},
    {"EnumJobs2",
     [](HANDLE h, LPBYTE b, DWORD s, LPDWORD n) {
         DWORD count = 0;
         // Asks for up to 5 jobs beginning with the first, at level 2.
         return enum_with_count(EnumJobsA(h, 0, 5, 2, b, s, n, &count), count);
     }},
};

class SpoolerSizes : public testing::TestWithParam<SizeCase> {
protected:
    testing_printer::TwoPrinters machine_;
};

// Makes each call three times: without a buffer, with one a byte too small, and with one of
// exactly the size asked for. The last must succeed, so the size reported has to cover the texts
// as well as the records.
TEST_P(SpoolerSizes, NoBufferOrShortOneGivesTheSizeNeeded) {
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA("Office", &h, nullptr));
    // Gives the job list something to report. With an empty queue there would be no record to ask
    // a size for, and the checks on EnumJobs2 rely on one.
    machine::current().part<machine::PrintQueues>().add_foreign_job("Office", "Letter");
    const InfoCall& call = GetParam().call;

    DWORD needed = 0;
    EXPECT_FALSE(call(h, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    ASSERT_GT(needed, 0u);

    // The block is filled with a marker so that texts read past the answer would show it.
    std::vector<std::uint64_t> block(needed / 8 + 2, 0x5A5A5A5A5A5A5A5Aull);
    // The 64-bit elements keep the records aligned for the pointers in them. The extra elements
    // leave marked space behind the answer: for 20 bytes needed, 4 elements give 32, so 12 bytes
    // lie beyond it.
    auto* buffer = reinterpret_cast<LPBYTE>(block.data());
    DWORD again = 0;
    // The size goes into its own variable, so it can be compared with the first answer.
    EXPECT_FALSE(call(h, buffer, needed - 1, &again));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(again, needed);

    ASSERT_TRUE(call(h, buffer, needed, &again));
    // Every text the records point to lies inside the answered block.
    const auto* first = buffer;
    const auto* last = buffer + needed;
    // Looks at the block word by word without knowing any record's layout. A word whose value is
    // an address inside the block is taken for a pointer to text.
    const auto* words = reinterpret_cast<const std::uintptr_t*>(buffer);
    for (std::size_t i = 0; i < needed / sizeof(std::uintptr_t); ++i) {
        const auto* p = reinterpret_cast<const BYTE*>(words[i]);
        if (p >= first && p < last) {
            // A text must find its terminating zero before the end of the answer; the search stops
            // there and does not run into the marked space.
            EXPECT_NE(std::memchr(p, 0, static_cast<std::size_t>(last - p)), nullptr);
        }
    }
    ClosePrinter(h);
}

INSTANTIATE_TEST_SUITE_P(Calls, SpoolerSizes, testing::ValuesIn(kSizeCases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

class SpoolerInfo : public testing::Test {
protected:
    testing_printer::TwoPrinters machine_;

    // Runs the two-call protocol for the tests below. The texts lie inside the block and the
    // records point at them, so the caller must keep the returned vector as long as it reads a
    // record.
    template <class Call>
    static std::vector<std::uint64_t> answer(Call call, DWORD& count) {
        DWORD needed = 0;
        // Only asks for the size, so the failure this call reports is ignored.
        call(nullptr, 0, &needed, &count);
        // Rounds up to whole 8-byte elements: 20 bytes need 20 / 8 + 1 = 3 elements, or 24 bytes.
        std::vector<std::uint64_t> block(needed / 8 + 1);
        EXPECT_TRUE(call(reinterpret_cast<LPBYTE>(block.data()), needed, &needed, &count));
        return block;
    }
};

TEST_F(SpoolerInfo, PrintersWithTheirPorts) {
    DWORD count = 0;
    auto block = answer(
        [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD c) {
            return EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 5, b, s,
                                 n, c);
        },
        count);
    // Asserted before indexing, since a second record exists only if the count says so.
    ASSERT_EQ(count, 2u);
    const auto* info = reinterpret_cast<PRINTER_INFO_5A*>(block.data());
    EXPECT_STREQ(info[0].pPrinterName, "Office");
    EXPECT_STREQ(info[0].pPortName, "USB001");
    EXPECT_STREQ(info[1].pPrinterName, "Lab");
    EXPECT_STREQ(info[1].pPortName, "IP_10.0.0.7");
}

TEST_F(SpoolerInfo, PortsWithTheirMonitorsAndMonitorsWithTheirDrivers) {
    DWORD count = 0;
    auto ports = answer(
        [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD c) { return EnumPortsA(nullptr, 2, b, s, n, c); },
        count);
    ASSERT_EQ(count, 2u);
    const auto* port = reinterpret_cast<PORT_INFO_2A*>(ports.data());
    EXPECT_STREQ(port[1].pPortName, "IP_10.0.0.7");
    EXPECT_STREQ(port[1].pMonitorName, "Standard TCP/IP Port");

    auto monitors = answer(
        [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD c) {
            return EnumMonitorsA(nullptr, 2, b, s, n, c);
        },
        count);
    ASSERT_EQ(count, 2u);
    const auto* monitor = reinterpret_cast<MONITOR_INFO_2A*>(monitors.data());
    EXPECT_STREQ(monitor[0].pName, "USB Monitor");
    EXPECT_STREQ(monitor[0].pDLLName, "usbmon.dll");
    EXPECT_STREQ(monitor[1].pDLLName, "tcpmon.dll");
}

TEST_F(SpoolerInfo, PrinterLevelsAndDriver) {
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA("Lab", &h, nullptr));
    DWORD count = 0;
    // GetPrinterA has no count, so the lambda takes the fourth argument only to fit answer(), and
    // count stays 0.
    auto five = answer(
        [&](LPBYTE b, DWORD s, LPDWORD n, LPDWORD) { return GetPrinterA(h, 5, b, s, n); }, count);
    EXPECT_STREQ(reinterpret_cast<PRINTER_INFO_5A*>(five.data())->pPortName, "IP_10.0.0.7");
    auto two = answer(
        [&](LPBYTE b, DWORD s, LPDWORD n, LPDWORD) { return GetPrinterA(h, 2, b, s, n); }, count);
    const auto* info = reinterpret_cast<PRINTER_INFO_2A*>(two.data());
    EXPECT_STREQ(info->pDriverName, "Kestrel 7700 Series");
    EXPECT_EQ(info->cJobs, 0u);
    // Asserted because the next line reads through the pointer.
    ASSERT_NE(info->pDevMode, nullptr);
    EXPECT_EQ(info->pDevMode->dmPrintQuality, 300);
    auto driver = answer(
        [&](LPBYTE b, DWORD s, LPDWORD n, LPDWORD) {
            return GetPrinterDriverA(h, nullptr, 1, b, s, n);
        },
        count);
    EXPECT_STREQ(reinterpret_cast<DRIVER_INFO_1A*>(driver.data())->pName, "Kestrel 7700 Series");
    DWORD needed = 0;
    // A level that is not supported is refused with its own error. A caller must not take this for
    // the usual size request and go on to allocate a buffer.
    EXPECT_FALSE(GetPrinterA(h, 3, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    ClosePrinter(h);
}

// The prefix ",XcvPort " before a port's name opens a channel to that port's monitor in place of a
// printer queue. The handle comes from OpenPrinterA and is closed with ClosePrinter like any
// other.
TEST_F(SpoolerInfo, NetworkPortAnswersItsHostAddressOnTheDataChannel) {
    HANDLE channel = nullptr;
    ASSERT_TRUE(OpenPrinterA(",XcvPort IP_10.0.0.7", &channel, nullptr));
    BYTE out[98] = {};
    DWORD needed = 0;
    DWORD status = 99;
    // There are two results to check: the return value says that the question reached the monitor,
    // and status says how the monitor answered it.
    ASSERT_TRUE(XcvDataW(channel, u"HostAddress", nullptr, 0, out, sizeof out, &needed, &status));
    EXPECT_EQ(status, ERROR_SUCCESS);
    // The size is in bytes and includes the terminating null: 8 characters and the null at 2 bytes
    // each make 18.
    EXPECT_EQ(needed, sizeof(u"10.0.0.7"));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out)), u"10.0.0.7");

    // Four bytes are too few, yet the call still returns TRUE. The shortage shows only in status,
    // and needed again gives the full 18.
    ASSERT_TRUE(XcvDataW(channel, u"HostAddress", nullptr, 0, out, 4, &needed, &status));
    EXPECT_EQ(status, ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(needed, sizeof(u"10.0.0.7"));
    ASSERT_TRUE(XcvDataW(channel, u"MonitorUI", nullptr, 0, out, sizeof out, &needed, &status));
    EXPECT_NE(status, ERROR_SUCCESS);
    // A data channel is not a queue.
    EXPECT_FALSE(GetPrinterA(channel, 5, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    ClosePrinter(channel);

    // The variable is used again, which is fine only because the first channel was closed just
    // before.
    ASSERT_TRUE(OpenPrinterA(",XcvPort USB001", &channel, nullptr));
    ASSERT_TRUE(XcvDataW(channel, u"HostAddress", nullptr, 0, out, sizeof out, &needed, &status));
    EXPECT_NE(status, ERROR_SUCCESS);  // a local port's monitor knows no host
    ClosePrinter(channel);

    // A channel to a port that doesn't exist is refused on opening, not at the first question.
    EXPECT_FALSE(OpenPrinterA(",XcvPort LPT9:", &channel, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

}  // namespace

namespace {

// The comparisons are between pointers, so each lookup must give the very object that the fixture
// holds. Port and queue names are found regardless of case.
TEST(PrinterLookups, StandInsFindThePrinterByQueuePortOrHost) {
    testing_printer::TwoPrinters machine;
    EXPECT_EQ(machine::find_printer_at_host("10.0.0.7"), machine.lab);
    EXPECT_EQ(machine::find_printer_on_port("usb001"), machine.office);
    EXPECT_EQ(machine::find_printer_of_queue("LAB"), machine.lab);
    EXPECT_EQ(machine::find_printer_at_host("10.0.0.8"), nullptr);
    EXPECT_EQ(machine::find_printer_at_host(""), nullptr);
    // Once marked absent, the printer can no longer be found at its host, though its address has
    // not changed.
    machine::current().part<machine::Printers>().set_absent("Lab", true);
    EXPECT_EQ(machine::find_printer_at_host("10.0.0.7"), nullptr);
}

}  // namespace

namespace {

using XcvDataEntry = BOOL (*)(HANDLE, LPCWSTR, PBYTE, DWORD, PBYTE, DWORD, LPDWORD, LPDWORD);

TEST(SpoolerModule, DataChannelEntryIsFoundInWinspoolUnlessTheMachineHidesIt) {
    testing_printer::TwoPrinters machine;
    HMODULE winspool = GetModuleHandleA("winspool.drv");
    ASSERT_NE(winspool, nullptr);
    // GetProcAddress returns a generic function pointer, so the cast has to name the exact
    // signature; a mismatch would not be noticed by the compiler.
    auto entry = reinterpret_cast<XcvDataEntry>(GetProcAddress(winspool, "XcvDataW"));
    ASSERT_EQ(entry, &XcvDataW);
    HANDLE channel = nullptr;
    ASSERT_TRUE(OpenPrinterA(",XcvPort IP_10.0.0.7", &channel, nullptr));
    BYTE out[98] = {};
    DWORD needed = 0;
    // Starts nonzero, so a status of ERROR_SUCCESS must have been written by the call.
    DWORD status = 1;
    EXPECT_TRUE(entry(channel, u"HostAddress", nullptr, 0, out, sizeof out, &needed, &status));
    EXPECT_EQ(status, ERROR_SUCCESS);
    ClosePrinter(channel);

    // Hides the name from lookup only. A program that finds the entry this way has to cope with
    // null. The module's name matches in either case.
    machine::current().part<machine::Modules>().hide_system_entry("WINSPOOL.DRV", "XcvDataW");
    EXPECT_EQ(GetProcAddress(GetModuleHandleA("WINSPOOL.DRV"), "XcvDataW"), nullptr);
}

}  // namespace
