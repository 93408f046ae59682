// The device-id route end to end against the simulated printer: what the printer composes from
// its state comes back out of the device object, and the device id reaches a spooler port
// through the maker's management and Bluetooth libraries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devaccess/device.h"
#include "devaccess/device_deviceid.h"
#include "devaccess/device_id_source.h"
#include "devaccess/device_port.h"
#include "device_machine.h"
#include "win/kernel32/module.h"

namespace {

using devtest::DeviceMachine;
using DevicePtr = std::unique_ptr<ADevice, decltype(&DestroyDevice)>;

// Runs the device object and the device-id sources against a simulated printer, so that both ends
// of the encoding are checked together. A test describes the printer's state, adds it to the
// machine on a named port and reads the values back through the device or a source. The machine is
// made first in each test because the devices, ports and sources work against it and have to be
// gone before it is.
DevicePtr MakeDevice(const char* printer, int portType) {
    return {CreateDevice(DEVICE_KIND_DEVICEID, printer, portType, DeviceOptions{}, INVALID_HANDLE_VALUE),
            DestroyDevice};
}

// Starts from the default state and replaces the layout version, the pens and the command set. The
// default command set names both DYN and PCL, which the device needs for counters.
sim::PrinterState StateWith(int version, const std::vector<sim::Pen>& pens,
                            const char* commandSet = "DYN,PCL,PJL") {
    sim::PrinterState state = sim::default_printer_state();
    state.status_version = version;
    state.pens = pens;
    state.identity.command_set = commandSet;
    return state;
}

sim::Pen Supply(int type, int status, int level = 60) {
    sim::Pen pen;
    pen.pen_type = type;
    pen.status = status;
    pen.level = level;
    return pen;
}

// For a printhead the status member carries the state, the number that later comes back in
// CPrintHead.
sim::Pen Printhead(int type, int state) {
    sim::Pen pen;
    pen.kind = sim::PenKind::printhead;
    pen.pen_type = type;
    pen.status = state;
    return pen;
}

class SupplyStatusRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(SupplyStatusRoundTrip, EveryStatusThePrinterReportsComesBack) {
    // The list has gaps: 6 and 9 are not among the statuses tried. Each status gets a new machine,
    // so the printer name and port can be used again.
    for (int status : {0, 1, 2, 3, 4, 5, 7, 8, 10}) {
        DeviceMachine m;
        // The printhead comes first, which puts the supply at pen index 1. A decoder that counted
        // supplies alone would look up the wrong pen.
        m.AddSimulatedPrinter("P", "USB001", StateWith(GetParam(), {Printhead(2, 0), Supply(5, status)}));
        const DevicePtr device = MakeDevice("P", PORT_TYPE_USB);
        std::vector<CPenSupply> supplies;
        // Flags 3 ask for status and colour but not for the level.
        ASSERT_TRUE(device->GetPenSupplies(&supplies, 3));
        // The printhead must not turn up among the supplies.
        ASSERT_EQ(supplies.size(), 1u) << "status " << status;
        EXPECT_EQ(supplies[0].status, status) << "layout version " << GetParam();
        // Type 5 has colour mask 2, except that a missing supply, status 8, has no colour at all.
        EXPECT_EQ(supplies[0].colorMask, status == 8 ? 0 : 2) << "status " << status;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SupplyStatusRoundTrip, ::testing::Values(0, 1, 3, 4));

// All heads have type 3, whose colour mask is 392. State 4 means missing and clears the mask, as
// status 8 does for supplies.
TEST(PrintheadRoundTrip, EveryStateThePrinterReportsComesBack) {
    std::vector<sim::Pen> heads;
    for (int state : {0, 1, 2, 3, 4}) heads.push_back(Printhead(3, state));
    DeviceMachine m;
    m.AddSimulatedPrinter("P", "USB001", StateWith(3, heads));
    const DevicePtr device = MakeDevice("P", PORT_TYPE_USB);
    std::vector<CPrintHead> list;
    ASSERT_TRUE(device->GetPrintheads(&list));
    std::vector<std::pair<int, int>> got;
    for (const auto& h : list) got.emplace_back(h.state, h.colorMask);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 392}, {1, 392}, {2, 392}, {3, 392}, {4, 0}}));
}

