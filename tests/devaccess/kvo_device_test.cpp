// The management-protocol device against simulated printers: what every write and service
// operation sends, the reads, the connection by port name or host address, the cancel event, and
// the Bluetooth query.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devaccess/device.h"
#include "devaccess/kvo_device.h"
#include "devaccess/kvo_object_ids.h"
#include "devaccess/kvo_printers.h"
#include "win/thread.h"

namespace {

using kvo_test::KvoPrinters;
using kvo_test::OidOf;
using namespace KvoObjectIds;

// One KvoSetObject call a case expects. The test joins object and type into one string such as "01
// 01 01 01 type 2" and compares it with the record's detail; value is compared with the record's
// data byte for byte.
struct Write {
    std::string object;  // its bytes, as the library records them
    int type;
    sim::Bytes value;
};

// Builds the four bytes of an integer value, lowest byte first: 0x0305 gives 05 03 00 00. The cast
// to BYTE keeps the low eight bits of each shifted value, so a negative number keeps its two's
// complement form and -3 gives FD FF FF FF.
sim::Bytes Int(int value) {
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

// Builds a string value: the prefix in two bytes, high byte first, which is the opposite order to
// Int, then the characters without a terminating zero. Text(4, "Desk") gives 00 04 44 65 73 6B,
// and an empty text leaves just the two prefix bytes.
sim::Bytes Text(WORD prefix, const std::string& text) {
    sim::Bytes bytes(2 + text.size());
    bytes[0] = static_cast<BYTE>(prefix >> 8);
    bytes[1] = static_cast<BYTE>(prefix);
    std::copy(text.begin(), text.end(), bytes.begin() + 2);
    return bytes;
}

// The page and service operations in the table all write to this one object; what tells them apart
// is the integer they send.
constexpr const char* kServiceRequest = "01 01 05 02";

// One row of the table: an operation, the writes it must cause in this order, and the effect the
// printer must report. Checking both ends shows that the bytes were sent and that the printer
// understood them.
struct WriteCase {
    const char* operation;
    // Takes the ADevice interface, not the concrete class, so a row exercises what a caller of
    // CreateDevice can reach.
    std::function<bool(ADevice&)> call;
    std::vector<Write> writes;
    const char* printerSays;  // the printer's last log line
};

// GoogleTest finds this operator when it prints a parameter, so a failing case shows its
// operation. Without it the report would hold a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const WriteCase& c) { return out << c.operation; }

class KvoDeviceWrites : public testing::TestWithParam<WriteCase> {};

// Runs one operation on a fresh machine and compares the recorded KvoSetObject calls with the row,
// one by one and in order, then looks at the printer's own log.
TEST_P(KvoDeviceWrites, PrinterReceivesTheObjectTypeAndValue) {
    // Must come before the device: its constructor installs the machine with the ports, printers
    // and call log that the device and the checks below use.
    KvoPrinters printers;
    std::unique_ptr<ADevice> device(
        CreateDevice(DEVICE_KIND_KVO, "Office", PORT_TYPE_USB, {}, INVALID_HANDLE_VALUE));
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(GetParam().call(*device));
    const auto records = KvoPrinters::CallsTo("KvoSetObject");
    // Stops the test on a different number of writes, because the loop indexes the expected list
    // by the position in the recorded one.
    ASSERT_EQ(records.size(), GetParam().writes.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Write& expected = GetParam().writes[i];
        EXPECT_EQ(records[i].detail, expected.object + " type " + std::to_string(expected.type))
            << "write " << i;
        // The detail holds the object and type but not the value, so the bytes need a check of
        // their own.
        EXPECT_EQ(records[i].data, expected.value) << "write " << i;
        EXPECT_TRUE(records[i].ok) << "write " << i;
    }
    // Calling back() on an empty log would be undefined behaviour, so an empty log ends the test
    // here.
    ASSERT_FALSE(printers.office->log().empty());
    // Just the last line is compared. For an operation with several writes it belongs to the final
    // one: SetBluetoothName writes the name and then the code, and the log ends with "set
    // Bluetooth code to 63".
    EXPECT_EQ(printers.office->log().back(), GetParam().printerSays);
}

// Six different values, so a member written to its neighbour's object would show. At namespace
// scope the lambda can use the array without capturing it, and it outlives the stored call.
const int kTable[6] = {11, 12, 13, 14, 15, 16};

// Each row becomes a test of its own. Clean maps levels 1, 2 and 3 to 100, 200 and 300, and the
// rows for 0 and 7 show that a level outside that range is sent as 100. PrintAlignmentPage and
// RequestService1100 send the same 1100. SetColorCalibration sends 0x0305 as one integer, which
// the printer reports as its two bytes, 3 and 5. The type number is part of the contract as well:
// SetTrayLock writes with type 8 where SetDefaultTray uses 1.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, KvoDeviceWrites,
    testing::Values(
        WriteCase{"SetSettingA", [](ADevice& d) { return d.SetSettingA(7); },
                  {{"01 01 01 01", 2, Int(7)}}, "set setting A to 7"},
        WriteCase{"SetColorCalibration", [](ADevice& d) { return d.SetColorCalibration(0x0305); },
                  {{"01 04 01 05 01 09", 2, Int(0x0305)}}, "set colour calibration to 3, 5"},
        WriteCase{"SetSettingB", [](ADevice& d) { return d.SetSettingB(-3); },
                  {{"01 01 01 28", 2, Int(-3)}}, "set setting B to -3"},
        WriteCase{"SetSettingE", [](ADevice& d) { return d.SetSettingE(9); },
                  {{"01 01 06 01 02", 2, Int(9)}}, "set setting E to 9"},
        WriteCase{"SetSettingC", [](ADevice& d) { return d.SetSettingC(4); },
                  {{"01 01 02", 1, Int(4)}}, "set setting C to 4"},
        WriteCase{"SetSettingF", [](ADevice& d) { return d.SetSettingF(1); },
                  {{"01 01 06 08 03 10", 1, Int(1)}}, "set setting F to 1"},
        WriteCase{"SetSettingG", [](ADevice& d) { return d.SetSettingG(2); },
                  {{"01 01 06 08 03 11", 1, Int(2)}}, "set setting G to 2"},
        WriteCase{"SetSettingH", [](ADevice& d) { return d.SetSettingH(3); },
                  {{"01 01 02 6E", 1, Int(3)}}, "set setting H to 3"},
        WriteCase{"SetDefaultTray", [](ADevice& d) { return d.SetDefaultTray(2); },
                  {{"01 04 01 03 01 01", 1, Int(2)}}, "set default tray to 2"},
        WriteCase{"SetTrayLock", [](ADevice& d) { return d.SetTrayLock(1); },
                  {{"01 04 01 03 01 06", 8, Int(1)}}, "set tray lock to 1"},
        WriteCase{"SetValueD", [](ADevice& d) { return d.SetValueD(); },
                  {{"01 01 02 81 81", 1, Int(1)}}, "set value D to 1"},
        WriteCase{"ClearSettingD", [](ADevice& d) { return d.ClearSettingD(); },
                  {{"01 01 01 5F", 8, Int(0)}}, "set setting D to 0"},
        WriteCase{"Clean(1)", [](ADevice& d) { return d.Clean(1); },
                  {{"01 04 01 05 01 01", 1, Int(100)}}, "cleaned level 1"},
        WriteCase{"Clean(2)", [](ADevice& d) { return d.Clean(2); },
                  {{"01 04 01 05 01 01", 1, Int(200)}}, "cleaned level 2"},
        WriteCase{"Clean(3)", [](ADevice& d) { return d.Clean(3); },
                  {{"01 04 01 05 01 01", 1, Int(300)}}, "cleaned level 3"},
        WriteCase{"Clean(0)", [](ADevice& d) { return d.Clean(0); },
                  {{"01 04 01 05 01 01", 1, Int(100)}}, "cleaned level 1"},
        WriteCase{"Clean(7)", [](ADevice& d) { return d.Clean(7); },
                  {{"01 04 01 05 01 01", 1, Int(100)}}, "cleaned level 1"},
        WriteCase{"SetValueTable", [](ADevice& d) { return d.SetValueTable(kTable); },
                  {{"01 04 01 01 1E 01 01", 2, Int(11)},
                   {"01 04 01 01 1E 01 02", 2, Int(12)},
                   {"01 04 01 01 1E 01 03", 2, Int(13)},
                   {"01 04 01 01 1E 01 04", 2, Int(14)},
                   {"01 04 01 01 1E 01 05", 2, Int(15)},
                   {"01 04 01 01 1E 01 06", 2, Int(16)}},
                  "set value table 6 to 16"},
        WriteCase{"PrintConfigurationPage", [](ADevice& d) { return d.PrintConfigurationPage(); },
                  {{kServiceRequest, 1, Int(1000)}}, "printed configuration page"},
        WriteCase{"PrintAlignmentPage", [](ADevice& d) { return d.PrintAlignmentPage(); },
                  {{kServiceRequest, 1, Int(1100)}}, "printed alignment page"},
        WriteCase{"RequestService1100", [](ADevice& d) { return d.RequestService1100(); },
                  {{kServiceRequest, 1, Int(1100)}}, "printed alignment page"},
        WriteCase{"PrintColorCalibrationPage",
                  [](ADevice& d) { return d.PrintColorCalibrationPage(); },
                  {{kServiceRequest, 1, Int(1102)}}, "printed colour calibration page"},
        WriteCase{"PrintValidationPage", [](ADevice& d) { return d.PrintValidationPage(); },
                  {{kServiceRequest, 1, Int(1150)}}, "printed validation page"},
        WriteCase{"RequestService1152", [](ADevice& d) { return d.RequestService1152(); },
                  {{kServiceRequest, 1, Int(1152)}}, "ran service 1152"},
        WriteCase{"PrintWirelessTestPage", [](ADevice& d) { return d.PrintWirelessTestPage(); },
                  {{kServiceRequest, 1, Int(1202)}}, "printed wireless test page"},
        WriteCase{"RequestService1408", [](ADevice& d) { return d.RequestService1408(); },
                  {{kServiceRequest, 1, Int(1408)}}, "ran service 1408"},
        WriteCase{"RequestService4", [](ADevice& d) { return d.RequestService4(); },
                  {{kServiceRequest, 1, Int(4)}}, "ran service 4"},
        WriteCase{"RequestService259", [](ADevice& d) { return d.RequestService259(); },
                  {{kServiceRequest, 1, Int(259)}}, "ran service 259"},
        WriteCase{"RequestService262", [](ADevice& d) { return d.RequestService262(); },
                  {{kServiceRequest, 1, Int(262)}}, "ran service 262"},
        WriteCase{"RequestService263", [](ADevice& d) { return d.RequestService263(); },
                  {{kServiceRequest, 1, Int(263)}}, "ran service 263"},
        WriteCase{"RequestService(1409)", [](ADevice& d) { return d.RequestService(1409); },
                  {{kServiceRequest, 1, Int(1409)}}, "printed print-quality diagnostic page"},
        WriteCase{"SetBluetoothName", [](ADevice& d) { return d.SetBluetoothName("Desk", 0x3F); },
                  {{"01 01 15 01", 4, Text(4, "Desk")}, {"01 01 15 04", 8, Int(0x3F)}},
                  "set Bluetooth code to 63"},
        WriteCase{"SetBluetoothText", [](ADevice& d) { return d.SetBluetoothText("Hall"); },
                  {{"01 01 15 02", 4, Text(4, "Hall")}}, "set Bluetooth text to \"Hall\""},
        WriteCase{"SendBluetoothCommand", [](ADevice& d) { return d.SendBluetoothCommand(); },
                  {{"01 01 15 03", 5, {0xFF}}}, "ran Bluetooth command FF"}),
    [](const auto& test) {
        // GoogleTest accepts letters, digits and underscores in a generated name, so the
        // parentheses are dropped: "Clean(1)" becomes "Clean1". Names must also stay unique after
        // that, so a new row may not differ from another in parentheses alone.
        std::string name = test.param.operation;
        std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
        return name;
    });

// GoogleTest builds a new fixture for each test, so each one starts with a newly installed
// machine, untouched printers and an empty call log.
class KvoDevice : public testing::Test {
protected:
    // A fixture member, so it is constructed before the test body and destroyed after the devices
    // that the body creates.
    KvoPrinters printers_;

