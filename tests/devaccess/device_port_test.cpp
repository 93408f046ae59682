// The printer ports: which one a printer gets, how each writes and reads its device id, the
// direct port's pauses, the busy queue, and the IEEE 1394 requests.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devaccess/device.h"
#include "devaccess/device_id_source.h"
#include "devaccess/device_port.h"
#include "devaccess/device_port_classes.h"
#include "devaccess/port_requests.h"
#include "device_machine.h"
#include "win/device_io.h"
#include "win/error.h"
#include "win/time.h"

namespace {

using devtest::DeviceMachine;
using devtest::Hex;
using PortPtr = std::unique_ptr<ADevicePort, decltype(&DestroyDevicePort)>;

// Runs the printer port classes against a simulated machine and compares what they return with
// what the simulation recorded: bytes and jobs at the printer, logged system calls, and sleeps on
// the virtual clock. Most tests get their port from the factory by printer name and type, while
// the IEEE 1394 tests build the port or open the device from a path. Except for the block layout
// test, a DeviceMachine has to come first, because installing it replaces the current machine that
// the printers, faults, clock and call log are looked up in. The port is declared after it and so
// is destroyed before the machine is replaced again.
PortPtr MakePort(const char* printer, int type) { return {CreateDevicePort(printer, type), DestroyDevicePort}; }

const char* const kUsbPath = DeviceMachine::kUsb001Path;

enum class Kind { None, Direct, Port1394, Spooler };

// Tells the classes apart by dynamic_cast. Spooler is the fallback for a non-null port that
// matches neither cast, so a further port class would be reported as Spooler until it gets a test
// of its own here.
Kind KindOf(const ADevicePort* port) {
    if (port == nullptr) return Kind::None;
    if (dynamic_cast<const CDevicePortDirect*>(port) != nullptr) return Kind::Direct;
    if (dynamic_cast<const CDevicePort1394*>(port) != nullptr) return Kind::Port1394;
    return Kind::Spooler;
}

// One printer port and type with the outcome expected for them. The BusyQueue suite reuses it and
// leaves readsDeviceId unread.
struct SelectionCase {
    const char* name;
    const char* port;
    int type;
    Kind kind;
    bool readsDeviceId;
};

class PortSelection : public ::testing::TestWithParam<SelectionCase> {};

// The port name and the type vary separately because both count: USB001 has a USB interface and
// USB002 has none, so the same PORT_TYPE_USB gives a direct port on the first and a spooler port
// on the second. Reading the id is checked apart from the class, since a spooler port can still
// have a source for it, as the Ieee1394 case shows.
TEST_P(PortSelection, FollowsPortTypeAndUsbInterface) {
    const SelectionCase& c = GetParam();
    DeviceMachine m;
    m.AddPrinter("P", c.port);
    const PortPtr port = MakePort("P", c.type);
    EXPECT_EQ(KindOf(port.get()), c.kind);
    std::string text;
    EXPECT_EQ(port->ReadDeviceId(text, 1024), c.readsDeviceId);
    if (c.readsDeviceId) {
        EXPECT_EQ(text, "MFG:Maker;MDL:Inkjet 5000;CMD:PCL,DYN;SN:CN0001;");
    }
}

// The lambda makes the name field part of the gtest name, so names must be unique within the suite
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortSelection,
    ::testing::Values(SelectionCase{"LptIsAlwaysDirect", "LPT1:", PORT_TYPE_LPT, Kind::Direct, true},
                      SelectionCase{"UsbWithInterface", "USB001", PORT_TYPE_USB, Kind::Direct, true},
                      SelectionCase{"BluetoothMsWithInterface", "USB001", PORT_TYPE_BLUETOOTH_MS,
                                    Kind::Direct, true},
                      // Without an interface the USB source looks for the same interface again.
                      SelectionCase{"UsbWithoutInterface", "USB002", PORT_TYPE_USB, Kind::Spooler, false},
                      SelectionCase{"UnknownType", "USB001", PORT_TYPE_UNKNOWN, Kind::Spooler, false},
                      SelectionCase{"TypeOutsideTheCodes", "USB001", 7, Kind::Spooler, false},
                      // The device path lookup gives IEEE 1394 printers no path.
                      SelectionCase{"Ieee1394", "USB001", PORT_TYPE_1394, Kind::Spooler, true}),
    [](const auto& test) { return std::string(test.param.name); });