TEST(DefaultPrinter, TwoPrintheadsAndFourSupplies) {
    DeviceMachine m;
    m.AddSimulatedPrinter("P", "USB001", sim::default_printer_state());
    const DevicePtr device = MakeDevice("P", PORT_TYPE_USB);
    std::vector<CPenSupply> supplies;
    // 7 adds the level to status and colour, so the 80 is the printer's own figure.
    ASSERT_TRUE(device->GetPenSupplies(&supplies, 7));
    std::vector<std::pair<int, int>> got;
    for (const auto& s : supplies) got.emplace_back(s.colorMask, s.level);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{8, 80}, {1, 80}, {2, 80}, {4, 80}}));
    std::vector<CPrintHead> heads;
    ASSERT_TRUE(device->GetPrintheads(&heads));
    EXPECT_EQ(heads.size(), 2u);
    std::string model;
    ASSERT_TRUE(device->GetModelName(model));
    EXPECT_EQ(model, "Torvane Inkjet 5100");
}

class CountersThroughThePrinter : public ::testing::TestWithParam<const char*> {};

// The answers arrive late and behind an old one, so every read has to poll past "12 an earlier
// answer" or the previous counter's text. The same expectations hold for both printer languages.
TEST_P(CountersThroughThePrinter, IdentityFromTheCounters) {
    DeviceMachine m;
    sim::PrinterState state = StateWith(3, {Supply(1, 0)}, GetParam());
    state.counter_behaviour.delay_reads = 4;  // the printer takes its time
    state.counter_behaviour.initial_answer = "12 an earlier answer";
    m.AddSimulatedPrinter("P", "USB001", state);
    const DevicePtr device = MakeDevice("P", PORT_TYPE_USB);
    std::string text;
    ASSERT_TRUE(device->GetProductNumber(text));
    EXPECT_EQ(text, "C8765A");
    ASSERT_TRUE(device->GetFirmwareVersion(text));
    EXPECT_EQ(text, "1.2.3");
    ASSERT_TRUE(device->GetDateCode(text));
    EXPECT_EQ(text, "20240115");
    int value = -1;
    // Asked last, when the three earlier counters have already replaced the initial answer, whose
    // number is also 12. A counter that the printer lacks must leave the int unchanged.
    EXPECT_FALSE(device->GetValueB(value));  // the printer has no counter 12
    EXPECT_EQ(value, -1);
    // Each counter is one port session; nothing is held open between them.
    EXPECT_EQ(DeviceMachine::OpenCount(DeviceMachine::kUsb001Path), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, CountersThroughThePrinter,
                         ::testing::Values("DYN,PCL,PJL", "DYN,VRY"));

TEST(BluetoothThroughThePrinter, NameAddressAndFlags) {
    DeviceMachine m;
    sim::PrinterState state = sim::default_printer_state();
    state.bluetooth.present = true;
    state.bluetooth.address = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    state.bluetooth.name = "Office";
    // The hex digit 3 sets flag1 and the digit F sets flag2.
    state.bluetooth.code = 0x3F;
    m.AddSimulatedPrinter("P", "USB001", state);
    const DevicePtr device = MakeDevice("P", PORT_TYPE_USB);
    BluetoothInfo info;
    ASSERT_TRUE(device->GetBluetoothInfo(info));
    EXPECT_EQ(info.address, "00:1A:2B:3C:4D:5E");
    EXPECT_EQ(info.name, "Office");
    EXPECT_EQ(info.flag1, 1);
    EXPECT_EQ(info.flag2, 1);
}

// The library receives the part of the port name after "IP_" and is told that it is a host
// address. Opening and closing both happen inside the one read, so no connection stays open.
TEST(NetworkSource, OpensTheHostAddressAsANetworkTarget) {
    DeviceMachine m;
    m.AddSimulatedPrinter("Lab", "IP_10.0.0.7", sim::default_printer_state());
    std::unique_ptr<ADevicePort, decltype(&DestroyDevicePort)> port(
        CreateDevicePort("Lab", PORT_TYPE_NETWORK), DestroyDevicePort);
    std::string text;
    ASSERT_TRUE(port->ReadDeviceId(text, 1024));
    EXPECT_NE(text.find("MDL:Torvane Inkjet 5100;"), std::string::npos);
    const auto opens = DeviceMachine::Calls("KvoOpen");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].target, "10.0.0.7");
    EXPECT_EQ(opens[0].detail, "host address");
    EXPECT_EQ(DeviceMachine::Calls("KvoClose").size(), 1u);
}

// The source is used directly, without a port object, and passes the name on unchanged when it
// holds no host address.
TEST(NetworkSource, APortWithoutAHostAddressIsOpenedByItsName) {
    DeviceMachine m;
    m.AddSimulatedPrinter("P", "USB001", sim::default_printer_state());
    CDeviceIdSrcKvo source;
    EXPECT_NE(source.GetDeviceId("USB001", 1024).find("MDL:Torvane"), std::string::npos);
    const auto opens = DeviceMachine::Calls("KvoOpen");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].target, "USB001");
    EXPECT_EQ(opens[0].detail, "port name");
    EXPECT_EQ(source.GetDeviceId("LPT1:", 1024), "");  // no printer there
}