    // Returns the concrete class, through which these tests also reach calls such as IsConnected
    // and GetIntAny. The defaults give the USB printer, no library name and no cancel event; a
    // test passes just the arguments that matter to it.
    static std::unique_ptr<CDeviceKvo> Make(const char* printer = "Office", int portType = PORT_TYPE_USB,
                                            const char* library = nullptr,
                                            HANDLE cancel = INVALID_HANDLE_VALUE) {
        return std::make_unique<CDeviceKvo>(printer, portType, library, cancel);
    }
};

// Reads each text and integer once and checks both the answer and the value. Most expectations are
// the simulated printer's starting values, so a change to those defaults shows up here.
TEST_F(KvoDevice, ReadsTextsAndIntegers) {
    auto device = Make();
    struct Case {
        const char* what;
        // The lambdas hold the device by reference, which works because the tables are used while
        // the device is still in scope.
        std::function<bool(std::string&)> read;
        std::string expected;
    };
    const Case texts[] = {
        {"model", [&](std::string& t) { return device->GetModelName(t); }, "Torvane Inkjet 5100"},
        {"product", [&](std::string& t) { return device->GetProductNumber(t); }, "C8765A"},
        {"serial", [&](std::string& t) { return device->GetSerialNumber(t); }, "SN00000001"},
        {"firmware", [&](std::string& t) { return device->GetFirmwareVersion(t); }, "1.2.3"},
        {"date code", [&](std::string& t) { return device->GetDateCode(t); }, "20240115"},
    };
    for (const Case& c : texts) {
        std::string text;
        EXPECT_TRUE(c.read(text)) << c.what;
        EXPECT_EQ(text, c.expected) << c.what;
    }
    struct IntCase {
        const char* what;
        std::function<bool(int&)> read;
        // The expected return value. Where it is false, expected holds the preset, since a failed
        // read must leave the caller's variable alone.
        bool answers;
        int expected;
    };
    // Gives value A an object with 42 before the table is read; the other answering rows use what
    // the printer starts with.
    printers_.office->define_object(OidOf(OID_VALUE_A), KvoTypeSignedInt, Int(42), false);
    const IntCase ints[] = {
        {"value A", [&](int& v) { return device->GetValueA(v); }, true, 42},
        {"duplexer", [&](int& v) { return device->GetDuplexerState(v); }, true, 1},
        {"default tray", [&](int& v) { return device->GetDefaultTray(v); }, true, 1},
        {"tray lock", [&](int& v) { return device->GetTrayLock(v); }, true, 0},
        {"clean level", [&](int& v) { return device->GetCleanLevel(v); }, true, 0},
        {"setting H", [&](int& v) { return device->GetSettingH(v); }, true, 0},
        // Objects this printer does not have: the caller's preset stays.
        {"value B", [&](int& v) { return device->GetValueB(v); }, false, -9},
        {"value I", [&](int& v) { return device->GetValueI(v); }, false, -9},
    };
    for (const IntCase& c : ints) {
        // The preset -9 differs from every value an answering row expects, including 0, so an
        // untouched variable cannot pass for a successful read.
        int value = -9;
        EXPECT_EQ(c.read(value), c.answers) << c.what;
        EXPECT_EQ(value, c.expected) << c.what;
    }
    int value = 0;
    // GetValueE reports a result code where the other integer reads here report a bool:
    // KVO_E_NOOBJECT while the object is absent, then 0 together with the value once it is
    // defined.
    EXPECT_EQ(device->GetValueE(value), static_cast<int>(KVO_E_NOOBJECT));
    printers_.office->define_object(OidOf(OID_VALUE_E), KvoTypeEnum, Int(3), false);
    EXPECT_EQ(device->GetValueE(value), 0);
    EXPECT_EQ(value, 3);
}

// VRY counts when the command set names it and does not name PCL: "DYN,VRY" is true, "DYN,PCL,VRY"
// is false although VRY is in it, and "DYN,PCL,PJL" is false.
TEST_F(KvoDevice, SpeaksVryWhenTheDeviceIdItReadsNamesVryAndNotPcl) {
    struct Case {
        const char* commandSet;
        bool vry;
    };
    for (const Case c : {Case{"DYN,VRY", true}, Case{"DYN,PCL,VRY", false}, Case{"DYN,PCL,PJL", false}}) {
        // The printer's identity is changed before Make, so the new device finds this command set
        // whenever it asks for the device id.
        printers_.office->update([&](sim::PrinterState& s) { s.identity.command_set = c.commandSet; });
        EXPECT_EQ(Make()->IsVRYLanguage(), c.vry) << c.commandSet;
    }
    // A device id the library cannot read, or a library that does not load, says nothing of VRY.
    printers_.office->update([](sim::PrinterState& s) { s.identity.command_set = "DYN,VRY"; });
    // The command set still names VRY, so a false answer can come just from the failed read.
    // Clearing the fault afterwards proves it: the same printer then answers true.
    KvoPrinters::Faults().fail({"KvoGetDeviceId", "", 5, 0, 0});
    EXPECT_FALSE(Make()->IsVRYLanguage());
    KvoPrinters::Faults().clear();
    EXPECT_TRUE(Make()->IsVRYLanguage());
    EXPECT_FALSE(Make("Office", PORT_TYPE_USB, "nosuch.dll")->IsVRYLanguage());
}

// Port type decides how the printer is addressed: the USB printer by its port name, the network
// printer by the host address stored with its port.
TEST_F(KvoDevice, ConnectsByPortNameOrByTheNetworkPortsHostAddress) {
    auto local = Make("Office", PORT_TYPE_USB);
    auto network = Make("Lab", PORT_TYPE_NETWORK);
    std::string model;
    // Creating a device opens no session; the first operation does, which is why this is asked
    // before any read.
    EXPECT_FALSE(local->IsConnected());
    EXPECT_TRUE(local->GetModelName(model));
    EXPECT_TRUE(network->GetModelName(model));
    EXPECT_TRUE(local->IsConnected());
    // The records are in call order, so the first belongs to local and the second to network,
    // following the two GetModelName calls above.
    const auto opens = KvoPrinters::CallsTo("KvoOpen");
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].target, "USB001");
    EXPECT_EQ(opens[1].target, "10.0.0.7");
    EXPECT_NE(opens[0].detail, opens[1].detail);  // port name, then host address
    // Each device loads its own library and opens its own session.
    EXPECT_EQ(KvoPrinters::CallsTo("KVOInitRtlProcs").size(), 2u);
    EXPECT_EQ(KvoPrinters::Library().open_sessions(), 2u);
    // Destroying a device closes its own session and leaves the other device's session open.
    network.reset();
    EXPECT_EQ(KvoPrinters::Library().open_sessions(), 1u);
}