// The factory answers null both for a printer the machine does not have and for a null name, and
// DestroyDevicePort has to accept that null, because callers may hand back whatever they were
// given.
TEST(PortSelection, APrinterWithoutAPortGetsNone) {
    DeviceMachine m;
    EXPECT_EQ(CreateDevicePort("Nobody", PORT_TYPE_USB), nullptr);
    EXPECT_EQ(CreateDevicePort(nullptr, PORT_TYPE_USB), nullptr);
    DestroyDevicePort(nullptr);
}

// Traffic lists one entry per write that reached the printer, so two entries show that the
// commands were neither merged nor split. The refused writes, one before Open and one with a null
// buffer, must leave no entry.
TEST(DirectPort, WritesEachCommandInOneWriteToTheDevice) {
    DeviceMachine m;
    auto printer = m.AddPrinter("P", "USB001");
    const PortPtr port = MakePort("P", PORT_TYPE_USB);
    EXPECT_FALSE(port->Write("x", 1));  // not open
    ASSERT_TRUE(port->Open());
    EXPECT_TRUE(port->Write("\x1B%-12345X", 9));
    EXPECT_TRUE(port->Write("AB", 2));
    EXPECT_FALSE(port->Write(nullptr, 2));
    port->Close();
    EXPECT_EQ(printer->Traffic(), (std::vector<std::string>{"1B 25 2D 31 32 33 34 35 58", "41 42"}));
    // A single logged open for two writes shows that the handle is kept from Open to Close. It is
    // opened for exclusive use, unlike the IEEE 1394 port, which shares reading and writing.
    const auto opens = DeviceMachine::Calls("CreateFileA");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].target, kUsbPath);
    EXPECT_EQ(opens[0].detail, "read write share none");
}

// With the device taking at most 3 bytes per write, a request for 6 is only partly accepted and
// must be reported as false. The following 3-byte write fits the limit and succeeds, so a failed
// write does not close the port.
TEST(DirectPort, AShortWriteIsAFailedWrite) {
    DeviceMachine m;
    m.AddPrinter("P", "USB001");
    DeviceMachine::Faults().limit_writes("P", 3);
    const PortPtr port = MakePort("P", PORT_TYPE_USB);
    ASSERT_TRUE(port->Open());
    EXPECT_FALSE(port->Write("ABCDEF", 6));
    EXPECT_TRUE(port->Write("ABC", 3));
}

// The length is both input, the room in the buffer, and output, the bytes read. A printer with
// nothing to say is a successful read of length 0, not a failure; false is for a closed port or a
// null argument.
TEST(DirectPort, ReadsWhatThePrinterHasAndNothingOnAClosedPort) {
    DeviceMachine m;
    m.AddPrinter("P", "LPT1:");
    const PortPtr port = MakePort("P", PORT_TYPE_LPT);
    char buffer[8];
    DWORD length = sizeof buffer;
    EXPECT_FALSE(port->Read(buffer, &length));
    ASSERT_TRUE(port->Open());
    EXPECT_FALSE(port->Read(nullptr, &length));
    EXPECT_FALSE(port->Read(buffer, nullptr));
    EXPECT_TRUE(port->Read(buffer, &length));
    EXPECT_EQ(length, 0u);
}

// The expected sleeps are the complete list recorded by the clock, in order, so an empty list
// means that no pause at all is allowed.
struct PauseCase {
    const char* name;
    int type;
    DWORD reopenAfterMs;  // 0: not reopened
    std::vector<std::uint32_t> sleeps;
};

class DirectPortPauses : public ::testing::TestWithParam<PauseCase> {};

TEST_P(DirectPortPauses, OnTheVirtualClock) {
    const PauseCase& c = GetParam();
    DeviceMachine m;
    m.AddPrinter("P", "USB001");
    const PortPtr port = MakePort("P", c.type);
    // Moves the clock well past the 200 ms window before the first open.
    DeviceMachine::Clock().advance(1000);
    ASSERT_TRUE(port->Open());  // never closed before: no pause
    port->Close();
    if (c.reopenAfterMs != 0) {
        DeviceMachine::Clock().advance(c.reopenAfterMs);
        ASSERT_TRUE(port->Open());
    }
    EXPECT_EQ(DeviceMachine::Clock().sleeps(), c.sleeps);
}

