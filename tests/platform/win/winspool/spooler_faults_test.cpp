// Fault switches on the spooler's calls: the call fails with the error asked for, only for its
// target and only as often as asked, and a short write takes only what it says.
#include <gtest/gtest.h>

#include "machine/call_log.h"
#include "machine/faults.h"
#include "platform/test_printer.h"
#include "win/error.h"
#include "win/winspool/spooler.h"

namespace {

using testing_printer::bytes_of;

// Runs a whole raw job on "Office" (or `printer`); false at the first call that fails.
bool send_job(const char* printer = "Office", const std::string& text = "abc") {
    // When opening fails there is no handle to close, so the function leaves before the rest.
    HANDLE h = nullptr;
    if (!OpenPrinterA(printer, &h, nullptr)) return false;
    DOC_INFO_1A info{const_cast<LPSTR>("Doc"), nullptr, const_cast<LPSTR>("RAW")};
    DWORD written = 0;
    // The chain stops at the first call that fails, so no later call can replace its error. A
    // short write also counts as failure, although WritePrinter itself succeeded.
    const bool ok = StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&info)) != 0 &&
                    StartPagePrinter(h) &&
                    WritePrinter(h, const_cast<char*>(text.data()),
                                 static_cast<DWORD>(text.size()), &written) &&
                    written == text.size() && EndPagePrinter(h) && EndDocPrinter(h);
    // Runs after a failure too, which also ends a document still open.
    // CallFailsWithTheErrorForItsTargetOnly reads the last error after this, so a successful close
    // must leave it as it was.
    ClosePrinter(h);
    return ok;
}

struct FaultCase {
    const char* call;
    DWORD error;
};

class SpoolerFaults : public testing::TestWithParam<FaultCase> {
protected:
    testing_printer::TwoPrinters machine_;
    // Must stay below machine_: members are set up in the order of declaration, and current() has
    // to find the machine that machine_ sets up.
    machine::Faults& faults = machine::current().part<machine::Faults>();
};

TEST_P(SpoolerFaults, CallFailsWithTheErrorForItsTargetOnly) {
    // The switch names a call, a target and an error. The job to "Lab" at the end makes the same
    // calls and must get through.
    faults.fail({GetParam().call, "Office", GetParam().error});
    EXPECT_FALSE(send_job("Office"));
    EXPECT_EQ(GetLastError(), GetParam().error);
    const auto calls = machine::current().part<machine::CallLog>().calls_to(GetParam().call);
    // An assertion, because back() on an empty list is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_FALSE(calls.back().ok);
    EXPECT_EQ(calls.back().error, GetParam().error);
    EXPECT_TRUE(send_job("Lab"));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SpoolerFaults,
    testing::Values(FaultCase{"OpenPrinterA", ERROR_ACCESS_DENIED},
                    FaultCase{"StartDocPrinterA", ERROR_PRINTQ_FULL},
                    FaultCase{"StartPagePrinter", ERROR_NOT_ENOUGH_MEMORY},
                    FaultCase{"WritePrinter", ERROR_WRITE_FAULT},
                    FaultCase{"EndPagePrinter", ERROR_INVALID_PRINTER_STATE},
                    FaultCase{"EndDocPrinter", ERROR_PRINT_CANCELLED}),
    [](const auto& case_info) { return std::string(case_info.param.call); });

TEST(SpoolerFaultCounts, StrikesAfterSkipForTimesCalls) {
    testing_printer::TwoPrinters machine;
    // The port's name matches too: a switch on USB001 hits the printer on it.
    machine::current().part<machine::Faults>().fail({"OpenPrinterA", "usb001", ERROR_BUSY, 1, 2});
    // The switch skips 1 call and then strikes 2, and each job opens the printer once. So the
    // first job passes, the second and third fail, and the fourth passes again.
    const bool expected[] = {true, false, false, true};
    for (bool ok : expected) EXPECT_EQ(send_job(), ok);
}

TEST(SpoolerFaultCounts, ShortWriteSaysHowMuchWentAndOnlyThatArrives) {
    testing_printer::TwoPrinters machine;
    machine::current().part<machine::Faults>().limit_writes("Office", 2);
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA("Office", &h, nullptr));
    DOC_INFO_1A info{const_cast<LPSTR>("Doc"), nullptr, const_cast<LPSTR>("RAW")};
    ASSERT_NE(StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&info)), 0u);
    // Starts at a value the call can't answer, so the 2 below must have been written by
    // WritePrinter.
    DWORD written = 99;
    char text[] = "abcdef";
    // A short write still returns TRUE; only the count shows that 2 of the 6 bytes were taken. A
    // caller that ignores it loses the rest.
    EXPECT_TRUE(WritePrinter(h, text, 6, &written));
    EXPECT_EQ(written, 2u);
    ASSERT_TRUE(EndDocPrinter(h));
    ClosePrinter(h);
    ASSERT_EQ(machine.office->jobs.size(), 1u);
    EXPECT_EQ(machine.office->jobs[0].data, bytes_of("ab"));
}

TEST(SpoolerFaultCounts, DataChannelCallCanFail) {
    testing_printer::TwoPrinters machine;
    // For a data channel the target is the port's name. The switch names only XcvDataW, so opening
    // the channel still works.
    machine::current().part<machine::Faults>().fail({"XcvDataW", "IP_10.0.0.7", ERROR_BUSY});
    HANDLE channel = nullptr;
    ASSERT_TRUE(OpenPrinterA(",XcvPort IP_10.0.0.7", &channel, nullptr));
    BYTE out[98] = {};
    DWORD needed = 0;
    DWORD status = 0;
    // Here the call itself fails and the error is in GetLastError, not in the status that a
    // monitor's own answer would use.
    EXPECT_FALSE(XcvDataW(channel, u"HostAddress", nullptr, 0, out, sizeof out, &needed, &status));
    EXPECT_EQ(GetLastError(), ERROR_BUSY);
    ClosePrinter(channel);
}

}  // namespace
