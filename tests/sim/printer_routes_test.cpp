// What reaches a simulated printer through the machine's own calls: a counter request written to
// a USB printer in PCL or in VRY is answered in the CTR field of the next device-id query through
// the same device; a document printed through a device context arrives as its pages.
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "machine_with_printers.h"
#include "printer_bytes.h"
#include "win/gdi32/gdi.h"
#include "win/gdi32/print_document.h"
#include "win/kernel32/device_io.h"
#include "win/kernel32/file.h"

namespace sim {
namespace {

using namespace sim::test;
using testing::HasSubstr;

// Drives simulated printers through Win32 calls instead of calling their methods. The
// parameterised fixture writes a counter request to a USB device path and then queries the device
// id over that same path, once for each language. The other test prints two empty pages through a
// device context and looks at what the printer logged and kept. Both rely on MachineWithPrinters
// for the current machine and for usb_printer.
struct Language {
    const char* name;
    const char* command_set;
    Bytes (*request)(std::uint16_t);
};

class CounterThroughTheDevice : public MachineWithPrinters, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        // The base runs first because the lines below use the current machine and usb_printer.
        MachineWithPrinters::SetUp();
        machine::UsbInterfaceDescription usb;
        usb.base_name = "USB";
        usb.port_number = 1;
        machine::current().part<machine::Printers>().add_usb_interface(usb);
        // The path is read back from the machine, so the test needn't know how it is formed;
        // front() is the interface just added only if the machine had none before.
        path_ = machine::current().part<machine::Printers>().usb_interfaces().front().device_path;
        usb_printer->update([](PrinterState& s) { s.identity.command_set = GetParam().command_set; });
    }

    // Opens and closes a handle of its own, so a counter answer has to be kept by the printer, not
    // by the handle that wrote the request.
    std::string device_id() {
        HANDLE device = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(device, INVALID_HANDLE_VALUE);
        char buffer[1024] = {};
        DWORD returned = 0;
        EXPECT_TRUE(DeviceIoControl(device, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, buffer, sizeof buffer,
                                    &returned, nullptr));
        CloseHandle(device);
        // strnlen stops at the first zero byte but never looks beyond the returned count, so an
        // answer without a terminator is taken whole.
        return std::string(buffer, strnlen(buffer, returned));
    }

    void write(const Bytes& bytes) {
        HANDLE device = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // A failed ASSERT leaves only this helper; the test goes on to its next check.
        ASSERT_NE(device, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(device, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        EXPECT_EQ(written, bytes.size());
        CloseHandle(device);
    }

    std::string path_;
};

TEST_P(CounterThroughTheDevice, IsAnsweredInTheNextDeviceIdQuery) {
    // Shows that the field is absent beforehand, so the match after write() comes from the
    // request.
    EXPECT_THAT(device_id(), testing::Not(HasSubstr(";CTR:")));
    write(GetParam().request(207));
    EXPECT_THAT(device_id(), HasSubstr(";CTR:207 1.2.3;"));
}

INSTANTIATE_TEST_SUITE_P(Languages, CounterThroughTheDevice,
                         testing::Values(Language{"pcl", "DYN,PCL", pcl_counter_request},
                                         Language{"vry", "DYN,VRY", vry_counter_request}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace sim


namespace sim {
namespace {

using PrintingThroughADeviceContext = test::MachineWithPrinters;

TEST_F(PrintingThroughADeviceContext, PrintsTheDocumentsPages) {
    HDC dc = CreateDCA("WINSPOOL", "Kestrel 5400 Series", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "Colour patches", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_THAT(usb_printer->log(), testing::ElementsAre("printed \"Colour patches\" (2 pages)"));
    const auto pages = usb_printer->pages();
    ASSERT_EQ(pages.size(), 2u);
    // These are the first four bytes of the PNG signature: a page is kept as an encoded image.
    EXPECT_EQ(Bytes(pages[0].begin(), pages[0].begin() + 4), test::bytes({0x89, 'P', 'N', 'G'}));
}

}  // namespace
}  // namespace sim