// Tries a read, a service request and the Bluetooth command, since each must report the failed
// load by returning false and not by crashing.
TEST_F(KvoDevice, LibraryThatDoesNotLoadFailsEveryOperation) {
    auto device = Make("Office", PORT_TYPE_USB, "nosuch.dll");
    std::string model;
    EXPECT_FALSE(device->GetModelName(model));
    EXPECT_FALSE(device->PrintConfigurationPage());
    EXPECT_FALSE(device->SendBluetoothCommand());
    EXPECT_FALSE(device->IsConnected());
    // Must come before the second device is used, because that device loads a real library and
    // adds calls to the same log.
    EXPECT_EQ(KvoPrinters::LibraryCalls(), 0u);
    // An empty name is the maker's default library.
    auto byDefault = Make("Office", PORT_TYPE_USB, "");
    EXPECT_TRUE(byDefault->GetModelName(model));
}

// No printer named "Nobody" is installed, so no port can be found for it.
TEST_F(KvoDevice, PrinterWithoutAPortDoesNotConnect) {
    auto device = Make("Nobody", PORT_TYPE_USB);
    std::string model;
    EXPECT_FALSE(device->GetModelName(model));
    EXPECT_FALSE(device->IsConnected());
    // The next operation tries again.
    EXPECT_FALSE(device->GetModelName(model));
    // One KvoOpen for each of the two reads: a failed connection is not remembered, so a printer
    // that appears later can still be reached by the same device.
    EXPECT_EQ(KvoPrinters::CallsTo("KvoOpen").size(), 2u);
}

