// Printer devices through CreateFileA: a parallel port by name and a USB printer interface by its
// path reach the printer byte for byte, with Windows' sharing rules, and refuse as the machine
// says (unplugged, switched off, a fault switch).
#include <gtest/gtest.h>

#include "machine/call_log.h"
#include "machine/device_sharing.h"
#include "machine/faults.h"
#include "platform/test_printer.h"
#include "win/error.h"
#include "win/kernel32/file.h"

namespace {

using testing_printer::bytes_of;

// Adds a third printer on a parallel port to the two of TwoPrinters, so one test can reach both
// kinds of device and see that bytes for one do not arrive at the other.
class DeviceIo : public testing::Test {
protected:
    // This member has to stay first: printers below asks for the current machine while the fixture
    // is being built.
    testing_printer::TwoPrinters machine_;
    std::shared_ptr<testing_printer::TestPrinter> parallel =
        std::make_shared<testing_printer::TestPrinter>();
    // A reference into the machine, not a copy, so ports and printers added later are seen by the
    // opens that follow.
    machine::Printers& printers = machine::current().part<machine::Printers>();

    DeviceIo() {
        // The steps follow the names: the port refers to this monitor, and the queue refers to the
        // port.
        printers.add_monitor({"Local Port", "localspl.dll"});
        printers.add_port({"LPT1:", "Local Port", "Printer Port", ""});
        machine::PrinterDescription queue;
        queue.name = "Parallel";
        queue.port = "LPT1:";
        queue.driver = "Kestrel 3300 Series";
        // The machine gets the same shared printer that the fixture keeps, which lets the tests
        // read what arrived in parallel->received.
        printers.add_printer(queue, parallel);
    }

    std::string usb_path() const { return printers.usb_interfaces().at(0).device_path; }