// The pause before reopening is a fixed 100 ms, not the rest of the 200 ms window: after 199 ms
// the port still sleeps 100, not 1. The limit itself is outside the window, so at exactly 200 ms
// there is no sleep. BLUETOOTH_MS adds its own 100 ms on closing, which is the first entry in its
// lists.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectPortPauses,
    ::testing::Values(PauseCase{"UsbClose", PORT_TYPE_USB, 0, {}},
                      PauseCase{"BluetoothMsCloseTakes100More", PORT_TYPE_BLUETOOTH_MS, 0, {100}},
                      PauseCase{"ReopenAfter50", PORT_TYPE_USB, 50, {100}},
                      PauseCase{"ReopenAfter199", PORT_TYPE_USB, 199, {100}},
                      PauseCase{"ReopenAfter200", PORT_TYPE_USB, 200, {}},
                      PauseCase{"ReopenAfter300", PORT_TYPE_USB, 300, {}},
                      // The Bluetooth pause counts towards the 200 ms.
                      PauseCase{"BluetoothReopenAfter50", PORT_TYPE_BLUETOOTH_MS, 50, {100, 100}}),
    [](const auto& test) { return std::string(test.param.name); });

// The pause is measured from the last Close, and a successful Open does not reset that. No time is
// advanced by hand here, so the third Open comes at most 100 ms after the Close, still under 200,
// and sleeps again. Three opens but two CreateFileA calls show that the open handle is reused.
TEST(DirectPort, PausesBeforeReopeningEvenWhileStillOpen) {
    DeviceMachine m;
    m.AddPrinter("P", "USB001");
    const PortPtr port = MakePort("P", PORT_TYPE_USB);
    DeviceMachine::Clock().advance(1000);
    ASSERT_TRUE(port->Open());
    port->Close();
    ASSERT_TRUE(port->Open());
    ASSERT_TRUE(port->Open());  // still open: the pause is taken again, no second handle
    EXPECT_EQ(DeviceMachine::Clock().sleeps(), (std::vector<std::uint32_t>{100, 100}));
    EXPECT_EQ(DeviceMachine::Calls("CreateFileA").size(), 2u);
}

// The number of CreateFileA calls tells who opened the device. The first read opens it itself,
// making one call, and the refused write shows that it closed it again. Open makes the second
// call, and the read after it adds none because it uses the handle already there.
TEST(DirectPort, ReadDeviceIdLeavesThePortAsItFoundIt) {
    DeviceMachine m;
    m.AddPrinter("P", "USB001");
    const PortPtr port = MakePort("P", PORT_TYPE_USB);
    std::string text;
    ASSERT_TRUE(port->ReadDeviceId(text, 1024));  // opened for the request, closed after it
    EXPECT_EQ(DeviceMachine::Calls("CreateFileA").size(), 1u);
    EXPECT_FALSE(port->Write("x", 1));
    ASSERT_TRUE(port->Open());
    ASSERT_TRUE(port->ReadDeviceId(text, 1024));
    EXPECT_TRUE(port->Write("x", 1));  // still open
    EXPECT_EQ(DeviceMachine::Calls("CreateFileA").size(), 2u);
}

TEST(DirectPort, DeviceIdIsBoundedByTheBytesReturned) {
    DeviceMachine m;
    auto printer = m.AddPrinter("P", "USB001");
    const PortPtr port = MakePort("P", PORT_TYPE_USB);
    std::string text;
    // A device id that fills the whole room without a NUL is taken up to the room and no further.
    printer->id = std::string(40, 'A');
    // The fault makes the printer's answer come without a terminating NUL, so the end of the text
    // can only be taken from the count of bytes returned.
    DeviceMachine::Faults().break_device_id("P", {machine::DeviceIdAnswer::Kind::NoNul, ""});
    ASSERT_TRUE(port->ReadDeviceId(text, 40));
    EXPECT_EQ(text, std::string(40, 'A'));
    ASSERT_TRUE(port->ReadDeviceId(text, 16));
    EXPECT_EQ(text, std::string(16, 'A'));
    // A shorter one without a NUL ends where its bytes do; the junk after them is no part of it.
    printer->id = std::string(20, 'B');
    ASSERT_TRUE(port->ReadDeviceId(text, 40));
    EXPECT_EQ(text, std::string(20, 'B'));
    // An empty device id is none.
    DeviceMachine::Faults().clear();
    DeviceMachine::Faults().break_device_id("P", {machine::DeviceIdAnswer::Kind::Empty, ""});
    // A failed read must leave the caller's string as it was, so a value put there beforehand has
    // to survive.
    text = "kept";
    EXPECT_FALSE(port->ReadDeviceId(text, 1024));
    EXPECT_EQ(text, "kept");
}

