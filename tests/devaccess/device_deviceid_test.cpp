// The device of the device-id route: what it reads from the device id and counters, and that
// every command goes to the printer's language writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devaccess/device.h"
#include "devaccess/device_deviceid.h"
#include "device_machine.h"
#include "kvolink.h"

namespace {

using devtest::CounterPrinter;
using devtest::DeviceMachine;

// One 8-digit pen record of the version-3 layout.
struct PenBits {
    // The defaults describe a supply of type 1 in good condition, so a test sets only the bits it
    // is about. A printhead needs both flags changed, as Head does.
    bool printhead = false, supply = true;
    // Widths follow from the shifts in Record: type has six bits, penClass five, condition three
    // and health two.
    int type = 1, penClass = 0, condition = 0, health = 0;
    bool flag8 = false;
    int level = 0;
};
// Packs the fields into 32 bits and prints them as eight hex digits. The default pen with
// condition 3 is 0x40000000 + 0x01000000 + 0x00030000, which gives "41030000".
std::string Record(const PenBits& p) {
    // Nothing is masked, so a value too large for its field would spill into the next one: type
    // has to stay below 64 and condition below 8.
    const unsigned v = (p.printhead ? 1u << 31 : 0) | (p.supply ? 1u << 30 : 0) |
                       static_cast<unsigned>(p.type) << 24 | static_cast<unsigned>(p.penClass) << 19 |
                       static_cast<unsigned>(p.condition) << 16 | static_cast<unsigned>(p.health) << 14 |
                       (p.flag8 ? 1u << 8 : 0) | static_cast<unsigned>(p.level);
    // Eight digits and the terminating NUL.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}
// A version-3 "S" value holding the pens.
std::string Status(const std::vector<PenBits>& pens) {
    // Nineteen characters come before the records: the version, sixteen zeros and one hex digit
    // for the number of pens. That single digit limits a list to fifteen pens. With one pen the
    // value is 27 characters long.
    std::string s = "03" + std::string(14, '0') + "00" + "0123456789ABCDEF"[pens.size()];
    for (const auto& p : pens) s += Record(p);
    return s;
}

// A device on a PCL printer with counters on USB001.
struct DeviceFixture {
    // Comes before the device so that it outlives it; members are destroyed in reverse order.
    DeviceMachine m;
    std::shared_ptr<CounterPrinter> printer = std::make_shared<CounterPrinter>();
    std::unique_ptr<CDeviceDeviceId> device;

    // The extra fields go last in the device id, after the command set that decides on the
    // language writer and the counters. Tests that need another id replace printer->id afterwards.
    explicit DeviceFixture(const std::string& fields, const char* commandSet = "PCL,DYN",
                           bool registryCounters = false) {
        machine::PrinterDescription queue;
        queue.name = "P";
        queue.port = "USB001";
        queue.driver = "Inkjet 5000 Series";
        DeviceMachine::Printers().add_printer(queue, printer);
        printer->id = std::string("MFG:Maker;MDL:Inkjet 5000;CMD:") + commandSet + ";SN:CN0001;" + fields;
        // Made only after the printer has its queue and device id, which the device uses to find
        // its port, writer and counters.
        device = std::make_unique<CDeviceDeviceId>("P", PORT_TYPE_USB, registryCounters,
                                                   INVALID_HANDLE_VALUE);
        DeviceMachine::Clock().advance(10000);
    }
};

TEST(DeviceIdDevice, ModelAndSerialNumberComeFromTheDeviceIdReadAfresh) {
    DeviceFixture f("");
    std::string text;
    ASSERT_TRUE(f.device->GetModelName(text));
    EXPECT_EQ(text, "Inkjet 5000");
    // Changed while the device is in use. The new name must show on the next call, so an id kept
    // from an earlier read would fail here.
    f.printer->id = "MFG:Maker;MDL:Renamed;SN:;";
    ASSERT_TRUE(f.device->GetModelName(text));
    EXPECT_EQ(text, "Renamed");
    text = "stale";
    ASSERT_TRUE(f.device->GetSerialNumber(text));
    EXPECT_EQ(text, "");  // an empty value is still an answer
    // With no device id at all both calls answer false, unlike the empty serial number above, and
    // the text stays as it was.
    DeviceMachine::Faults().break_device_id("P", {machine::DeviceIdAnswer::Kind::Empty, ""});
    text = "kept";
    EXPECT_FALSE(f.device->GetModelName(text));
    EXPECT_FALSE(f.device->GetSerialNumber(text));
    EXPECT_EQ(text, "kept");
}

struct CounterTextCase {
    const char* name;
    // The counter number the device must ask for. It is checked even in the rows that fail.
    unsigned counter;
    const char* value;  // null: the printer has no such counter
    std::function<bool(ADevice&, std::string&)> read;
    bool answered;
    const char* text;
};

class DeviceCounterText : public ::testing::TestWithParam<CounterTextCase> {};

// Every reader has a minimum length for the counter text, and a text below it counts as no answer.
// The caller's string is then left alone, as it is when the counter does not exist.
TEST_P(DeviceCounterText, NeedsTheCounterAndItsLength) {
    const CounterTextCase& c = GetParam();
    DeviceFixture f("");
    if (c.value != nullptr) f.printer->counters[c.counter] = c.value;
    std::string text = "untouched";
    EXPECT_EQ(c.read(*f.device, text), c.answered);
    EXPECT_EQ(text, c.answered ? c.text : "untouched");
    ASSERT_FALSE(f.printer->requested.empty());
    // Only the first request is compared, because the trailer is recorded too, as counter 0.
    EXPECT_EQ(f.printer->requested.front(), c.counter);
}

const auto kProductNumber = [](ADevice& d, std::string& t) { return d.GetProductNumber(t); };
const auto kFirmware = [](ADevice& d, std::string& t) { return d.GetFirmwareVersion(t); };
const auto kDateCode = [](ADevice& d, std::string& t) { return d.GetDateCode(t); };
// Turns the int reader into a text reader so that it fits the same table. On failure the text is
// not written, which keeps "untouched" visible.
const auto kValueA = [](ADevice& d, std::string& t) {
    int value = -1;
    const bool ok = d.GetValueA(value);
    if (ok) t = std::to_string(value);
    return ok;
};

// The limits are tried from both sides. A product number needs five characters, two for each
// letter and at least one between them: "0387" fails and "13X26" becomes "MXZ". Value A skips four
// characters and needs a fifth, so "ABCD7" gives 7. Firmware and date code need two characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceCounterText,
    ::testing::Values(
        CounterTextCase{"ProductNumber", 249, "03876501", kProductNumber, true, "C8765A"},
        CounterTextCase{"ProductNumberOfFourIsTooShort", 249, "0387", kProductNumber, false, ""},
        CounterTextCase{"ProductNumberOfFive", 249, "13X26", kProductNumber, true, "MXZ"},
        CounterTextCase{"NoProductNumber", 249, nullptr, kProductNumber, false, ""},
        CounterTextCase{"Firmware", 207, "1.2.3", kFirmware, true, "1.2.3"},
        CounterTextCase{"FirmwareOfOneIsTooShort", 207, "1", kFirmware, false, ""},
        CounterTextCase{"DateCode", 1, "2009-05", kDateCode, true, "2009-05"},
        CounterTextCase{"DateCodeOfOneIsTooShort", 1, "9", kDateCode, false, ""},
        CounterTextCase{"ValueAFromTheFifthCharacter", 140, "ABCD123", kValueA, true, "123"},
        CounterTextCase{"ValueAOfFourHasNoNumber", 140, "ABCD", kValueA, false, ""},
        CounterTextCase{"ValueAOfFive", 140, "ABCD7", kValueA, true, "7"}),
    [](const auto& test) { return std::string(test.param.name); });

struct ProductNumberCase {
    const char* counterText;
    const char* productNumber;
};

class ProductNumberLetters : public ::testing::TestWithParam<ProductNumberCase> {};

TEST_P(ProductNumberLetters, FirstAndLastGroupsAreLetters) {
    EXPECT_EQ(ProductNumberFromCounter(GetParam().counterText), GetParam().productNumber);
}

// The first two and the last two digits are places in the alphabet, and what lies between is
// copied. "03876501" splits into 03, 8765 and 01, giving C, 8765 and A; "0100002" splits into 01,
// 000 and 02.
INSTANTIATE_TEST_SUITE_P(Cases, ProductNumberLetters,
                         ::testing::Values(ProductNumberCase{"03876501", "C8765A"},
                                           ProductNumberCase{"1312345626", "M123456Z"},
                                           ProductNumberCase{"0100002", "A000B"},
                                           ProductNumberCase{"26ABC01", "ZABCA"},
                                           ProductNumberCase{"01X01", "AXA"}));

// Two getters are backed by counters, 12 for value B and 2 for setting A. The refusals after them
// must neither write to the printer nor touch the int.
TEST(DeviceIdDevice, IntegerCountersAndWhatThisRouteDoesNotOffer) {
    DeviceFixture f("");
    f.printer->counters[12] = "42";
    f.printer->counters[2] = "3";
    int value = -1;
    ASSERT_TRUE(f.device->GetValueB(value));
    EXPECT_EQ(value, 42);
    ASSERT_TRUE(f.device->GetSettingA(value));
    EXPECT_EQ(value, 3);
    // Set once for the whole run of refused getters; the comparison after them shows that none of
    // them stored anything.
    value = -1;
    EXPECT_FALSE(f.device->GetValueC(value));
    EXPECT_FALSE(f.device->GetValueD(value));
    EXPECT_FALSE(f.device->GetCleanLevel(value));
    EXPECT_FALSE(f.device->GetValueF(value));
    EXPECT_FALSE(f.device->GetSettingF(value));
    EXPECT_FALSE(f.device->GetSettingG(value));
    EXPECT_FALSE(f.device->GetValueG(value));
    EXPECT_FALSE(f.device->GetSettingH(value));
    EXPECT_FALSE(f.device->GetValueH(value));
    EXPECT_FALSE(f.device->GetValueI(value));
    EXPECT_FALSE(f.device->GetDuplexerState(value));
    EXPECT_FALSE(f.device->GetTrayLock(value));
    EXPECT_FALSE(f.device->GetDefaultTray(value));
    EXPECT_FALSE(f.device->SetTrayLock(1));
    EXPECT_FALSE(f.device->SetDefaultTray(1));
    EXPECT_FALSE(f.device->RequestService(1000));
    std::vector<CEPRInfo> epr;
    EXPECT_FALSE(f.device->GetEPRInfo(&epr));
    EXPECT_EQ(value, -1);
    // Not "read": this route has no such value.
    EXPECT_EQ(static_cast<KvoStatus>(f.device->GetValueE(value)), KVO_E_NOENTRY);
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(f.printer->received.empty());  // the two counter requests above
}

// DYN decides about counters and the language about the writer, independently of each other.
// Without DYN no request is sent, yet pages can still be printed.
TEST(DeviceIdDevice, WithoutDynThereAreNoCounters) {
    DeviceFixture f("", "PCL");
    f.printer->counters[249] = "03876501";
    std::string text;
    int value = -1;
    EXPECT_FALSE(f.device->GetProductNumber(text));
    EXPECT_FALSE(f.device->GetValueB(value));
    EXPECT_TRUE(f.printer->requested.empty());
    EXPECT_TRUE(f.device->PrintConfigurationPage());  // the writer is there all the same
}

// The command set has no DYN, so the answer can only come from the printer data. The empty traffic
// confirms that the printer was not asked.
TEST(DeviceIdDevice, RegistryCountersReadThePrinterData) {
    DeviceFixture f("", "PCL", /*registryCounters=*/true);
    machine::PrinterDataValue value;
    value.type = 1;
    const std::string text = "CTR:249 03876501;";
    // Stored without a terminating NUL; the reader has to manage with the length alone.
    value.data.assign(text.begin(), text.end());
    DeviceMachine::Queues().set_printer_data("P", "CTR:00249", value);
    std::string number;
    ASSERT_TRUE(f.device->GetProductNumber(number));
    EXPECT_EQ(number, "C8765A");
    EXPECT_TRUE(f.printer->received.empty());
}

// Every command of the device goes to the language writer, with its answer.
struct ForwardCase {
    const char* name;
    std::function<bool(ADevice&)> call;
    // False in two rows, RequestLangService and IsVRYLanguage, which the PCL writer answers
    // without sending anything.
    bool pcl;  // the PCL writer's answer on a working printer
    // Separate writes the printer received, not bytes. A command made of several parts counts each
    // part, such as 6 for SetValueTable.
    int writes;
};

class DeviceCommands : public ::testing::TestWithParam<ForwardCase> {};

// Shared by SendAlignmentValues and SetValueTable, so changing an entry affects both rows.
const int kValues[8] = {3, 1, 2, 3, 4, 5, 6, 7};

// Compares the answer and the number of writes, not the bytes. It shows that a device method
// reaches the writer and hands back its result.
TEST_P(DeviceCommands, GoThroughThePclWriter) {
    DeviceFixture f("");
    EXPECT_EQ(GetParam().call(*f.device), GetParam().pcl);
    EXPECT_EQ(static_cast<int>(f.printer->received.size()), GetParam().writes);
}

// MLC names neither language, so the device has no writer. Every row must then answer false
// without a write, including those that succeed with PCL.
TEST_P(DeviceCommands, AnswerFalseWithoutAWriter) {
    DeviceFixture f("", "MLC,DYN");
    EXPECT_FALSE(GetParam().call(*f.device));
    EXPECT_TRUE(f.printer->received.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, DeviceCommands,
    ::testing::Values(
        ForwardCase{"SetSettingA", [](ADevice& d) { return d.SetSettingA(1); }, true, 1},
        ForwardCase{"PrintAlignmentPage", [](ADevice& d) { return d.PrintAlignmentPage(); }, true, 1},
        ForwardCase{"RequestService1100", [](ADevice& d) { return d.RequestService1100(); }, true, 1},
        ForwardCase{"RequestService1152", [](ADevice& d) { return d.RequestService1152(); }, true, 1},
        ForwardCase{"SetValueD", [](ADevice& d) { return d.SetValueD(); }, true, 1},
        ForwardCase{"SendAlignmentValues", [](ADevice& d) { return d.SendAlignmentValues(kValues, 2, 1); }, true, 3},
        ForwardCase{"Clean", [](ADevice& d) { return d.Clean(2); }, true, 1},
        ForwardCase{"PrintConfigurationPage", [](ADevice& d) { return d.PrintConfigurationPage(); }, true, 1},
        ForwardCase{"PrintColorCalibrationPage", [](ADevice& d) { return d.PrintColorCalibrationPage(); }, true, 1},
        ForwardCase{"SetColorCalibration", [](ADevice& d) { return d.SetColorCalibration(0x102); }, true, 1},
        ForwardCase{"SetValueTable", [](ADevice& d) { return d.SetValueTable(kValues); }, true, 6},
        ForwardCase{"SetSettingB", [](ADevice& d) { return d.SetSettingB(1); }, true, 1},
        ForwardCase{"PrintValidationPage", [](ADevice& d) { return d.PrintValidationPage(); }, true, 1},
        ForwardCase{"RequestService259", [](ADevice& d) { return d.RequestService259(); }, true, 1},
        ForwardCase{"RequestService4", [](ADevice& d) { return d.RequestService4(); }, true, 1},
        ForwardCase{"SetSettingC", [](ADevice& d) { return d.SetSettingC(1); }, true, 1},
        ForwardCase{"PrintWirelessTestPage", [](ADevice& d) { return d.PrintWirelessTestPage(); }, true, 1},
        ForwardCase{"RequestService262", [](ADevice& d) { return d.RequestService262(); }, true, 1},
        ForwardCase{"RequestService263", [](ADevice& d) { return d.RequestService263(); }, true, 1},
        ForwardCase{"ClearSettingD", [](ADevice& d) { return d.ClearSettingD(); }, true, 1},
        ForwardCase{"SetSettingE", [](ADevice& d) { return d.SetSettingE(1); }, true, 1},
        ForwardCase{"RequestService1408", [](ADevice& d) { return d.RequestService1408(); }, true, 1},
        ForwardCase{"SetBluetoothName", [](ADevice& d) { return d.SetBluetoothName("n", 2); }, true, 2},
        ForwardCase{"SendBluetoothCommand", [](ADevice& d) { return d.SendBluetoothCommand(); }, true, 1},
        ForwardCase{"SetBluetoothText", [](ADevice& d) { return d.SetBluetoothText("t"); }, true, 1},
        ForwardCase{"SetSettingF", [](ADevice& d) { return d.SetSettingF(1); }, true, 1},
        ForwardCase{"SetSettingG", [](ADevice& d) { return d.SetSettingG(1); }, true, 1},
        ForwardCase{"SetSettingH", [](ADevice& d) { return d.SetSettingH(1); }, true, 1},
        ForwardCase{"RequestLangService", [](ADevice& d) { return d.RequestLangService(); }, false, 0},
        ForwardCase{"IsVRYLanguage", [](ADevice& d) { return d.IsVRYLanguage(); }, false, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// The two calls that PCL refuses succeed here. IsVRYLanguage sends nothing, so there are only two
// packets for three calls, in the order of the calls.
TEST(DeviceIdDevice, AVryPrinterGetsTheVryWriter) {
    DeviceFixture f("", "VRY,DYN");
    EXPECT_TRUE(f.device->IsVRYLanguage());
    EXPECT_TRUE(f.device->RequestLangService());
    EXPECT_TRUE(f.device->PrintConfigurationPage());
    EXPECT_EQ(f.printer->Traffic(),
              (std::vector<std::string>{"24 00 10 00 00 08 00 01 00 00 0E FF FF FF FF 24",
                                        "24 00 10 00 00 0C 00 01 00 00 15 00 0A FF FF 24"}));
}

// PCL wins whatever the order of the names. A search that took the first name found would give the
// other writer for the second text.
TEST(DeviceIdDevice, ACommandSetNamingBothLanguagesGetsThePclWriter) {
    for (const char* commands : {"PCL,VRY,DYN", "VRY,PCL,DYN"}) {
        DeviceFixture f("", commands);
        EXPECT_FALSE(f.device->IsVRYLanguage()) << commands;
        EXPECT_TRUE(f.device->PrintConfigurationPage()) << commands;
        const auto traffic = f.printer->Traffic();
        ASSERT_EQ(traffic.size(), 1u) << commands;
        EXPECT_EQ(traffic[0].substr(0, 2), "1B") << commands;  // a PCL escape, no VRY packet
    }
}

// A device can be built for a printer that does not exist. Each call then has to cope with the
// missing port, counters and writer by itself.
TEST(DeviceIdDevice, APrinterWithoutAPortAnswersNothing) {
    DeviceMachine m;
    CDeviceDeviceId device("Nobody", PORT_TYPE_USB, false, INVALID_HANDLE_VALUE);
    std::string text;
    std::vector<CPenSupply> supplies;
    std::vector<CPrintHead> heads;
    BluetoothInfo info;
    EXPECT_FALSE(device.GetModelName(text));
    EXPECT_FALSE(device.GetProductNumber(text));
    EXPECT_FALSE(device.GetPenSupplies(&supplies, 3));
    EXPECT_FALSE(device.GetPrintheads(&heads));
    EXPECT_FALSE(device.GetBluetoothInfo(info));
    EXPECT_FALSE(device.PrintConfigurationPage());
    // With registry counters the name is the key to the printer data. A null name gives no counter
    // object, and the call still has to answer false.
    CDeviceDeviceId unnamed(nullptr, PORT_TYPE_USB, true, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(unnamed.GetProductNumber(text));
}

// A supply as the device reports it, member by member that this route fills.
struct Supply {
    // The expected rows are filled by position, so the member order here is also the order of the
    // numbers in the tables below.
    int status, colorMask, level;
    std::string penId;
    int flag1, flag2, flag3, flag4, value1, counterValue;
    bool operator==(const Supply&) const = default;
};
// The test library finds this by argument lookup and uses it to show a failed comparison. It must
// stay in the same namespace as Supply.
void PrintTo(const Supply& s, std::ostream* os) {
    *os << "{status " << s.status << " mask " << s.colorMask << " level " << s.level << " id '"
        << s.penId << "' flags " << s.flag1 << s.flag2 << s.flag3 << s.flag4 << " values "
        << s.value1 << "/" << s.counterValue << "}";
}
// Reduces the device's list to the members this route fills, so that whole rows can be compared
// with ==. The members it leaves out are checked here on the way: the texts are empty and value6
// is 20 for every supply.
std::vector<Supply> Supplies(const std::vector<CPenSupply>& list) {
    std::vector<Supply> out;
    for (const auto& p : list) {
        EXPECT_EQ(p.text1, "");
        EXPECT_EQ(p.text2, "");
        EXPECT_EQ(p.text3, "");
        EXPECT_EQ(p.value6, 20);
        EXPECT_EQ(p.value2 + p.value3 + p.value4 + p.value5 + p.reserved1 + p.reserved2, 0);
        out.push_back({p.status, p.colorMask, p.level, p.penId, p.flag1, p.flag2, p.flag3, p.flag4,
                       p.value1, p.counterValue});
    }
    return out;
}

struct SupplyCase {
    const char* name;
    std::vector<PenBits> pens;
    // Comma-separated entries, each starting with its number in two hex digits. Entry 14, "0E",
    // has four digits for each pen and entry 5 has six. "0E00080004" therefore gives 0008 to the
    // first pen and 0004 to the second.
    const char* features;  // the "Z" value, or null for none
    // Bits that choose what is read: 1 the status, 2 the colour mask, 4 the level, and 0x08 or
    // 0x20 the values that need counters. What is not asked for keeps its starting value: status
    // 8, mask 0, level 0.
    int flags;
    std::vector<Supply> supplies;
};

// The arguments stand in order of use, not in the order of the record: condition, health, level,
// type. Type 1 has colour mask 8.
PenBits Pen(int condition, int health = 0, int level = 0, int type = 1) {
    PenBits p;
    p.condition = condition;
    p.health = health;
    p.level = level;
    p.type = type;
    return p;
}
// Clears the supply bit that is set by default, so the record counts as a printhead only.
PenBits Head(int type, int health) {
    PenBits p;
    p.printhead = true;
    p.supply = false;
    p.type = type;
    p.health = health;
    return p;
}

class DeviceSupplies : public ::testing::TestWithParam<SupplyCase> {};

TEST_P(DeviceSupplies, FromTheStatusAndFeatureValues) {
    const SupplyCase& c = GetParam();
    std::string fields = "S:" + Status(c.pens) + ";";
    if (c.features != nullptr) fields += std::string("Z:") + c.features + ";";
    DeviceFixture f(fields);
    // The old entry must be gone afterwards. The list is replaced, not added to.
    std::vector<CPenSupply> list{CPenSupply(1, 1, 1, 1, "old", "", "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)};
    ASSERT_TRUE(f.device->GetPenSupplies(&list, c.flags));
    EXPECT_EQ(Supplies(list), c.supplies);
    // 0x28 is 0x08 and 0x20 together. Without either bit the call has to manage with the device id
    // alone, since each counter read costs the time of a poll.
    if ((c.flags & 0x28) == 0) {
        EXPECT_TRUE(f.printer->requested.empty());  // no counter read
    }
}

// Health decides before condition: 1, 2 and 3 give status 5, 4 and 7, and only health 0 lets the
// condition count. Status 0, 1 and 10 raise a level below 5 to 5, while the others leave it alone,
// so condition 6 shows level 0. In entry 14 the bits 8 and 32 give status 10 and win over 4, 16
// and 64, which give 1: 0x0C is 8 + 4 and gives 10. An entry too short for all pens is ignored for
// all of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceSupplies,
    ::testing::Values(
        // Status from the health, then the condition; a supply that prints never shows below 5.
        SupplyCase{"GoodSupplyLevelRaised", {Pen(0)}, nullptr, 3, {{0, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"LevelAsked", {Pen(0, 0, 50)}, nullptr, 7, {{0, 8, 50, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Health1", {Pen(0, 1, 50)}, nullptr, 7, {{5, 8, 50, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Health2", {Pen(0, 2)}, nullptr, 3, {{4, 8, 0, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Health3", {Pen(0, 3)}, nullptr, 3, {{7, 8, 0, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Condition1", {Pen(1)}, nullptr, 3, {{0, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Condition2", {Pen(2)}, nullptr, 3, {{0, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Condition4", {Pen(4)}, nullptr, 3, {{0, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Condition5IsLow", {Pen(5)}, nullptr, 3, {{1, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Condition6", {Pen(6)}, nullptr, 3, {{2, 8, 0, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Condition7", {Pen(7)}, nullptr, 3, {{3, 8, 0, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"TypeZeroIsMissing", {Pen(0, 0, 50, 0)}, nullptr, 7, {{8, 0, 50, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"StatusNotAsked", {Pen(6, 0, 0, 5)}, nullptr, 2, {{8, 2, 0, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"NothingButLevel", {Pen(5, 0, 50, 5)}, nullptr, 4, {{8, 0, 50, "", 0, 0, 0, 0, 0, 0}}},
        // Condition 3 reads entry 14; a smart record with bit 23 makes it 5.
        SupplyCase{"Entry14Byte8", {Pen(3)}, "0E0008", 3, {{10, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Entry14Byte4", {Pen(3)}, "0E0004", 3, {{1, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Entry14Byte2", {Pen(3)}, "0E0002", 3, {{0, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Entry14Byte12", {Pen(3)}, "0E000C", 3, {{10, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Entry14Byte16", {Pen(3)}, "0E0010", 3, {{1, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Entry14Byte32", {Pen(3)}, "0E0020", 3, {{10, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Entry14Byte48", {Pen(3)}, "0E0030", 3, {{10, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Entry14Byte64", {Pen(3)}, "0E0040", 3, {{1, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Entry14TooShort", {Pen(3)}, "0E008", 3, {{0, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        // Sixteen bits for each pen of the record: two pens need 32.
        SupplyCase{"Entry14ShortOfTheSecondPen", {Pen(3), Pen(3)}, "0E0008", 3,
                   {{0, 8, 5, "", 0, 0, 0, 0, 0, 0}, {0, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Entry14Missing", {Pen(3)}, "0512", 3, {{0, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Entry14InPenOrder", {Pen(3), Pen(3)}, "0E00080004", 3,
                   {{10, 8, 5, "", 0, 0, 0, 0, 0, 0}, {1, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"SmartBit23MakesIt5", {Pen(3)}, "0E0008,05800000", 3,
                   {{5, 8, 0, "", 0, 0, 1, 0, 0, 0}}},
        SupplyCase{"SmartBit23OnlyOnHealth0", {Pen(3, 2)}, "0E0008,05800000", 3,
                   {{4, 8, 0, "", 0, 0, 1, 0, 0, 0}}},
        // Smart records count every pen, printheads included; printheads are no supplies.
        SupplyCase{"SmartFlagsByPenIndex", {Head(3, 0), Pen(0)}, "05000000400004", 3,
                   {{0, 8, 5, "", 1, 0, 1, 1, 0, 0}}},
        SupplyCase{"SmartFlag3ClearsFlag3", {Pen(0)}, "05000008", 3, {{0, 8, 5, "", 0, 0, 0, 0, 0, 0}}},
        SupplyCase{"Flag8OfTheRecord", {[] { PenBits p = Pen(0); p.flag8 = true; return p; }()},
                   nullptr, 3, {{0, 8, 5, "", 0, 1, 0, 0, 0, 0}}},
        SupplyCase{"ClassAHasNoSmartFlags", {[] { PenBits p = Pen(0); p.penClass = 9; return p; }()},
                   "05400004", 3, {{0, 8, 5, "", 1, 0, 0, 0, 0, 0}}},
        SupplyCase{"NoSupplies", {Head(3, 0)}, nullptr, 3, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// The two kinds of refusal differ. Bad arguments are turned down before the list is touched, while
// a status that cannot be decoded has already cost the caller the old entries.
TEST(DeviceSupplies, RefusalsLeaveTheListAsTheyShould) {
    DeviceFixture f("S:" + Status({Pen(0)}) + ";");
    std::vector<CPenSupply> list{CPenSupply(1, 1, 1, 1, "old", "", "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)};
    // No flags, or no list: false, nothing touched.
    EXPECT_FALSE(f.device->GetPenSupplies(&list, 0));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(f.device->GetPenSupplies(nullptr, 3));
    // A status value that does not decode: false, and the list is empty.
    f.printer->id = "MFG:Maker;MDL:Inkjet 5000;CMD:PCL,DYN;S:05;";
    EXPECT_FALSE(f.device->GetPenSupplies(&list, 3));
    EXPECT_TRUE(list.empty());
}

// The identities of up to three pens come from counters; class-B pens take a second one.
struct IdentityCase {
    const char* name;
    // 0 stands for an ordinary pen; 15 and 21 are classes that need a second counter for each pen.
    int penClass;
    // The counter that belongs to a pen depends on this number too, not on its position alone. A
    // single pen uses 28, while the first of two uses 29.
    int penCount;
    std::vector<std::string> penIds;
    // The order matters: each pen's first counter is directly followed by its second, before the
    // next pen is asked.
    std::vector<unsigned> counters;  // asked for, trailers left out
};

class PenIdentities : public ::testing::TestWithParam<IdentityCase> {};

// All pens of a row are alike, so the different identities can come only from the counters chosen
// by count and index. With four pens no identity is read at all.
TEST_P(PenIdentities, ComeFromCountersByPenCountAndIndex) {
    const IdentityCase& c = GetParam();
    std::vector<PenBits> pens;
    for (int i = 0; i < c.penCount; ++i) {
        PenBits p = Pen(0);
        p.penClass = c.penClass;
        pens.push_back(p);
    }
    DeviceFixture f("S:" + Status(pens) + ";");
    // Some values are chosen for their bit patterns: -1 and 4294967295 are both FFFFFFFF in 32
    // bits, which shows whether the shifts are done without a sign.
    f.printer->counters = {{28, "255"}, {29, "1"}, {303, "-1"}, {301, "9"}, {302, "8"}, {304, "4294967295"}};
    std::vector<CPenSupply> list;
    ASSERT_TRUE(f.device->GetPenSupplies(&list, 0x08 | 3));
    std::vector<std::string> ids;
    for (const auto& p : list) ids.push_back(p.penId);
    EXPECT_EQ(ids, c.penIds);
    std::vector<unsigned> asked;
    for (unsigned id : f.printer->requested) {
        // Each request is followed by a trailer that the printer records as counter 0.
        if (id != 0) asked.push_back(id);
    }
    EXPECT_EQ(asked, c.counters);
}

// With 255 as first and 9 as second, 9 >> 3 is 1 and 9 << 29 keeps only 20000000 in 32 bits. OR
// with FF gives 200000FF, so the text is "00000001200000FF". For the middle pen 4294967295 >> 3
// must be 1FFFFFFF; a shift that copied the sign would give FFFFFFFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, PenIdentities,
    ::testing::Values(
        IdentityCase{"OnePen", 0, 1, {"000000FF"}, {28}},
        IdentityCase{"TwoPens", 0, 2, {"00000001", "000000FF"}, {29, 28}},
        IdentityCase{"ThreePens", 0, 3, {"00000001", "FFFFFFFF", "000000FF"}, {29, 303, 28}},
        IdentityCase{"FourPensHaveNone", 0, 4, {"", "", "", ""}, {}},
        // second >> 3, then first OR second << 29, both as 32-bit patterns.
        IdentityCase{"ClassBOnePen", 15, 1, {"00000001200000FF"}, {28, 301}},
        IdentityCase{"ClassBThreePens", 21, 3,
                     {"0000000100000001", "1FFFFFFFFFFFFFFF", "00000001200000FF"},
                     {29, 302, 303, 304, 28, 301}}),
    [](const auto& test) { return std::string(test.param.name); });

// One pen's missing counter must not stop the others: the call succeeds, and the second pen still
// gets its identity. An empty penId is therefore the only sign of the failure.
TEST(PenIdentities, AFirstCounterThatDoesNotAnswerLeavesThePenIdEmpty) {
    PenBits p = Pen(0);
    p.penClass = 15;
    DeviceFixture f("S:" + Status({p, Pen(0)}) + ";");
    f.printer->counters = {{28, "255"}};  // 29 and 301 are missing
    std::vector<CPenSupply> list;
    // 0x20 alone is enough to have the identities read, without 0x08.
    ASSERT_TRUE(f.device->GetPenSupplies(&list, 0x20));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].penId, "");
    EXPECT_EQ(list[1].penId, "000000FF");
}

// For class 23 the pen type chooses the counters, not the position or the number of pens, so the
// limit of three does not apply to these seven. The second counter lies six above the first, as
// with 309 and 315. Type 2 has no pair and keeps zeros.
TEST(PenIdentities, PairedClassPensReadTwoValuesByPenType) {
    std::vector<PenBits> pens;
    for (int type : {1, 4, 5, 6, 7, 8, 2}) {
        PenBits p = Pen(0, 0, 0, type);
        p.penClass = 23;
        pens.push_back(p);
    }
    DeviceFixture f("S:" + Status(pens) + ";");
    for (unsigned id : {309u, 312u, 314u, 310u, 311u, 313u}) f.printer->counters[id] = std::to_string(id);
    // Ten times the number, so that a value taken from the wrong member of the pair cannot look
    // right.
    for (unsigned id : {315u, 318u, 320u, 316u, 317u, 319u}) f.printer->counters[id] = std::to_string(id * 10);
    std::vector<CPenSupply> list;
    ASSERT_TRUE(f.device->GetPenSupplies(&list, 0x08));
    std::vector<std::pair<int, int>> values;
    for (const auto& s : list) {
        values.emplace_back(s.value1, s.counterValue);
        EXPECT_EQ(s.penId, "");
    }
    EXPECT_EQ(values, (std::vector<std::pair<int, int>>{
                          {309, 3150}, {312, 3180}, {314, 3200}, {310, 3160}, {311, 3170}, {313, 3190}, {0, 0}}));
}

struct HeadCase {
    const char* name;
    std::vector<PenBits> pens;
    // In the order of the records, with the supplies left out.
    std::vector<std::pair<int, int>> heads;  // state, colour mask
};

class DevicePrintheads : public ::testing::TestWithParam<HeadCase> {};

// The health bits become the state directly, 0 to 3. Types 0 and 63 mean that no head is there,
// which gives state 4 and mask 0 whatever the health says. A status that holds only supplies still
// answers true, with an empty list.
TEST_P(DevicePrintheads, FromTheStatusValue) {
    DeviceFixture f("S:" + Status(GetParam().pens) + ";");
    // An entry left from before, which has to disappear even when no printhead is found.
    std::vector<CPrintHead> list{CPrintHead(9, 9)};
    ASSERT_TRUE(f.device->GetPrintheads(&list));
    std::vector<std::pair<int, int>> heads;
    for (const auto& h : list) heads.emplace_back(h.state, h.colorMask);
    EXPECT_EQ(heads, GetParam().heads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevicePrintheads,
    ::testing::Values(HeadCase{"HealthIsTheState", {Head(3, 0), Pen(0), Head(6, 2)}, {{0, 392}, {2, 4}}},
                      HeadCase{"TypeZeroIsMissing", {Head(0, 1)}, {{4, 0}}},
                      HeadCase{"Type63IsMissing", {Head(63, 1)}, {{4, 0}}},
                      HeadCase{"Health3", {Head(2, 3)}, {{3, 7}}},
                      HeadCase{"SuppliesOnly", {Pen(0)}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// The list is emptied although the call fails, just as with supplies. A caller who wants to keep
// the old heads has to pass a separate list.
TEST(DevicePrintheads, AStatusThatDoesNotDecodeEmptiesTheList) {
    DeviceFixture f("S:7F;");
    std::vector<CPrintHead> list{CPrintHead(9, 9)};
    EXPECT_FALSE(f.device->GetPrintheads(&list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(f.device->GetPrintheads(nullptr));
}

struct BluetoothCase {
    const char* name;
    const char* value;
    // Tells only whether a name was found. The address can be filled in although this is false.
    bool answered;
    const char* address;
    const char* deviceName;
    int flag1, flag2;  // flag2 starts at 7, so an unchanged one shows
};

class DeviceBluetooth : public ::testing::TestWithParam<BluetoothCase> {};

// The value holds twelve address digits, one separator, the name as pairs of hex digits, a comma
// and an eight-digit code. The parts are read in that order, which is why a missing comma costs
// the name and the flags but not the address.
TEST_P(DeviceBluetooth, FromTheBtValue) {
    const BluetoothCase& c = GetParam();
    DeviceFixture f(std::string("BT:") + c.value + ";");
    BluetoothInfo info;
    // 7 is neither 0 nor 1, so it reveals a flag that was never written.
    info.flag1 = 7;
    info.flag2 = 7;
    EXPECT_EQ(f.device->GetBluetoothInfo(info), c.answered);
    // Compared for refused values as well, because what has been stored by then is part of the
    // behaviour.
    EXPECT_EQ(info.address, c.address);
    EXPECT_EQ(info.name, c.deviceName);
    EXPECT_EQ(info.flag1, c.flag1);
    EXPECT_EQ(info.flag2, c.flag2);
}

// Macros, because the rows join them with the literals beside them; a constant variable could not
// be joined that way.
#define BT_ADDR "0011223344AA"
#define BT_PAIRS "00:11:22:33:44:AA"

// Only the last two digits of the code matter. In the first of them 3 or B sets flag1 and 0 or 8
// clears it; in the last, F sets flag2, 2 clears it and 0 leaves it alone. "B0" thus gives 1 and
// an untouched 7. A code shorter than eight digits reads as zeros, so "3F" alone does not set
// flag1. In the name "4G" the G counts as 0, which makes 0x40, the '@'. The address is split into
// pairs without a change of case.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceBluetooth,
    ::testing::Values(
        BluetoothCase{"Code3F", BT_ADDR "_4142,0000003F", true, BT_PAIRS, "AB", 1, 1},
        BluetoothCase{"Code3fLower", BT_ADDR "_4142,0000003f", true, BT_PAIRS, "AB", 1, 1},
        BluetoothCase{"Code02", BT_ADDR "_41,00000002", true, BT_PAIRS, "A", 0, 0},
        BluetoothCase{"Code82", BT_ADDR "_41,00000082", true, BT_PAIRS, "A", 0, 0},
        BluetoothCase{"Code32", BT_ADDR "_41,00000032", true, BT_PAIRS, "A", 1, 0},
        BluetoothCase{"CodeB2", BT_ADDR "_41,000000B2", true, BT_PAIRS, "A", 1, 0},
        BluetoothCase{"CodeB2Lower", BT_ADDR "_41,000000b2", true, BT_PAIRS, "A", 1, 0},
        BluetoothCase{"Code0F", BT_ADDR "_41,0000000F", true, BT_PAIRS, "A", 0, 1},
        BluetoothCase{"Code8F", BT_ADDR "_41,0000008F", true, BT_PAIRS, "A", 0, 1},
        BluetoothCase{"CodeBF", BT_ADDR "_41,000000BF", true, BT_PAIRS, "A", 1, 1},
        BluetoothCase{"Code30KeepsFlag2", BT_ADDR "_41,00000030", true, BT_PAIRS, "A", 1, 7},
        BluetoothCase{"CodeB0KeepsFlag2", BT_ADDR "_41,000000B0", true, BT_PAIRS, "A", 1, 7},
        BluetoothCase{"Code00KeepsFlag2", BT_ADDR "_41,00000000", true, BT_PAIRS, "A", 0, 7},
        BluetoothCase{"Code80KeepsFlag2", BT_ADDR "_41,00000080", true, BT_PAIRS, "A", 0, 7},
        // Only the listed digits count; others read as 0.
        BluetoothCase{"OtherDigitsAreZero", BT_ADDR "_41,000000A7", true, BT_PAIRS, "A", 0, 7},
        BluetoothCase{"CodeCutShort", BT_ADDR "_4142,3F", true, BT_PAIRS, "AB", 0, 7},
        BluetoothCase{"OddNameDigitIgnored", BT_ADDR "_414,0000003F", true, BT_PAIRS, "A", 1, 1},
        BluetoothCase{"NonHexNameDigitsAreZero", BT_ADDR "_4G,0000003F", true, BT_PAIRS, "@", 1, 1},
        BluetoothCase{"AddressAsItStands", "0a1b2c3d4e5f_41,0000003F", true, "0a:1b:2c:3d:4e:5f", "A", 1, 1},
        // Without a name before a ',' there is no answer, though the address is kept.
        BluetoothCase{"NoComma", BT_ADDR "_4142", false, BT_PAIRS, "", 7, 7},
        BluetoothCase{"CommaFirst", BT_ADDR "_,0000003F", false, BT_PAIRS, "", 7, 7},
        BluetoothCase{"ThirteenCharacters", BT_ADDR "_", false, BT_PAIRS, "", 7, 7},
        BluetoothCase{"TwelveCharacters", BT_ADDR, false, "", "", 7, 7},
        BluetoothCase{"Empty", "", false, "", "", 7, 7}),
    [](const auto& test) { return std::string(test.param.name); });

// The factory returns a plain pointer that the caller owns and has to give back through
// DestroyDevice. Reading the model shows that the printer name and port type were passed on.
TEST(DeviceFactory, MakesTheDeviceIdKind) {
    DeviceFixture f("");
    DeviceOptions options;
    ADevice* device = CreateDevice(DEVICE_KIND_DEVICEID, "P", PORT_TYPE_USB, options, INVALID_HANDLE_VALUE);
    ASSERT_NE(dynamic_cast<CDeviceDeviceId*>(device), nullptr);
    std::string model;
    EXPECT_TRUE(device->GetModelName(model));
    EXPECT_EQ(model, "Inkjet 5000");
    DestroyDevice(device);
}

}  // namespace