TEST(WidcommSource, ReadsThroughTheBluetoothLibraryWhileTheQueueIsEmpty) {
    DeviceMachine m;
    m.AddSimulatedPrinter("P", "BTH001", sim::default_printer_state());
    std::unique_ptr<ADevicePort, decltype(&DestroyDevicePort)> port(
        CreateDevicePort("P", PORT_TYPE_BLUETOOTH_WIDCOMM), DestroyDevicePort);
    std::string text;
    ASSERT_TRUE(port->ReadDeviceId(text, 1024));
    EXPECT_NE(text.find("MDL:Torvane Inkjet 5100;"), std::string::npos);
    // The library stays loaded for the next read, until its source goes with the port.
    EXPECT_NE(GetModuleHandleA("tvbtapi.dll"), nullptr);
    // A waiting job blocks the read before the library is reached, which is why its call count
    // stays at one below.
    DeviceMachine::Queues().add_foreign_job("P", "Another program's letter");
    EXPECT_FALSE(port->ReadDeviceId(text, 1024));
    EXPECT_EQ(DeviceMachine::Calls("BtWdcomGetDeviceId").size(), 1u);
    // Resetting the port also destroys its source, and with it the last hold on the library.
    port.reset();
    EXPECT_EQ(GetModuleHandleA("tvbtapi.dll"), nullptr);
}

// The source first looks for a printer on the port. With an empty, null or unused name it answers
// with an empty text and never calls the library.
TEST(WidcommSource, NothingForAPortNoPrinterUses) {
    DeviceMachine m;
    m.AddSimulatedPrinter("P", "BTH001", sim::default_printer_state());
    CDeviceIdSrcBtWdcom source;
    EXPECT_EQ(source.GetDeviceId("", 1024), "");
    EXPECT_EQ(source.GetDeviceId(nullptr, 1024), "");
    EXPECT_EQ(source.GetDeviceId("USB002", 1024), "");
    EXPECT_TRUE(DeviceMachine::Calls("BtWdcomGetDeviceId").empty());
    // A device id cut at the maximum, whatever the library wrote.
    EXPECT_EQ(source.GetDeviceId("BTH001", 9), "MFG:Torva");
}

struct SourceKindCase {
    int type;
    const char* kind;
};

// Port types 2 and 4 share the USB source. Numbers outside 1 to 6 give no source, which the caller
// has to expect as null.
class SourceFactory : public ::testing::TestWithParam<SourceKindCase> {};

TEST_P(SourceFactory, ByPortType) {
    std::unique_ptr<ADeviceIdSrc, decltype(&DestroyDeviceIdSrc)> source(
        CreateDeviceIdSrc(GetParam().type), DestroyDeviceIdSrc);
    const ADeviceIdSrc* s = source.get();
    // Null is tested first, so that "" means no source and "?" a source of some other class.
    const std::string kind = s == nullptr                                        ? ""
                             : dynamic_cast<const CDeviceIdSrcLpt*>(s)          ? "LPT"
                             : dynamic_cast<const CDeviceIdSrcUsb*>(s)          ? "USB"
                             : dynamic_cast<const CDeviceIdSrcKvo*>(s)          ? "KVO"
                             : dynamic_cast<const CDeviceIdSrcBtWdcom*>(s)      ? "WIDCOMM"
                             : dynamic_cast<const CDeviceIdSrc1394*>(s)         ? "1394"
                                                                                 : "?";
    EXPECT_EQ(kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceFactory,
                         ::testing::Values(SourceKindCase{0, ""}, SourceKindCase{1, "LPT"},
                                           SourceKindCase{2, "USB"}, SourceKindCase{3, "KVO"},
                                           SourceKindCase{4, "USB"}, SourceKindCase{5, "WIDCOMM"},
                                           SourceKindCase{6, "1394"}, SourceKindCase{7, ""},
                                           SourceKindCase{-1, ""}));

TEST(ParallelSource, ReadsThePortsDevice) {
    DeviceMachine m;
    m.AddSimulatedPrinter("P", "LPT1:", sim::default_printer_state());
    CDeviceIdSrcLpt source;
    EXPECT_NE(source.GetDeviceId("LPT1:", 1024).find("MDL:Torvane"), std::string::npos);
    EXPECT_EQ(source.GetDeviceId("", 1024), "");
    // The queue is still there, but the printer no longer answers: the result is an empty text,
    // the same as for an empty port name.
    DeviceMachine::Printers().set_absent("P", true);
    EXPECT_EQ(source.GetDeviceId("LPT1:", 1024), "");
}

}  // namespace