// The counterpart of the BusyQueue suite: another program's job blocks writing to the printer, but
// not asking for its id.
TEST(DirectPort, DeviceIdIsReadWhateverTheQueueHolds) {
    DeviceMachine m;
    m.AddPrinter("P", "USB001");
    DeviceMachine::Queues().add_foreign_job("P", "Another program's letter");
    const PortPtr port = MakePort("P", PORT_TYPE_USB);
    std::string text;
    EXPECT_TRUE(port->ReadDeviceId(text, 1024));
}

class BusyQueue : public ::testing::TestWithParam<SelectionCase> {};

// Open succeeds even though the queue is busy; the refusal comes from Write. Code that only checks
// Open would therefore miss it.
TEST_P(BusyQueue, RefusesTheWriteAndSendsNothing) {
    const SelectionCase& c = GetParam();
    DeviceMachine m;
    auto printer = m.AddPrinter("P", c.port);
    DeviceMachine::Queues().add_foreign_job("P", "Another program's letter");
    const PortPtr port = MakePort("P", c.type);
    ASSERT_EQ(KindOf(port.get()), c.kind);
    ASSERT_TRUE(port->Open());
    EXPECT_FALSE(port->Write("AB", 2));
    port->Close();
    // The received list holds port writes, while a spooled write would be a print job, so the
    // queue is looked at as well.
    EXPECT_TRUE(printer->received.empty());
    EXPECT_EQ(DeviceMachine::Queues().jobs("P").size(), 1u);  // only the other program's
}

// USB002 has no USB interface, which is what makes the factory choose the spooler port for the
// same type.
INSTANTIATE_TEST_SUITE_P(
    Ports, BusyQueue,
    ::testing::Values(SelectionCase{"Direct", "USB001", PORT_TYPE_USB, Kind::Direct, true},
                      SelectionCase{"Spooler", "USB002", PORT_TYPE_USB, Kind::Spooler, false}),
    [](const auto& test) { return std::string(test.param.name); });

// The queue does not hold jobs here, so both have reached the printer by the time they are
// counted. Two writes give two separate jobs with their bytes unmerged, and the order of the
// writes is kept.
TEST(SpoolerPort, EachWriteIsOneRawJobWithoutADocumentName) {
    DeviceMachine m;
    auto printer = m.AddPrinter("P", "IP_10.0.0.7");
    const PortPtr port = MakePort("P", PORT_TYPE_NETWORK);
    EXPECT_FALSE(port->Write("AB", 2));  // not open
    ASSERT_TRUE(port->Open());
    EXPECT_TRUE(port->Write("AB", 2));
    EXPECT_TRUE(port->Write("CD", 2));
    port->Close();
    ASSERT_EQ(printer->jobs.size(), 2u);
    EXPECT_EQ(printer->jobs[0].document_name, "");
    EXPECT_EQ(printer->jobs[0].datatype, "RAW");
    EXPECT_EQ(printer->Traffic(), (std::vector<std::string>{"41 42", "43 44"}));
    char buffer[4];
    DWORD length = sizeof buffer;
    EXPECT_FALSE(port->Read(buffer, &length));
}

// Holding the jobs keeps "AB" in the queue while "CD" is written, so a port that refused on any
// waiting job would stop halfway through its own command. The tolerance lasts from Open to Close:
// after reopening, the same two jobs count as a busy queue and "EF" is refused, even though this
// port sent them.
TEST(SpoolerPort, ACommandOfSeveralWritesIsNotCutShortByItsOwnJobs) {
    DeviceMachine m;
    auto printer = m.AddPrinter("P", "IP_10.0.0.7", /*holdJobs=*/true);
    const PortPtr port = MakePort("P", PORT_TYPE_NETWORK);
    ASSERT_TRUE(port->Open());
    EXPECT_TRUE(port->Write("AB", 2));
    EXPECT_TRUE(port->Write("CD", 2));  // the first job still waits in the queue
    port->Close();
    EXPECT_EQ(DeviceMachine::Queues().jobs("P").size(), 2u);
    // The next command starts on a busy queue: refused.
    ASSERT_TRUE(port->Open());
    EXPECT_FALSE(port->Write("EF", 2));
    port->Close();
    EXPECT_EQ(DeviceMachine::Queues().jobs("P").size(), 2u);
}