    // The defaults ask for reading and writing with share mode 0, an exclusive open. Tests that
    // need a second open at the same time must pass a share mode.
    static HANDLE open(const std::string& name, DWORD access = GENERIC_READ | GENERIC_WRITE,
                       DWORD share = 0) {
        return CreateFileA(name.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
    }
};

TEST_F(DeviceIo, ParallelPortReachesThePrinterByteForByte) {
    // A colon, small letters and the device prefix are all optional spellings of the same port.
    for (const char* name : {"LPT1:", "lpt1", "\\\\.\\LPT1"}) {
        HANDLE h = open(name);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << name << " " << GetLastError();
        // The length of 16 takes in the final NUL, which shows that the write goes by its count
        // and does not stop at a zero byte.
        const std::string bytes("\x1b%-12345X@PJL\r\n\0", 16);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        EXPECT_EQ(written, bytes.size());
        ASSERT_FALSE(parallel->received.empty());
        // The printer's record grows with each round of the loop, so the newest entry is the one
        // to compare.
        EXPECT_EQ(parallel->received.back(), bytes_of(bytes));
        // The handle must be closed within the round, because its share mode of 0 would make the
        // next spelling fail with a sharing violation.
        ASSERT_TRUE(CloseHandle(h));
    }
    EXPECT_TRUE(machine_.office->received.empty());
}

TEST_F(DeviceIo, UsbInterfaceReadsWhatThePrinterHas) {
    machine_.office->to_read = bytes_of("status");
    HANDLE h = open(usb_path());
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    char buffer[4] = {};
    DWORD read = 0;
    // The printer has 6 bytes and the buffer takes 4, so the first read gives "stat" and the
    // second succeeds with the 2 that are left.
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "stat");
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    // The count limits the string, since a short read need not clear what the first read left in
    // the buffer.
    EXPECT_EQ(std::string(buffer, read), "us");
    const auto reads = machine::current().part<machine::CallLog>().calls_to("ReadFile");
    ASSERT_EQ(reads.size(), 2u);
    // The log holds the bytes actually delivered, 2 here, and not the 4 asked for.
    EXPECT_EQ(reads[1].data, bytes_of("us"));
    EXPECT_EQ(reads[1].target, usb_path());
    CloseHandle(h);
}

TEST_F(DeviceIo, AccessOpenedForIsEnforced) {
    HANDLE h = open("LPT1:", GENERIC_READ);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // Opening for reading alone succeeds; the refusal comes at the write, before a byte reaches
    // the printer.
    EXPECT_FALSE(WriteFile(h, "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(parallel->received.empty());
    CloseHandle(h);
}

TEST_F(DeviceIo, DeviceThatIsNotThereDoesNotOpen) {
    machine::UsbInterfaceDescription stale;
    stale.base_name = "USB";
    stale.port_number = 1;
    stale.present = false;
    stale.device_path = "\\\\?\\usb#vid_0000&pid_0000#stale#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
    printers.add_usb_interface(stale);
    EXPECT_EQ(open(stale.device_path), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // An absent USB printer takes its device path with it, so the open finds no file. The parallel
    // port below keeps its name without a printer and answers ERROR_NOT_READY instead.
    printers.set_absent("Office", true);
    EXPECT_EQ(open(usb_path()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    printers.set_absent("Parallel", true);
    EXPECT_EQ(open("LPT1:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);

    // A port name is no device name (only LPTn and COMn open as devices), nor is a made-up path.
    EXPECT_EQ(open("USB001"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(open("\\\\?\\usb#nothing"), INVALID_HANDLE_VALUE);
}

TEST_F(DeviceIo, FaultSwitchesAndShortWrites) {
    auto& faults = machine::current().part<machine::Faults>();
    // The last two values let the fault strike the first call and then lapse, which is why the
    // same open succeeds right after. The target here is the printer's name; the faults below use
    // the port and the device path for the same printer.
    faults.fail({"CreateFileA", "Office", ERROR_ACCESS_DENIED, 0, 1});
    EXPECT_EQ(open(usb_path()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE h = open(usb_path());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    faults.fail({"WriteFile", "USB001", ERROR_WRITE_FAULT, 0, 1});
    // The preset 7 shows that a failed write sets the count to 0 and does not leave it as it was.
    DWORD written = 7;
    EXPECT_FALSE(WriteFile(h, "abc", 3, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
    EXPECT_EQ(written, 0u);
    faults.limit_writes(usb_path(), 2);
    // With a limit of 2 a write of 3 bytes still returns TRUE. Only the count of 2 tells the
    // caller that "c" has yet to be sent.
    EXPECT_TRUE(WriteFile(h, "abc", 3, &written, nullptr));
    EXPECT_EQ(written, 2u);
    // One entry in all: the write that failed left nothing behind.
    ASSERT_EQ(machine_.office->received.size(), 1u);
    EXPECT_EQ(machine_.office->received[0], bytes_of("ab"));
    CloseHandle(h);
}

// Two opens of one device, made while the first handle is still held, and whether the second is
// expected to succeed.
struct SharingCase {
    DWORD first_access, first_share, second_access, second_share;
    bool second_opens;
};

class DeviceSharingRules : public DeviceIo, public testing::WithParamInterface<SharingCase> {};

TEST_P(DeviceSharingRules, SecondOpenFollowsWindowsRules) {
    const auto& c = GetParam();
    HANDLE first = open(usb_path(), c.first_access, c.first_share);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = open(usb_path(), c.second_access, c.second_share);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.second_opens);
    if (second != INVALID_HANDLE_VALUE) {
        // The second handle is closed here so that closing the first brings the open count down to
        // 0 below.
        CloseHandle(second);
    } else {
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    // Once the first is closed the device is free again; another device never was taken.
    EXPECT_NE(open("LPT1:", c.second_access, c.second_share), INVALID_HANDLE_VALUE);
    CloseHandle(first);
    EXPECT_EQ(machine::current().part<machine::DeviceSharing>().open_count(usb_path()), 0u);
    // The same request as the second open, now on a free device. Its success shows that an earlier
    // refusal came from the first handle and not from the request itself.
    HANDLE again = open(usb_path(), c.second_access, c.second_share);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

// Short names keep a case on one line, in the order first access, first share, second access,
// second share, result.
constexpr DWORD R = GENERIC_READ;
constexpr DWORD W = GENERIC_WRITE;
constexpr DWORD SR = FILE_SHARE_READ;
constexpr DWORD SW = FILE_SHARE_WRITE;

// The check runs both ways: the second access must be allowed by the first share mode, and the
// first access by the second. With R, SR against W, SR | SW the first handle shares only reading,
// so the writer is refused; with R | W, SR | SW against R, SR the newcomer will not tolerate the
// writer already there.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceSharingRules,
    testing::Values(SharingCase{R | W, 0, R | W, 0, false},          // the direct port, twice
                    SharingCase{R | W, 0, R, 0, false},              // an id read while it is open
                    SharingCase{R | W, SR | SW, R | W, SR | SW, true},  // 1394 style, twice
                    SharingCase{R, SR, R, SR, true},
                    SharingCase{R, SR, W, SR | SW, false},           // the first shares no writing
                    SharingCase{R | W, SR | SW, R, SR, false},       // the second shares no writing
                    SharingCase{0, 0, R | W, 0, false},
                    SharingCase{R | W, SR | SW, 0, SR | SW, true}));

}  // namespace