// Covers the event signalled before the first connection, then reset, then signalled again while a
// session is open.
TEST_F(KvoDevice, SignalledCancelEventStopsEveryRequestButTheBluetoothCommand) {
    // Manual reset and signalled from the start. An auto-reset event would be cleared by the first
    // wait that sees it, and the following requests would go through.
    HANDLE cancel = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    ASSERT_NE(cancel, nullptr);
    auto device = Make("Office", PORT_TYPE_USB, nullptr, cancel);
    std::string model;
    int value = 0;
    std::vector<CPenSupply> pens;
    // A text, an integer, a service request and a list query, so each kind of request is shown to
    // look at the event.
    EXPECT_FALSE(device->GetModelName(model));
    EXPECT_FALSE(device->GetDefaultTray(value));
    EXPECT_FALSE(device->PrintConfigurationPage());
    EXPECT_FALSE(device->GetPenSupplies(&pens, 3));
    // Not even the library's start entry was called, so the event is looked at before anything is
    // loaded or opened.
    EXPECT_EQ(KvoPrinters::LibraryCalls(), 0u);
    // Cancelling is not final: once the event is reset, the same device connects and reads.
    ResetEvent(cancel);
    EXPECT_TRUE(device->GetModelName(model));
    SetEvent(cancel);
    // The successful read above left its calls in the log; they are dropped so that the next count
    // covers the cancelled read alone.
    KvoPrinters::Calls().clear();
    EXPECT_FALSE(device->GetModelName(model));
    EXPECT_EQ(KvoPrinters::LibraryCalls(), 0u);
    // The event is still signalled here, and the command is sent all the same.
    EXPECT_TRUE(device->SendBluetoothCommand());
    EXPECT_EQ(KvoPrinters::CallsTo("KvoSetObject").size(), 1u);
    // The device was given the event's handle, so it is destroyed before the handle is closed.
    device.reset();
    CloseHandle(cancel);
}