// The source opens the device by itself, for reading only, and does not need the port to be open.
// One logged open for two reads shows that the failed read, with no interface to be found, did not
// get as far as opening anything.
TEST(SpoolerPort, ReadsTheDeviceIdFromItsSourceWhileClosed) {
    DeviceMachine m;
    m.AddPrinter("P", "USB002");
    const PortPtr port = MakePort("P", PORT_TYPE_USB);
    ASSERT_EQ(KindOf(port.get()), Kind::Spooler);
    std::string text;
    EXPECT_FALSE(port->ReadDeviceId(text, 1024));
    // The USB source looks for the port's interface at each read, and finds it once it is there.
    m.AddUsbInterface(2);
    ASSERT_TRUE(port->ReadDeviceId(text, 1024));
    EXPECT_EQ(text, "MFG:Maker;MDL:Inkjet 5000;CMD:PCL,DYN;SN:CN0001;");
    const auto opens = DeviceMachine::Calls("CreateFileA");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].detail, "read share none");
    EXPECT_FALSE(port->Write("x", 1));  // the port itself is still closed
}

// USB001 does have an interface, so it is the unknown type alone that leaves the port without a
// source for the id.
TEST(SpoolerPort, WithoutASourceReadsNoDeviceId) {
    DeviceMachine m;
    m.AddPrinter("P", "USB001");
    const PortPtr port = MakePort("P", PORT_TYPE_UNKNOWN);
    std::string text;
    EXPECT_FALSE(port->ReadDeviceId(text, 1024));
}

// The port is built by hand because the factory gives a spooler port for PORT_TYPE_1394 on this
// machine. The request counts are cumulative: the write makes 2 and the read 2 more, hence 4.
// Command 18 is 0x12, the SCSI INQUIRY, and the inquiries do not show up in the printer's traffic,
// which holds just the two bytes written.
TEST(Ieee1394Port, BracketsEveryTransferWithAnInquiry) {
    DeviceMachine m;
    auto printer = m.AddPrinter("P", "USB001");
    CDevicePort1394 port("P", kUsbPath);
    EXPECT_FALSE(port.Write("AB", 2));  // not open: no request at all
    EXPECT_TRUE(DeviceMachine::Calls("DeviceIoControl").empty());
    ASSERT_TRUE(port.Open());
    ASSERT_EQ(DeviceMachine::Calls("CreateFileA").size(), 1u);
    EXPECT_EQ(DeviceMachine::Calls("CreateFileA")[0].detail, "read write share read write");
    EXPECT_TRUE(port.Write("AB", 2));
    const auto requests = DeviceMachine::Calls("DeviceIoControl");
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) EXPECT_EQ(r.detail, "SCSI command 18 allocation 94");
    EXPECT_EQ(printer->Traffic(), std::vector<std::string>{"41 42"});
    char buffer[4];
    DWORD length = sizeof buffer;
    EXPECT_TRUE(port.Read(buffer, &length));
    EXPECT_EQ(DeviceMachine::Calls("DeviceIoControl").size(), 4u);
    port.Close();
    EXPECT_FALSE(port.Read(buffer, &length));
}

// The port is not opened beforehand, so ReadDeviceId has to get its own handle. The text starts at
// byte 98 of the reply, so a room of 1024 leaves 926 bytes for it.
TEST(Ieee1394Port, ReadsTheDeviceIdFromTheInquiryReply) {
    DeviceMachine m;
    m.AddPrinter("P", "USB001");
    CDevicePort1394 port("P", kUsbPath);
    std::string text;
    ASSERT_TRUE(port.ReadDeviceId(text, 1024));
    EXPECT_EQ(text, "MFG:Maker;MDL:Inkjet 5000;CMD:PCL,DYN;SN:CN0001;");
    const auto requests = DeviceMachine::Calls("DeviceIoControl");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].detail, "SCSI command 18 allocation 0");
    // A room of 98 bytes or less holds no device id: an empty text, which the port does not take.
    EXPECT_FALSE(port.ReadDeviceId(text, 98));
}

