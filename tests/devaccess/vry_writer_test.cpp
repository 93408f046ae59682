// The VRY writer's packets, operation by operation, and the operations VRY cannot express.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devaccess/device.h"
#include "devaccess/device_lang_vry.h"
#include "devaccess/device_port.h"
#include "device_machine.h"
#include "fake_port.h"

namespace {

using devtest::FakePort;

// Compares what the VRY writer sends with expected packets spelled as spaced hexadecimal. One
// table, VryCases(), drives two parameterised suites: the first runs its rows on a FakePort that
// records writes and can refuse to open or write, the second sends the same rows through a port
// from CreateDevicePort to a simulated printer. A row's bytes decide both expectations: with text
// the call must return true and make that single write, with null it must return false and send
// nothing. The single tests cover worked examples, packet size, a missing port and the counter
// request.
struct VryCase {
    const char* name;
    // Takes the writer as an argument, so one row can run on whatever port each test has set up.
    std::function<bool(CDeviceLangVRY&)> call;
    const char* bytes;  // everything the command sends, in its one write; null: nothing is sent
};

// The fixed part of a packet up to its code: '$', length 16, kind 12 (settings) or 8 (service).
#define SET "24 00 10 00 00 0C 00 01 00 00 "
// A macro, so that it joins with the literals next to it; the space at its end keeps the bytes
// apart. Ten bytes stand here, and a code, four data bytes and the closing 24 bring the packet to
// the 16 its length field states.
#define SVC "24 00 10 00 00 08 00 01 00 00 "

// Type and x1..x7 of an alignment command without a pattern.
bool Align(CDeviceLangVRY& w, int type) {
    // Apart from the type the values all differ, so the expected bytes show which one went where.
    // The fifth, 0x0105, needs two bytes and appears as 01 05 in the closing 0B packet.
    const int values[8] = {type, 0x11, 0x12, 0x13, 0x14, 0x0105, 0x16, 0x17};
    // Selector 0 asks for the command without a pattern; it needs all eight values, and a row with
    // seven is refused.
    return w.SendAlignmentValues(values, 8, 0);
}
const int kNine[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// Built on first use and shared by both suites, so a row added here is tested on the fake port and
// on the simulated printer.
const std::vector<VryCase>& VryCases() {
    // Values are cut to the room they have: 0x71234 is sent as 12 34, high byte first, and
    // SetSettingB sends only 34 of 0x1234. Clean sends its level plus one, and the unlisted level
    // 9 is treated as 1. Data packets hold a pattern byte chosen by the selector, a count and the
    // values, so their length is 17 plus the count: three values give 20, written 14.
    static const std::vector<VryCase> cases = {
        {"SetSettingA", [](auto& w) { return w.SetSettingA(0x71234); }, SET "19 00 00 12 34 24"},
        {"PrintAlignmentPage", [](auto& w) { return w.PrintAlignmentPage(); }, SET "15 00 51 FF FF 24"},
        {"RequestService1100", [](auto& w) { return w.RequestService1100(); }, SET "11 FF FF FF FF 24"},
        {"Clean1", [](auto& w) { return w.Clean(1); }, SVC "02 FF FF FF FF 24"},
        {"Clean2", [](auto& w) { return w.Clean(2); }, SVC "03 FF FF FF FF 24"},
        {"Clean3", [](auto& w) { return w.Clean(3); }, SVC "04 FF FF FF FF 24"},
        {"Clean9IsLevel1", [](auto& w) { return w.Clean(9); }, SVC "02 FF FF FF FF 24"},
        {"PrintConfigurationPage", [](auto& w) { return w.PrintConfigurationPage(); },
         SET "15 00 0A FF FF 24"},
        {"SetSettingB", [](auto& w) { return w.SetSettingB(0x1234); }, SET "18 34 FF FF FF 24"},
        {"PrintValidationPage", [](auto& w) { return w.PrintValidationPage(); }, SET "15 00 52 FF FF 24"},
        {"RequestLangService", [](auto& w) { return w.RequestLangService(); }, SVC "0E FF FF FF FF 24"},
        {"RequestService4", [](auto& w) { return w.RequestService4(); }, SET "15 00 51 FF FF 24"},
        {"RequestService1152", [](auto& w) { return w.RequestService1152(); }, SET "15 00 50 FF FF 24"},
        {"AlignType3", [](auto& w) { return Align(w, 3); },
         SET "12 00 02 13 FF 24 " SET "0B 00 01 05 FF 24"},
        {"AlignType4", [](auto& w) { return Align(w, 4); },
         SET "12 01 02 13 FF 24 " SET "0B 00 01 05 FF 24"},
        {"AlignType5", [](auto& w) { return Align(w, 5); },
         SET "12 02 02 13 FF 24 " SET "0B 00 01 05 FF 24"},
        {"AlignType6", [](auto& w) { return Align(w, 6); },
         SET "12 01 02 14 FF 24 " SET "12 00 02 13 FF 24 " SET "12 00 00 11 FF 24 " SET
             "12 00 01 12 FF 24 " SET "0B 00 01 05 FF 24"},
        {"AlignType7", [](auto& w) { return Align(w, 7); },
         SET "12 01 02 14 FF 24 " SET "12 02 02 13 FF 24 " SET "12 02 00 11 FF 24 " SET
             "12 02 01 12 FF 24 " SET "10 00 16 FF FF 24 " SET "10 01 17 FF FF 24 " SET
             "0B 00 01 05 FF 24"},
        {"AlignType0", [](auto& w) { return Align(w, 0); },
         SET "12 00 02 00 FF 24 " SET "12 00 00 00 FF 24 " SET "12 00 01 00 FF 24 " SET
             "12 01 00 00 FF 24 " SET "12 01 01 00 FF 24 " SET "12 01 02 00 FF 24 " SET
             "12 02 02 00 FF 24 " SET "12 02 00 00 FF 24 " SET "12 02 01 00 FF 24 " SET
             "0B 00 01 05 FF 24"},
        {"AlignData1", [](auto& w) { return w.SendAlignmentValues(kNine, 3, 1); },
         "24 00 14 00 00 0C 00 01 00 00 17 00 00 00 70 03 01 02 03 24"},
        {"AlignData2", [](auto& w) { return w.SendAlignmentValues(kNine, 8, 2); },
         "24 00 19 00 00 0C 00 01 00 00 17 00 00 00 0F 08 01 02 03 04 05 06 07 08 24"},
        {"AlignData3", [](auto& w) { return w.SendAlignmentData(kNine, 8, 3); },
         "24 00 19 00 00 0C 00 01 00 00 17 00 00 00 7E 08 01 02 03 04 05 06 07 08 24"},
        {"AlignData4", [](auto& w) {
             // Two values give a length of 17 + 2 = 19, written 13. The simulated printer gets the
             // same call in the worked examples below.
             const int values[] = {7, 9};
             return w.SendAlignmentValues(values, 2, 4);
         },
         "24 00 13 00 00 0C 00 01 00 00 17 00 00 00 01 02 07 09 24"},
        {"AlignData5", [](auto& w) { return w.SendAlignmentData(kNine, 9, 5); },
         "24 00 1A 00 00 0C 00 01 00 00 17 00 00 00 0F 09 01 02 03 04 05 06 07 08 09 24"},
        {"AlignData6", [](auto& w) { return w.SendAlignmentData(kNine, 4, 6); },
         "24 00 15 00 00 0C 00 01 00 00 17 00 00 00 0F 04 01 02 03 04 24"},
        {"AlignData7", [](auto& w) { return w.SendAlignmentData(kNine, 2, 7); },
         "24 00 13 00 00 0C 00 01 00 00 17 00 00 00 0E 02 01 02 24"},
        // What VRY cannot say is refused, with nothing sent.
        {"SetValueD", [](auto& w) { return w.SetValueD(); }, nullptr},
        {"PrintColorCalibrationPage", [](auto& w) { return w.PrintColorCalibrationPage(); }, nullptr},
        {"SetColorCalibration", [](auto& w) { return w.SetColorCalibration(1); }, nullptr},
        {"SetValueTable", [](auto& w) { return w.SetValueTable(kNine); }, nullptr},
        {"RequestService259", [](auto& w) { return w.RequestService259(); }, nullptr},
        {"SetBluetoothName", [](auto& w) { return w.SetBluetoothName("n", 1); }, nullptr},
        {"SendBluetoothCommand", [](auto& w) { return w.SendBluetoothCommand(); }, nullptr},
        {"SetBluetoothText", [](auto& w) { return w.SetBluetoothText("t"); }, nullptr},
        {"SetSettingF", [](auto& w) { return w.SetSettingF(1); }, nullptr},
        {"SetSettingG", [](auto& w) { return w.SetSettingG(1); }, nullptr},
        {"SetSettingH", [](auto& w) { return w.SetSettingH(1); }, nullptr},
        {"SetSettingC", [](auto& w) { return w.SetSettingC(1); }, nullptr},
        {"PrintWirelessTestPage", [](auto& w) { return w.PrintWirelessTestPage(); }, nullptr},
        {"RequestService262", [](auto& w) { return w.RequestService262(); }, nullptr},
        {"RequestService263", [](auto& w) { return w.RequestService263(); }, nullptr},
        {"ClearSettingD", [](auto& w) { return w.ClearSettingD(); }, nullptr},
        {"SetSettingE", [](auto& w) { return w.SetSettingE(1); }, nullptr},
        {"RequestService1408", [](auto& w) { return w.RequestService1408(); }, nullptr},
        {"AlignDataSelector8", [](auto& w) { return w.SendAlignmentData(kNine, 9, 8); }, nullptr},
        {"AlignDataSelectorNegative", [](auto& w) { return w.SendAlignmentValues(kNine, 9, -1); },
         nullptr},
        {"AlignDataTooFewValues", [](auto& w) { return w.SendAlignmentData(kNine, 7, 2); }, nullptr},
        {"AlignDataNoValues", [](auto& w) { return w.SendAlignmentData(nullptr, 9, 1); }, nullptr},
        {"AlignTooFewValues", [](auto& w) { return w.SendAlignmentValues(kNine, 7, 0); }, nullptr},
        {"AlignNoValues", [](auto& w) { return w.SendAlignmentValues(nullptr, 8, 0); }, nullptr},
    };
    return cases;
}

// GoogleTest finds this through the namespace of VryCase and then shows a row's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const VryCase& c, std::ostream* os) { *os << c.name; }

class VryWriterOperation : public ::testing::TestWithParam<VryCase> {};

TEST_P(VryWriterOperation, SendsItsPacketsInOneWriteOrNothing) {
    const VryCase& c = GetParam();
    FakePort port;
    CDeviceLangVRY writer(&port);
    // The null that marks a refused operation also serves as the expected result.
    EXPECT_EQ(c.call(writer), c.bytes != nullptr);
    if (c.bytes == nullptr) {
        // A refusal must come before the port is opened, not after a failed attempt to send.
        EXPECT_EQ(port.opens, 0);
        EXPECT_TRUE(port.writes.empty());
        return;
    }
    // Dumps holds one text per write, so comparing with a list of one also proves that commands of
    // several packets are not split.
    EXPECT_EQ(port.Dumps(), std::vector<std::string>{c.bytes});
    EXPECT_EQ(port.opens, 1);
    EXPECT_EQ(port.closes, 1);
}

TEST_P(VryWriterOperation, AnswersTheWriteWhenThePortDoesNotOpen) {
    FakePort port;
    port.refuseOpen = true;
    CDeviceLangVRY writer(&port);
    // Holds for the whole table: refused rows return false anyway, and the others must pass on the
    // failed open.
    EXPECT_FALSE(GetParam().call(writer));
    EXPECT_TRUE(port.writes.empty());
}

TEST_P(VryWriterOperation, AnswersTheWriteWhenThePortRefusesIt) {
    FakePort port;
    port.refuseWrites = true;
    CDeviceLangVRY writer(&port);
    EXPECT_FALSE(GetParam().call(writer));
    // Compared with each other and not with 1, because refused rows never open the port and have 0
    // of both. For the rest, a failed write must still close what was opened.
    EXPECT_EQ(port.closes, port.opens);
}

// The names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(EveryOperation, VryWriterOperation, ::testing::ValuesIn(VryCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// The same packets through a real port to the simulated printer, which reads every one of them.
class VryWriterThroughThePrinter : public ::testing::TestWithParam<VryCase> {};

TEST_P(VryWriterThroughThePrinter, ReceivesEachCommandInOneWrite) {
    const VryCase& c = GetParam();
    devtest::DeviceMachine m;
    auto printer = m.AddSimulatedPrinter("P", "USB001", "DYN,VRY");
    // The port is given back through DestroyDevicePort and not by delete. It is declared after the
    // machine and before the writer, so it is destroyed before the machine and outlives the writer
    // that uses it.
    std::unique_ptr<ADevicePort, decltype(&DestroyDevicePort)> port(
        CreateDevicePort("P", PORT_TYPE_USB), DestroyDevicePort);
    CDeviceLangVRY writer(port.get());
    // Drops whatever was logged during setup, so the lines read below come from the command alone.
    printer->clear_log();
    EXPECT_EQ(c.call(writer), c.bytes != nullptr);
    const std::vector<std::string> expected =
        c.bytes != nullptr ? std::vector<std::string>{c.bytes} : std::vector<std::string>{};
    EXPECT_EQ(devtest::DeviceMachine::Written("WriteFile"), expected);
    // One open for a command that is sent and none for a refused one; creating the port must
    // therefore not open the device either.
    EXPECT_EQ(devtest::DeviceMachine::Calls("CreateFileA").size(), expected.size());
    // No handle to the device may be left open after the command.
    EXPECT_EQ(devtest::DeviceMachine::OpenCount(devtest::DeviceMachine::kUsb001Path), 0u);
    // The printer parses what it receives, so a wrong length or frame can show up here as a log
    // line even if the expected text had the same mistake.
    for (const std::string& line : printer->log()) {
        EXPECT_EQ(line.find("malformed"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, VryWriterThroughThePrinter, ::testing::ValuesIn(VryCases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(VryWriterThroughThePrinter, WorkedExamplesDoWhatTheyAsk) {
    devtest::DeviceMachine m;
    auto printer = m.AddSimulatedPrinter("P", "USB001", "DYN,VRY");
    std::unique_ptr<ADevicePort, decltype(&DestroyDevicePort)> port(
        CreateDevicePort("P", PORT_TYPE_USB), DestroyDevicePort);
    CDeviceLangVRY writer(port.get());
    printer->clear_log();
    ASSERT_TRUE(writer.PrintConfigurationPage());
    ASSERT_TRUE(writer.Clean(3));
    const int values[] = {7, 9};
    ASSERT_TRUE(writer.SendAlignmentValues(values, 2, 4));
    // The log shows the meaning the printer takes from the packets: code 04 is cleaning level 3,
    // and selector 4 arrives as pattern 01 with the two values.
    EXPECT_EQ(printer->log(), (std::vector<std::string>{"printed configuration page", "cleaned level 3",
                                                        "alignment data 01: 7 9"}));
}

TEST(VryWriter, IsTheVryLanguageWithoutTouchingThePort) {
    FakePort port;
    // An open would fail, so the answer cannot depend on the device; the count shows that none was
    // even tried.
    port.refuseOpen = true;
    CDeviceLangVRY writer(&port);
    EXPECT_TRUE(writer.IsVRYLanguage());
    EXPECT_EQ(port.opens, 0);
}

TEST(VryWriter, AlignmentOfType7IsSevenPacketsIn112Bytes) {
    FakePort port;
    CDeviceLangVRY writer(&port);
    ASSERT_TRUE(Align(writer, 7));
    // Stops here if nothing was written, before the first write is read.
    ASSERT_EQ(port.writes.size(), 1u);
    // Seven packets of 16 bytes each, in the one write.
    EXPECT_EQ(port.writes[0].size(), 112u);
}

TEST(VryWriter, WithoutAPortEveryCommandFails) {
    // A null port is allowed at construction; the commands then return false.
    CDeviceLangVRY writer(nullptr);
    EXPECT_FALSE(writer.Clean(1));
    EXPECT_FALSE(writer.RequestService1100());
    EXPECT_FALSE(writer.PrintConfigurationPage());
}

TEST(VryCounterEncoding, RequestIsAKind12Code5Packet) {
    // The counter's number goes into the last data byte, 249 being F9. The function only builds
    // the bytes, so no port is needed, and Dump brings them into the spelling of the table.
    EXPECT_EQ(devtest::Dump(EncodeVryCounterRequest(249)), SET "05 00 00 00 F9 24");
    EXPECT_EQ(devtest::Dump(EncodeVryCounterRequest(0)), SET "05 00 00 00 00 24");
}

}  // namespace
