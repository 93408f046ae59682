// The PCL writer's bytes, operation by operation, and how it uses the port.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devaccess/device.h"
#include "devaccess/device_lang_pcl.h"
#include "devaccess/device_port.h"
#include "devaccess/pcl_encoding.h"
#include "device_machine.h"
#include "fake_port.h"

namespace {

using devtest::Bytes;
using devtest::FakePort;
using devtest::Hex;

// One row per writer call, shared by both parameterized suites. The name does more than label: it
// becomes part of the test name, so it must be unique and hold only letters, digits or
// underscores, and the prefix "SendAlignmentValues" switches the expected number of port sessions.
struct PclCase {
    const char* name;
    std::function<bool(CDeviceLangPCL&)> call;
    std::vector<const char*> writes;  // one entry per port write, each opened and closed
};

// Macros rather than constants, so that the compiler joins them with the neighbouring string
// literals into one dump. The bytes are ESC %-12345X.
#define UEL "1B 25 2D 31 32 33 34 35 58"
// A request carrying a service number as a four-byte integer, high byte first: 04 4C is 1100. The
// 17 in ESC &b17W counts the bytes from "KVO " up to the number's last byte; the UEL after it is
// not counted, so a longer identifier or value changes the digits.
#define SERVICE(hi, lo) "1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 05 02 04 04 00 00 " hi " " lo " " UEL

// The function-local static is built on the first call and lives until the program ends, so both
// suites can draw on the same table through the returned reference.
const std::vector<PclCase>& PclCases() {
    // The two bytes before a value pack type and length: 08 04 is type 2 with length 4, 10 04 is
    // type 4 with length 4. Clean sends its level times 100, so level 3 is 01 2C = 300, and level
    // 7 falls back to 100. SetBluetoothText puts FD E8 before the text, which is why an empty text
    // still has a value of length 2.
    static const std::vector<PclCase> cases = {
        {"SetSettingA", [](auto& w) { return w.SetSettingA(0x01020304); },
         {"1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 01 01 08 04 01 02 03 04 " UEL}},
        {"PrintAlignmentPage", [](auto& w) { return w.PrintAlignmentPage(); }, {SERVICE("04", "4C")}},
        {"RequestService1100", [](auto& w) { return w.RequestService1100(); }, {SERVICE("04", "4C")}},
        {"SetValueD", [](auto& w) { return w.SetValueD(); },
         {"1B 26 62 31 38 57 4B 56 4F 20 04 00 05 01 01 02 81 81 04 04 00 00 00 01 " UEL}},
        {"Clean1", [](auto& w) { return w.Clean(1); },
         {"1B 26 62 31 39 57 4B 56 4F 20 04 00 06 01 04 01 05 01 01 04 04 00 00 00 64 " UEL}},
        {"Clean2", [](auto& w) { return w.Clean(2); },
         {"1B 26 62 31 39 57 4B 56 4F 20 04 00 06 01 04 01 05 01 01 04 04 00 00 00 C8 " UEL}},
        {"Clean3", [](auto& w) { return w.Clean(3); },
         {"1B 26 62 31 39 57 4B 56 4F 20 04 00 06 01 04 01 05 01 01 04 04 00 00 01 2C " UEL}},
        {"Clean7IsLevel1", [](auto& w) { return w.Clean(7); },
         {"1B 26 62 31 39 57 4B 56 4F 20 04 00 06 01 04 01 05 01 01 04 04 00 00 00 64 " UEL}},
        {"PrintConfigurationPage", [](auto& w) { return w.PrintConfigurationPage(); }, {SERVICE("03", "E8")}},
        {"PrintColorCalibrationPage", [](auto& w) { return w.PrintColorCalibrationPage(); },
         {SERVICE("04", "4E")}},
        {"SetColorCalibration", [](auto& w) { return w.SetColorCalibration(0x0203); },
         {"1B 26 62 31 39 57 4B 56 4F 20 04 00 06 01 04 01 05 01 09 08 04 00 00 02 03 " UEL}},
        {"SetValueTable",
         [](auto& w) {
             // Each entry travels in its own request. The last identifier byte counts from 01 to
             // 06, so the first entry, 10, goes out as 0A under 01.
             const int values[6] = {10, 20, 30, 40, 50, 60};
             return w.SetValueTable(values);
         },
         {"1B 26 62 32 30 57 4B 56 4F 20 04 00 07 01 04 01 01 1E 01 01 08 04 00 00 00 0A " UEL,
          "1B 26 62 32 30 57 4B 56 4F 20 04 00 07 01 04 01 01 1E 01 02 08 04 00 00 00 14 " UEL,
          "1B 26 62 32 30 57 4B 56 4F 20 04 00 07 01 04 01 01 1E 01 03 08 04 00 00 00 1E " UEL,
          "1B 26 62 32 30 57 4B 56 4F 20 04 00 07 01 04 01 01 1E 01 04 08 04 00 00 00 28 " UEL,
          "1B 26 62 32 30 57 4B 56 4F 20 04 00 07 01 04 01 01 1E 01 05 08 04 00 00 00 32 " UEL,
          "1B 26 62 32 30 57 4B 56 4F 20 04 00 07 01 04 01 01 1E 01 06 08 04 00 00 00 3C " UEL}},
        {"SetSettingBNegative", [](auto& w) { return w.SetSettingB(-1); },
         {"1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 01 28 08 04 FF FF FF FF " UEL}},
        {"PrintValidationPage", [](auto& w) { return w.PrintValidationPage(); }, {SERVICE("04", "7E")}},
        {"RequestService259", [](auto& w) { return w.RequestService259(); }, {SERVICE("01", "03")}},
        {"SetBluetoothName", [](auto& w) { return w.SetBluetoothName("Hi", 0x3F); },
         {"1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 15 01 10 04 00 3B 48 69 " UEL,
          "1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 15 04 20 04 00 00 00 3F " UEL}},
        {"SendBluetoothCommand", [](auto& w) { return w.SendBluetoothCommand(); },
         {"1B 26 62 31 34 57 4B 56 4F 20 04 00 04 01 01 15 03 14 01 FF " UEL}},
        {"SetBluetoothText", [](auto& w) { return w.SetBluetoothText("AB"); },
         {"1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 15 02 10 04 FD E8 41 42 " UEL}},
        {"SetBluetoothTextEmpty", [](auto& w) { return w.SetBluetoothText(""); },
         {"1B 26 62 31 35 57 4B 56 4F 20 04 00 04 01 01 15 02 10 02 FD E8 " UEL}},
        {"SetSettingF", [](auto& w) { return w.SetSettingF(7); },
         {"1B 26 62 31 39 57 4B 56 4F 20 04 00 06 01 01 06 08 03 10 04 04 00 00 00 07 " UEL}},
        {"SetSettingG", [](auto& w) { return w.SetSettingG(8); },
         {"1B 26 62 31 39 57 4B 56 4F 20 04 00 06 01 01 06 08 03 11 04 04 00 00 00 08 " UEL}},
        {"RequestService4", [](auto& w) { return w.RequestService4(); }, {SERVICE("00", "04")}},
        {"SetSettingH", [](auto& w) { return w.SetSettingH(9); },
         {"1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 02 6E 04 04 00 00 00 09 " UEL}},
        {"SetSettingC", [](auto& w) { return w.SetSettingC(5); },
         {"1B 26 62 31 36 57 4B 56 4F 20 04 00 03 01 01 02 04 04 00 00 00 05 " UEL}},
        {"PrintWirelessTestPage", [](auto& w) { return w.PrintWirelessTestPage(); }, {SERVICE("04", "B2")}},
        {"RequestService262", [](auto& w) { return w.RequestService262(); }, {SERVICE("01", "06")}},
        {"RequestService263", [](auto& w) { return w.RequestService263(); }, {SERVICE("01", "07")}},
        {"ClearSettingD", [](auto& w) { return w.ClearSettingD(); },
         {"1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 01 5F 20 04 00 00 00 00 " UEL}},
        {"RequestService1152", [](auto& w) { return w.RequestService1152(); }, {SERVICE("04", "80")}},
        {"SetSettingE", [](auto& w) { return w.SetSettingE(0x10000); },
         {"1B 26 62 31 38 57 4B 56 4F 20 04 00 05 01 01 06 01 02 08 04 00 01 00 00 " UEL}},
        {"RequestService1408", [](auto& w) { return w.RequestService1408(); }, {SERVICE("05", "80")}},
        {"SendAlignmentValues",
         [](auto& w) {
             // In each record, byte 6 is the row number starting at 1, byte 8 the pattern and byte
             // 9 the value. One UEL closes the whole run instead of one per record.
             const int values[] = {5, 6, 7};
             return w.SendAlignmentValues(values, 3, 2);
         },
         {"1B 2A 6F 35 57 1A 01 00 02 05 00", "1B 2A 6F 35 57 1A 02 00 02 06 00",
          "1B 2A 6F 35 57 1A 03 00 02 07 00", UEL}},
        {"SendAlignmentValuesNoneIsUelAlone",
         [](auto& w) {
             // A count of zero is a success that still opens the port and sends the UEL; only a
             // null array is refused.
             const int values[] = {5};
             return w.SendAlignmentValues(values, 0, 2);
         },
         {UEL}},
    };
    return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PclCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const PclCase& c, std::ostream* os) { *os << c.name; }

class PclWriterOperation : public ::testing::TestWithParam<PclCase> {};

TEST_P(PclWriterOperation, WritesExactBytesOnePortSessionPerRequest) {
    const PclCase& c = GetParam();
    FakePort port;
    CDeviceLangPCL writer(&port);
    EXPECT_TRUE(c.call(writer));
    // Converted to std::string so that the comparison looks at the text and not at the char
    // pointers.
    std::vector<std::string> expected(c.writes.begin(), c.writes.end());
    EXPECT_EQ(port.Dumps(), expected);
    EXPECT_FALSE(port.open);
    // Alignment records share one session; every management request has its own.
    const bool alignment = std::string(c.name).rfind("SendAlignmentValues", 0) == 0;
    // SetBluetoothName therefore expects two opens and SetValueTable six, one for each write.
    EXPECT_EQ(port.opens, alignment ? 1 : static_cast<int>(c.writes.size()));
    EXPECT_EQ(port.closes, port.opens);
}

TEST_P(PclWriterOperation, AnswersFalseAndWritesNothingWhenThePortDoesNotOpen) {
    FakePort port;
    port.refuseOpen = true;
    CDeviceLangPCL writer(&port);
    EXPECT_FALSE(GetParam().call(writer));
    // Covers the alignment row without values too: it has no record to lose, yet must answer false
    // because its session never opened.
    EXPECT_TRUE(port.writes.empty());
}

TEST_P(PclWriterOperation, AnswersFalseWhenThePortRefusesTheWrite) {
    FakePort port;
    port.refuseWrites = true;
    CDeviceLangPCL writer(&port);
    EXPECT_FALSE(GetParam().call(writer));
    // Compares closes with opens instead of a fixed number, since operations differ after a
    // refusal: SetBluetoothName stops at its first request, SetValueTable goes on through all six.
    // Either way a failed write must not leave the port open.
    EXPECT_EQ(port.closes, port.opens);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, PclWriterOperation, ::testing::ValuesIn(PclCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// The same bytes through a real port to the simulated printer, which reads every one of them.
class PclWriterThroughThePrinter : public ::testing::TestWithParam<PclCase> {};

TEST_P(PclWriterThroughThePrinter, ReceivesEachRequestInOneWriteOfItsOwnSession) {
    const PclCase& c = GetParam();
    // Declared first so that it is destroyed last: the port is released while the simulated
    // machine still exists.
    devtest::DeviceMachine m;
    auto printer = m.AddSimulatedPrinter("P", "USB001", "DYN,PCL,PJL");
    // The port comes from a factory, so its matching destroy function is the deleter. The writer
    // gets only the raw pointer, so the port has to outlive it.
    std::unique_ptr<ADevicePort, decltype(&DestroyDevicePort)> port(
        CreateDevicePort("P", PORT_TYPE_USB), DestroyDevicePort);
    CDeviceLangPCL writer(port.get());
    // Drops whatever was logged during setup, so that the lines examined below stem from the call
    // alone.
    printer->clear_log();
    EXPECT_TRUE(c.call(writer));
    EXPECT_EQ(devtest::DeviceMachine::Written("WriteFile"),
              std::vector<std::string>(c.writes.begin(), c.writes.end()));
    const bool alignment = std::string(c.name).rfind("SendAlignmentValues", 0) == 0;
    EXPECT_EQ(devtest::DeviceMachine::Calls("CreateFileA").size(),
              alignment ? 1u : c.writes.size());
    // Checks that the device handle is closed again after the last session, not just that enough
    // sessions were opened.
    EXPECT_EQ(devtest::DeviceMachine::OpenCount(devtest::DeviceMachine::kUsb001Path), 0u);
    // The byte comparison would accept a wrong length field if the table held the same mistake.
    // The simulated printer parses the requests itself, so its log is a second opinion.
    for (const std::string& line : printer->log()) {
        EXPECT_EQ(line.find("malformed"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, PclWriterThroughThePrinter, ::testing::ValuesIn(PclCases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PclWriterThroughThePrinter, WorkedExamplesDoWhatTheyAsk) {
    devtest::DeviceMachine m;
    auto printer = m.AddSimulatedPrinter("P", "USB001", "DYN,PCL,PJL");
    std::unique_ptr<ADevicePort, decltype(&DestroyDevicePort)> port(
        CreateDevicePort("P", PORT_TYPE_USB), DestroyDevicePort);
    CDeviceLangPCL writer(port.get());
    printer->clear_log();
    // ASSERT rather than EXPECT: the log is compared as a whole below, and a failed operation
    // would make that comparison meaningless.
    ASSERT_TRUE(writer.PrintConfigurationPage());
    ASSERT_TRUE(writer.Clean(3));
    const int values[] = {5, 6, 7};
    ASSERT_TRUE(writer.SendAlignmentValues(values, 3, 2));
    EXPECT_EQ(printer->log(), (std::vector<std::string>{
                                  "printed configuration page", "cleaned level 3",
                                  "alignment row 1 = 5 (pattern 2)", "alignment row 2 = 6 (pattern 2)",
                                  "alignment row 3 = 7 (pattern 2)"}));
}

// A port that takes the first `accepted` writes and refuses the rest.
class PartlyRefusingPort : public FakePort {
public:
    // The limit is compared with the writes the base class has recorded. Refused writes never
    // reach the base, so once the limit is hit every later write is refused as well.
    explicit PartlyRefusingPort(std::size_t accepted) : accepted_(accepted) {}
    bool Write(const void* bytes, DWORD length) override {
        if (writes.size() >= accepted_) {
            ++refused;
            return false;
        }
        return FakePort::Write(bytes, length);
    }
    int refused = 0;

private:
    std::size_t accepted_;
};

// Three values make four writes with the UEL. One is accepted and three are refused, which shows
// that the writer keeps going after a failure, still tries the UEL, and remembers the failure in
// its answer.
TEST(PclWriter, AlignmentValuesLostOnTheWayAreReportedAsFailure) {
    PartlyRefusingPort port(1);  // the first record gets through, the rest and the UEL do not
    CDeviceLangPCL writer(&port);
    const int values[] = {1, 2, 3};
    EXPECT_FALSE(writer.SendAlignmentValues(values, 3, 0));
    EXPECT_EQ(port.refused, 3);
}

TEST(PclWriter, AlignmentValuesWithoutAnArrayAreRefused) {
    FakePort port;
    CDeviceLangPCL writer(&port);
    EXPECT_FALSE(writer.SendAlignmentValues(nullptr, 3, 0));
    // The array is checked before the port is opened, so no empty session is left behind.
    EXPECT_EQ(port.opens, 0);
}

// The row number is a single byte. Write 254 is row 255 = FF, write 255 is row 256 and wraps to
// 00, and write 299 is row 300, 300 - 256 = 44.
TEST(PclWriter, RecordNumberWrapsAfter255) {
    FakePort port;
    CDeviceLangPCL writer(&port);
    std::vector<int> values(300, 0x1FF);
    ASSERT_TRUE(writer.SendAlignmentValues(values.data(), 300, 0x102));
    // 300 records and the closing UEL.
    ASSERT_EQ(port.writes.size(), 301u);
    EXPECT_EQ(port.writes[254][6], 0xFF);
    EXPECT_EQ(port.writes[255][6], 0x00);
    EXPECT_EQ(port.writes[299][6], 300 % 256);
    EXPECT_EQ(port.writes[0][8], 0x02);  // the pattern's and the value's low bytes
    EXPECT_EQ(port.writes[0][9], 0xFF);
}

// Two requests pass and four are refused, yet the port is opened six times: a failed entry does
// not stop those after it, it only turns the answer false.
TEST(PclWriter, ValueTableSendsAllSixAndFailsWhenOneFails) {
    PartlyRefusingPort port(2);
    CDeviceLangPCL writer(&port);
    const int values[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(writer.SetValueTable(values));
    EXPECT_EQ(port.opens, 6);
    EXPECT_EQ(port.refused, 4);
    EXPECT_FALSE(writer.SetValueTable(nullptr));
}

// The name goes first and the code only follows a successful name, hence a single open. The null
// name is refused before any session, so the count stays at 1.
TEST(PclWriter, BluetoothCodeIsNotSentWhenTheNameWasRefused) {
    PartlyRefusingPort port(0);
    CDeviceLangPCL writer(&port);
    EXPECT_FALSE(writer.SetBluetoothName("name", 2));
    EXPECT_EQ(port.opens, 1);
    EXPECT_FALSE(writer.SetBluetoothName(nullptr, 2));
    EXPECT_EQ(port.opens, 1);
}

TEST(PclWriter, LanguageQueriesKeepTheirDefaults) {
    FakePort port;
    CDeviceLangPCL writer(&port);
    EXPECT_FALSE(writer.RequestLangService());
    EXPECT_FALSE(writer.IsVRYLanguage());
    EXPECT_EQ(port.opens, 0);
}

// A null port is a valid constructor argument; requests then answer false instead of dereferencing
// it.
TEST(PclWriter, WithoutAPortEveryRequestFails) {
    CDeviceLangPCL writer(nullptr);
    EXPECT_FALSE(writer.PrintConfigurationPage());
    const int values[] = {1};
    EXPECT_FALSE(writer.SendAlignmentValues(values, 1, 0));
}

// 1023 is 0x3FF, the largest length ten bits can hold. The payload is 4 + 1 + 2 + 2 + 2 + 1023 =
// 1034 bytes, the number written in the header.
TEST(KvoRequestEncoding, LengthsUpTo1023AreWrittenIn10BitFields) {
    const std::string oid = "\x01\x02";
    const Bytes value(1023, 0xAB);
    const ByteVector request = EncodeKvoRequest(oid.c_str(), value.data(), value.size(), 4);
    // header ESC "&b1034W" (8 bytes), then "KVO ", version, id length, id, type/length.
    ASSERT_EQ(request.size(), 8u + 1034u + PCL_UEL_LENGTH);
    EXPECT_EQ(std::string(request.begin() + 1, request.begin() + 8), "&b1034W");
    // The first byte holds the type above the length's top two bits, (4 << 2) | 3 = 0x13; the next
    // holds the low eight, 0xFF.
    EXPECT_EQ(request[8 + 4 + 1 + 2 + 2], (4 << 2) | 3);
    EXPECT_EQ(request[8 + 4 + 1 + 2 + 2 + 1], 0xFF);
}

TEST(KvoRequestEncoding, IdentifierOrValueOf1024BytesIsRefused) {
    FakePort port;
    CDeviceLangPCL writer(&port);
    const std::string longText(1022, 'x');  // with its 2-byte prefix the value is 1024 bytes
    EXPECT_FALSE(writer.SetBluetoothText(longText.c_str()));
    // The identifier has the same limit as the value: 1024 no longer fits its length field.
    const std::string longOid(1024, '\x01');
    EXPECT_FALSE(writer.SendKvoIntRequest(longOid.c_str(), 1, 1));
    EXPECT_TRUE(port.writes.empty());
    // The other side of the boundary: 1021 characters and the prefix make 1023 bytes, which is
    // still sent.
    EXPECT_TRUE(writer.SetBluetoothText(std::string(1021, 'x').c_str()));
}

TEST(KvoRequestEncoding, NullInputsAreRefused) {
    FakePort port;
    CDeviceLangPCL writer(&port);
    // A valid value byte, so that each call below has exactly one null argument to be refused for.
    const unsigned char byte = 1;
    EXPECT_FALSE(writer.SendKvoRequest(nullptr, &byte, 1, 5));
    EXPECT_FALSE(writer.SendKvoRequest("\x01\x01", nullptr, 1, 5));
    EXPECT_FALSE(writer.SendKvoIntRequest(nullptr, 1, 1));
    EXPECT_FALSE(writer.SendKvoStringRequest("\x01\x01", nullptr, 4));
    EXPECT_EQ(port.opens, 0);
}

// 249 is F9, placed in the fifth byte after the W. The trailer has 00 in that place and continues
// with the UEL bytes before its final 00.
TEST(PclCounterEncoding, RequestAndTrailerBytes) {
    EXPECT_EQ(devtest::Dump(EncodeCounterRequest(249)), "1B 2A 6F 35 57 C0 01 00 00 F9 00");
    EXPECT_EQ(devtest::Dump(EncodeCounterTrailer()),
              "1B 2A 6F 35 57 C0 01 00 00 00 1B 25 2D 31 32 33 34 35 58 00");
}

}  // namespace