TEST(Ieee1394Requests, InquiryBlockFields) {
    SCSI_PASS_THROUGH_DIRECT block;
    // Filling the block with 0xCC first makes a field that FillInquiryBlock leaves unset show up
    // as a wrong value, where a zeroed block would hide it.
    std::memset(&block, 0xCC, sizeof block);
    BYTE data[8];
    FillInquiryBlock(block, 94, data, sizeof data);
    EXPECT_EQ(block.Length, sizeof block);
    EXPECT_EQ(block.ScsiStatus, 0);
    EXPECT_EQ(block.PathId, 0);
    EXPECT_EQ(block.TargetId, 1);
    EXPECT_EQ(block.Lun, 0);
    EXPECT_EQ(block.CdbLength, 6);
    EXPECT_EQ(block.SenseInfoLength, 0);
    EXPECT_EQ(block.DataIn, 1);
    // The transfer length follows the size of the data buffer, 8, and not the allocation length of
    // 94, which goes into the command itself.
    EXPECT_EQ(block.DataTransferLength, 8u);
    EXPECT_EQ(block.TimeOutValue, 2u);
    EXPECT_EQ(block.DataBuffer, data);
    EXPECT_EQ(block.SenseInfoOffset, 0u);
    // All 16 bytes are compared although the command is 6 long, so the unused tail has to be
    // cleared too. The 94 belongs in byte 4, the allocation length of a 6-byte INQUIRY.
    const std::vector<UCHAR> cdb(block.Cdb, block.Cdb + 16);
    EXPECT_EQ(cdb, (std::vector<UCHAR>{0x12, 0, 0, 0, 94, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Works on the device handle directly, below the port class. Here a room of 98 answers true with
// an empty text, whereas the port's ReadDeviceId turns that into false, so callers at this level
// must look at the text and not only at the result.
TEST(Ieee1394Requests, DeviceIdFromByte98) {
    DeviceMachine m;
    auto printer = m.AddPrinter("P", "USB001");
    const HANDLE device = Open1394Path(kUsbPath);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    char buffer[256];
    EXPECT_FALSE(Read1394DeviceId(device, nullptr, 256));
    EXPECT_FALSE(Read1394DeviceId(device, buffer, 0));
    ASSERT_TRUE(Read1394DeviceId(device, buffer, 98));
    EXPECT_STREQ(buffer, "");
    ASSERT_TRUE(Read1394DeviceId(device, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "MFG:Maker;MDL:Inkjet 5000;CMD:PCL,DYN;SN:CN0001;");
    // A reply that fills the room without a NUL still ends inside the buffer.
    printer->id = std::string(300, 'Z');
    DeviceMachine::Faults().break_device_id("P", {machine::DeviceIdAnswer::Kind::NoNul, ""});
    ASSERT_TRUE(Read1394DeviceId(device, buffer, sizeof buffer));
    // The room is 256 and the id starts at byte 98, so 256 - 98 = 158 characters fit. They are
    // placed at the start of the buffer, which leaves space behind them for the NUL.
    EXPECT_EQ(std::string(buffer), std::string(sizeof buffer - 98, 'Z'));
    // A request that fails leaves an empty text, and the read still answers true.
    ASSERT_TRUE(Read1394DeviceId(INVALID_HANDLE_VALUE, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(Close1394Device(device));
    // Closing an invalid handle counts as success, so a caller can close without checking first.
    EXPECT_TRUE(Close1394Device(INVALID_HANDLE_VALUE));
}

// When there is no port name or no path for the type, the opening function answers null, not
// INVALID_HANDLE_VALUE.
TEST(Ieee1394Requests, OfferedInquiries) {
    DeviceMachine m;
    m.AddPrinter("P", "USB001");
    EXPECT_EQ(Open1394Device(nullptr, PORT_TYPE_USB), nullptr);
    EXPECT_EQ(Open1394Device("USB001", PORT_TYPE_1394), nullptr);  // no path for 1394
    const HANDLE device = Open1394Device("USB001", PORT_TYPE_USB);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    BYTE room[16];
    EXPECT_TRUE(Query1394Port(device));
    EXPECT_TRUE(Inquire1394(device, room, sizeof room));
    EXPECT_TRUE(Inquire1394Extended(device, room, sizeof room));
    EXPECT_FALSE(Inquire1394(device, nullptr, sizeof room));
    EXPECT_FALSE(Inquire1394Extended(device, room, 0));
    std::vector<std::string> details;
    for (const auto& r : DeviceMachine::Calls("DeviceIoControl")) details.push_back(r.detail);
    // Exactly three entries show that the two refused calls, with a null room and a zero length,
    // sent no request. The allocation lengths are those of the individual inquiries, in call
    // order, and do not follow the 16-byte room.
    EXPECT_EQ(details, (std::vector<std::string>{"SCSI command 18 allocation 95",
                                                 "SCSI command 18 allocation 255",
                                                 "SCSI command 18 allocation 241"}));
    Close1394Device(device);
}

}  // namespace