TEST_F(KvoDevice, ValueTableIsSetOnlyWhenAllSixMembersWere) {
    auto device = Make();
    // The third member is refused; the other five are still written.
    KvoPrinters::Faults().fail({"KvoSetObject", "", KVO_E_TYPE, 2, 1});
    // The fault set above lets two calls pass and fails one, so it hits the third member in the
    // first round and is used up before the second.
    const int values[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(device->SetValueTable(values));
    EXPECT_EQ(KvoPrinters::CallsTo("KvoSetObject").size(), 6u);
    // Without the fault all six succeed, which brings the count from 6 to 12. The null table after
    // it is refused without a write, so the count stays there.
    EXPECT_TRUE(device->SetValueTable(values));
    EXPECT_FALSE(device->SetValueTable(nullptr));
    EXPECT_EQ(KvoPrinters::CallsTo("KvoSetObject").size(), 12u);
}

// These two operations return false without loading the library or opening a session, even with a
// valid array of values.
TEST_F(KvoDevice, OperationsTheRouteDoesNotOfferSendNothing) {
    auto device = Make();
    const int values[3] = {1, 2, 3};
    EXPECT_FALSE(device->SendAlignmentValues(values, 3, 1));
    EXPECT_FALSE(device->RequestLangService());
    EXPECT_EQ(KvoPrinters::LibraryCalls(), 0u);
}

// GetIntAny and GetStringAny try a list of identifiers in order. A missing object moves them on to
// the next one; an answer or a lost connection ends the search.
TEST_F(KvoDevice, AnyReadStopsAtTheFirstAnswerOrALostConnection) {
    auto device = Make();
    // The first is missing and the second answers with 80, so two reads are made and the third
    // identifier is not asked for.
    const KvoOid missingThenLevel[] = {OID_SPARE_1, OID_SUPPLY_LEVEL[0], OID_SUPPLY_LEVEL[1]};
    int value = -1;
    EXPECT_EQ(device->GetIntAny(missingThenLevel, 3, &value, nullptr), KVO_S_OK);
    EXPECT_EQ(value, 80);
    EXPECT_EQ(KvoPrinters::CallsTo("KvoGetObject").size(), 2u);
    const KvoOid missing[] = {OID_SPARE_1, OID_SPARE_2};
    // When nothing answers, the result is the error of the missing object. A count of 0 gives
    // KVO_S_OK without a read, so success alone does not prove that the value was set.
    EXPECT_EQ(device->GetIntAny(missing, 2, &value, nullptr), KVO_E_NOOBJECT);
    EXPECT_EQ(device->GetIntAny(missing, 0, &value, nullptr), KVO_S_OK);
    KvoPrinters::Faults().fail({"KvoGetObject", "", KVO_E_CONNECTION, 0, 1});
    KvoPrinters::Calls().clear();
    // The list is the one that succeeded above. One read instead of two shows that the loss is not
    // treated like a missing object.
    EXPECT_EQ(device->GetIntAny(missingThenLevel, 3, &value, nullptr), KVO_E_CONNECTION);
    EXPECT_EQ(KvoPrinters::CallsTo("KvoGetObject").size(), 1u);
    std::string text;
    // The text form skips a missing object in the same way, and it succeeds right after the loss,
    // so the device has recovered its connection.
    const KvoOid texts[] = {OID_SPARE_1, OID_MODEL_NAME};
    EXPECT_EQ(device->GetStringAny(texts, 2, &text, nullptr, 64), KVO_S_OK);
    EXPECT_EQ(text, "Torvane Inkjet 5100");
}

// Like KvoDevice it gives each test its own printers, but the radio is absent until a test calls
// Radio.
class KvoBluetooth : public testing::Test {
protected:
    KvoPrinters printers_;

    // Gives "Office" a radio with a fixed name and address; the code is the part that tests vary,
    // because the flags are derived from it.
    void Radio(std::uint8_t code) {
        printers_.office->update([code](sim::PrinterState& state) {
            state.bluetooth.present = true;
            state.bluetooth.address = {0x00, 0x1B, 0xDC, 0x0F, 0x2A, 0x33};
            state.bluetooth.name = "Desk";
            state.bluetooth.code = code;
        });
    }
};

// The six address bytes are returned as two-digit upper-case hexadecimal joined by colons, so 0x0F
// keeps its leading zero. The code 0x3F sets both flags.
TEST_F(KvoBluetooth, InfoHoldsNameAddressAndTheFlagsOfTheCode) {
    Radio(0x3F);
    CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
    BluetoothInfo info;
    ASSERT_TRUE(device.GetBluetoothInfo(info));
    EXPECT_EQ(info.name, "Desk");
    EXPECT_EQ(info.address, "00:1B:DC:0F:2A:33");
    EXPECT_EQ(info.flag1, 1);
    EXPECT_EQ(info.flag2, 1);
}

TEST_F(KvoBluetooth, CodeThatCannotBeReadCountsAsZero) {
    Radio(0x3F);
    // Just the code object goes; the radio itself stays, so the query still succeeds and has to
    // work with a code of zero.
    printers_.office->remove_object(OidOf(OID_BT_CODE));
    CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
    BluetoothInfo info;
    // Preset to 1 so that the 0 expected below proves the flag was written. A code of zero gives
    // flag1 0 but flag2 1, so the two flags do not follow the code in the same way.
    info.flag1 = 1;
    info.flag2 = 1;
    ASSERT_TRUE(device.GetBluetoothInfo(info));
    EXPECT_EQ(info.flag1, 0);
    EXPECT_EQ(info.flag2, 1);
}

// Radio is not called here. The query must report false and leave the address empty.
TEST_F(KvoBluetooth, PrinterWithoutARadioAnswersFalse) {
    CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
    BluetoothInfo info;
    EXPECT_FALSE(device.GetBluetoothInfo(info));
    EXPECT_EQ(info.address, "");
}

// The factory answers an unknown kind with a null pointer, so callers have to test the result
// before using it.
TEST(DeviceFactory, MakesTheManagementKindAndNothingForUnknownKinds) {
    KvoPrinters printers;
    for (int kind : {0, 3, -1}) {
        EXPECT_EQ(CreateDevice(kind, "Office", PORT_TYPE_USB, {}, INVALID_HANDLE_VALUE), nullptr)
            << kind;
    }
    DeviceOptions options;
    // Differs from the file name kvolink12.dll in case alone; Windows compares module names
    // without regard to case, so it loads the same library.
    options.libraryName = "KVOLINK12.DLL";
    // Held as a raw pointer because this test covers DestroyDevice, the factory's own way of
    // giving a device back.
    ADevice* device = CreateDevice(DEVICE_KIND_KVO, "Office", PORT_TYPE_USB, options,
                                   INVALID_HANDLE_VALUE);
    ASSERT_NE(device, nullptr);
    std::string model;
    EXPECT_TRUE(device->GetModelName(model));
    DestroyDevice(device);
    // The read opened a session, so zero here shows that destroying the device closed it. A null
    // pointer is accepted as well.
    EXPECT_EQ(KvoPrinters::Library().open_sessions(), 0u);
    DestroyDevice(nullptr);
}

}  // namespace
