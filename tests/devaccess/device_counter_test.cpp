// Device counters: asked in PCL or VRY and polled from the device id on the virtual clock, or
// read from the spooler's printer data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devaccess/device.h"
#include "devaccess/device_counter.h"
#include "devaccess/device_port.h"
#include "device_machine.h"
#include "win/error.h"
#include "win/time.h"

namespace {

using devtest::CounterPrinter;
using devtest::DeviceMachine;
using PortPtr = std::unique_ptr<ADevicePort, decltype(&DestroyDevicePort)>;
using CounterPtr = std::unique_ptr<ADeviceCounter, decltype(&DestroyDeviceCounter)>;

// Asks a printer for numbered counters and checks the bytes sent, the number of polls and the time
// spent, then reads the same kind of counter from stored printer data. A language counter writes a
// request, reads the device id until its CTR value names the counter asked for or the time runs
// out, and then writes a trailer. In these PCL bytes 35 57 is "5W", five data bytes, and the last
// of them, F9, is 249. The trailer carries counter 0 in that place, followed by the universal exit
// sequence.
#define PCL_REQUEST_249 "1B 2A 6F 35 57 C0 01 00 00 F9 00"
#define PCL_TRAILER "1B 2A 6F 35 57 C0 01 00 00 00 1B 25 2D 31 32 33 34 35 58 00"

// A printer on a direct USB port whose counters answer through the device id.
struct CounterFixture {
    // Declared first so that it is destroyed last: the port closes while the simulated machine
    // still exists.
    DeviceMachine m;
    std::shared_ptr<CounterPrinter> printer = std::make_shared<CounterPrinter>();
    PortPtr port{nullptr, DestroyDevicePort};

    explicit CounterFixture(const char* commandSet = "PCL,DYN") {
        machine::PrinterDescription queue;
        queue.name = "P";
        queue.port = "USB001";
        queue.driver = "Inkjet 5000 Series";
        DeviceMachine::Printers().add_printer(queue, printer);
        printer->id = std::string("MFG:Maker;MDL:Inkjet 5000;CMD:") + commandSet + ";";
        printer->counters[249] = "03876501";
        printer->counters[207] = "1.2.3";
        port.reset(CreateDevicePort("P", PORT_TYPE_USB));
        // Moves the clock without a sleep, so the tests that count sleeps still start from an
        // empty list.
        DeviceMachine::Clock().advance(10000);
    }
};

struct PollCase {
    const char* name;
    // Number of device-id reads that pass before the new answer shows: 5 means the sixth read
    // finds it.
    int lateBy;
    // What CTR holds until the printer answers. With silent set it stays there for the whole poll.
    const char* stale;
    bool silent;
    unsigned timeoutMs;
    bool answered;
    const char* text;
    int idQueries;  // device-id reads the poll made
};

class CounterPoll : public ::testing::TestWithParam<PollCase> {};

// One poll is judged by four things: the answer, the text, the number of id reads and the traffic.
// A CTR value splits at its first blank into a number and a text, and the number is cut to 16
// bits: 65785 - 65536 = 249, so that row is accepted. Number 0 ends the poll as a refusal, and any
// other number is taken as an old answer and read past.
TEST_P(CounterPoll, AnswersFromTheCtrValueOnTheVirtualClock) {
    const PollCase& c = GetParam();
    CounterFixture f;
    f.printer->lateBy = c.lateBy;
    f.printer->stale = c.stale;
    f.printer->silent = c.silent;
    CDeviceCounterLangPCL counter(f.port.get());
    std::string text = "untouched";
    EXPECT_EQ(counter.GetString(249, text, c.timeoutMs), c.answered);
    // A failed poll must leave the caller's string as it was, whether it ended by number 0 or by
    // time-out.
    EXPECT_EQ(text, c.answered ? c.text : "untouched");
    // Every zero-length sleep costs one millisecond of virtual time, so a time-out of 3000 gives
    // exactly 3000 reads. A time-out of 0 still gives one.
    EXPECT_EQ(f.printer->idQueries, c.idQueries);
    // Between attempts there is only a zero-length sleep.
    for (std::uint32_t sleep : DeviceMachine::Clock().sleeps()) EXPECT_EQ(sleep, 0u);
    // Request, then trailer, each in one write on the one port session.
    EXPECT_EQ(f.printer->Traffic(), (std::vector<std::string>{PCL_REQUEST_249, PCL_TRAILER}));
    // The request, the polling and the trailer share one open handle. The trailer is sent after
    // failed polls too, since the traffic is the same for every row.
    EXPECT_EQ(DeviceMachine::Calls("CreateFileA").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CounterPoll,
    ::testing::Values(
        PollCase{"AtOnce", 0, "", false, 3000, true, "03876501", 1},
        PollCase{"LateAnswer", 5, "", false, 3000, true, "03876501", 6},
        PollCase{"StaleAnswerIsSkipped", 3, "207 1.2.3", false, 3000, true, "03876501", 4},
        PollCase{"IdZeroEndsAtOnce", 0, "0 no such counter", true, 3000, false, "", 1},
        PollCase{"BlankFirstIsIdZero", 0, " 249 x", true, 3000, false, "", 1},
        PollCase{"NoBlankIsTheWholeValue", 0, "249", true, 3000, true, "249", 1},
        PollCase{"IdCutTo16Bits", 0, "65785 wrapped", true, 3000, true, "wrapped", 1},
        PollCase{"TimeOut", 0, "207 1.2.3", true, 3000, false, "", 3000},
        PollCase{"TimeOutWithoutCtr", 0, "", true, 3000, false, "", 3000},
        PollCase{"TimeOutZeroReadsOnce", 2, "", false, 0, false, "", 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CounterPoll, ARefusedRequestIsTriedUntilTheTimeOutAndNoTrailerFollows) {
    CounterFixture f;
    // A foreign job in the queue makes the port refuse the write. The request is then repeated
    // until the time is used up, and as it never went out there is neither a poll nor a trailer.
    DeviceMachine::Queues().add_foreign_job("P", "Another program's letter");
    CDeviceCounterLangPCL counter(f.port.get());
    std::string text;
    EXPECT_FALSE(counter.GetString(249, text, 3000));
    EXPECT_TRUE(f.printer->received.empty());
    EXPECT_EQ(f.printer->idQueries, 0);
    EXPECT_GE(DeviceMachine::Clock().sleeps().size(), 3000u);
}

TEST(CounterPoll, ARequestRefusedTwiceGetsThroughTheThirdTime) {
    CounterFixture f;
    // The last number is how many calls fail. Each refused write costs one sleep before the next
    // try, hence two sleeps below.
    DeviceMachine::Faults().fail({"WriteFile", "P", ERROR_BUSY, 0, 2});
    CDeviceCounterLangPCL counter(f.port.get());
    std::string text;
    EXPECT_TRUE(counter.GetString(249, text, 3000));
    EXPECT_EQ(text, "03876501");
    EXPECT_EQ(DeviceMachine::Clock().sleeps().size(), 2u);
}

TEST(CounterPoll, TheRequestsRetriesAndThePollShareOneTimeOut) {
    CounterFixture f;
    f.printer->silent = true;
    DeviceMachine::Faults().fail({"WriteFile", "P", ERROR_BUSY, 0, 1000});
    CDeviceCounterLangPCL counter(f.port.get());
    std::string text;
    EXPECT_FALSE(counter.GetString(249, text, 3000));
    // A thousand milliseconds went on the refused writes: the poll has what is left.
    EXPECT_EQ(f.printer->idQueries, 2000);
    EXPECT_EQ(DeviceMachine::Clock().sleeps().size(), 3000u);
}

// A failed read is not an answer and does not end the poll. It also does not use up the printer's
// delay: three failures, one read without the answer, then one with it.
TEST(CounterPoll, ADeviceIdThatCannotBeReadIsAskedAgain) {
    CounterFixture f;
    f.printer->lateBy = 1;
    DeviceMachine::Faults().fail({"DeviceIoControl", "P", ERROR_BUSY, 0, 3});
    CDeviceCounterLangPCL counter(f.port.get());
    std::string text;
    EXPECT_TRUE(counter.GetString(249, text, 3000));
    EXPECT_EQ(text, "03876501");
    EXPECT_EQ(DeviceMachine::Calls("DeviceIoControl").size(), 5u);  // three failed, then two
}

// The same exchange in the other language. CF in the request is 207, and the trailer is the same
// packet with 0 in that place.
TEST(CounterPoll, VryRequestAndTrailerPackets) {
    CounterFixture f("VRY,DYN");
    CDeviceCounterLangVRY counter(f.port.get());
    std::string text;
    ASSERT_TRUE(counter.GetString(207, text, 3000));
    EXPECT_EQ(text, "1.2.3");
    EXPECT_EQ(f.printer->Traffic(),
              (std::vector<std::string>{"24 00 10 00 00 0C 00 01 00 00 05 00 00 00 CF 24",
                                        "24 00 10 00 00 0C 00 01 00 00 05 00 00 00 00 24"}));
}

// Both refusals come before anything is written, so counter 0 can never be mistaken for the
// trailer, which carries that number.
TEST(CounterPoll, CounterZeroAndMissingPortAskNothing) {
    CounterFixture f;
    CDeviceCounterLangPCL counter(f.port.get());
    std::string text;
    EXPECT_FALSE(counter.GetString(0, text, 3000));
    CDeviceCounterLangPCL portless(nullptr);
    EXPECT_FALSE(portless.GetString(249, text, 3000));
    EXPECT_TRUE(f.printer->received.empty());
}

TEST(CounterPoll, APortThatDoesNotOpenAsksNothing) {
    CounterFixture f;
    DeviceMachine::Faults().fail({"CreateFileA", "P", ERROR_ACCESS_DENIED, 0, 0});
    CDeviceCounterLangPCL counter(f.port.get());
    std::string text;
    EXPECT_FALSE(counter.GetString(249, text, 3000));
    // A port that fails to open ends the call at once; unlike a refused write, it is not retried.
    EXPECT_TRUE(DeviceMachine::Clock().sleeps().empty());
}

TEST(CounterInt, ReadsTheDecimalValueAndLeavesTheIntOnFailure) {
    CounterFixture f;
    // Leading blanks are skipped, the sign is kept and reading stops at the first character that
    // is not a digit.
    f.printer->counters[12] = "  -42 pages";
    f.printer->counters[2] = "none";
    f.printer->counters[3] = "99999999999";  // wraps modulo 2^32 instead of being undefined
    CDeviceCounterLangPCL counter(f.port.get());
    int value = 7;
    EXPECT_TRUE(counter.GetInt(12, &value, 3000));
    EXPECT_EQ(value, -42);
    // An answer without digits still counts as answered and gives 0, so true does not mean that a
    // number was found.
    EXPECT_TRUE(counter.GetInt(2, &value, 3000));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(counter.GetInt(3, &value, 3000));
    // 99999999999 less 23 times 4294967296 leaves 1215752191.
    EXPECT_EQ(value, static_cast<int>(99999999999LL % 4294967296LL));
    value = 7;
    EXPECT_FALSE(counter.GetInt(5, &value, 3000));  // the printer has no counter 5
    EXPECT_EQ(value, 7);
    // Counter 12 exists, so only the null pointer can make this call fail.
    EXPECT_FALSE(counter.GetInt(12, nullptr, 3000));
}

struct FactoryCase {
    const char* commandSet;
    const char* kind;  // "PCL", "VRY" or "" for none
};

class LangCounterFactory : public ::testing::TestWithParam<FactoryCase> {};

// DYN must be present together with a language, and PCL is preferred when both languages are
// named. The names are matched as parts of the text, not as whole list entries: "PCLXL,DYNAMIC"
// gives a PCL counter.
TEST_P(LangCounterFactory, NeedsDynAndAPrinterLanguage) {
    CounterFixture f(GetParam().commandSet);
    CounterPtr counter(CreateLangCounter(f.port.get()), DestroyDeviceCounter);
    const std::string kind = dynamic_cast<CDeviceCounterLangPCL*>(counter.get()) != nullptr ? "PCL"
                             : dynamic_cast<CDeviceCounterLangVRY*>(counter.get()) != nullptr ? "VRY"
                                                                                            : "";
    EXPECT_EQ(kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Cases, LangCounterFactory,
                         ::testing::Values(FactoryCase{"PCL,DYN", "PCL"}, FactoryCase{"DYN,VRY", "VRY"},
                                           FactoryCase{"DYN,PCL,VRY", "PCL"},
                                           FactoryCase{"PCL", ""},  // no DYN: no counters
                                           FactoryCase{"DYN", ""}, FactoryCase{"PCLXL,DYNAMIC", "PCL"},
                                           FactoryCase{"", ""}));

TEST(LangCounterFactory, NoPortOrNoDeviceIdGivesNone) {
    EXPECT_EQ(CreateLangCounter(nullptr), nullptr);
    CounterFixture f;
    DeviceMachine::Faults().break_device_id("P", {machine::DeviceIdAnswer::Kind::Empty, ""});
    EXPECT_EQ(CreateLangCounter(f.port.get()), nullptr);
    // Destroying a null counter is allowed, so the smart pointers can hold the null that the
    // factory returns.
    DestroyDeviceCounter(nullptr);
}

// Counters the driver software stored as printer data.
struct RegistryFixture {
    DeviceMachine m;
    RegistryFixture() { m.AddPrinter("P", "USB001"); }
    // Stores the bytes exactly as given. A terminating NUL is included only where the caller
    // counts it, as in the 18 bytes made from a 17-character text.
    static void Store(const std::string& name, const std::string& text) {
        machine::PrinterDataValue value;
        // REG_SZ, the plain string type.
        value.type = 1;
        value.data.assign(text.begin(), text.end());
        DeviceMachine::Queues().set_printer_data("P", name, value);
    }
};

TEST(RegistryCounter, LooksForTheFiveDigitNameFirst) {
    RegistryFixture f;
    RegistryFixture::Store("CTR:00249", std::string("CTR:249 03876501;", 18));
    RegistryFixture::Store("CTR:249", std::string("CTR:249 other;", 15));
    CounterPtr counter(CreateRegCounter("P"), DestroyDeviceCounter);
    std::string text;
    // Both names exist for 249, and the five-digit one wins without the other being read.
    ASSERT_TRUE(counter->GetString(249, text, 0));
    EXPECT_EQ(text, "03876501");
    // Counter 1 is stored only under its three-digit name, so it is found on the second lookup.
    // The value may hold other fields before CTR.
    RegistryFixture::Store("CTR:001", std::string("MDL:x;CTR:1 2009-05;", 21));
    ASSERT_TRUE(counter->GetString(1, text, 0));
    EXPECT_EQ(text, "2009-05");
    std::vector<std::string> names;
    for (const auto& call : DeviceMachine::Calls("GetPrinterDataA")) names.push_back(call.detail);
    EXPECT_EQ(names, (std::vector<std::string>{"CTR:00249", "CTR:00001", "CTR:001"}));
}

// The name under which a value was found is not enough: the number inside the CTR field must match
// as well. All five refusals leave the text alone.
TEST(RegistryCounter, RefusesWhatDoesNotAnswerTheCounterAskedFor) {
    RegistryFixture f;
    RegistryFixture::Store("CTR:00207", "CTR:249 03876501;");  // another counter's answer
    RegistryFixture::Store("CTR:00012", std::string(1, '\0'));  // no device id at all
    RegistryFixture::Store("CTR:00002", std::string(1025, 'A'));  // does not fit 1024 bytes
    CounterPtr counter(CreateRegCounter("P"), DestroyDeviceCounter);
    std::string text = "untouched";
    EXPECT_FALSE(counter->GetString(207, text, 0));
    EXPECT_FALSE(counter->GetString(12, text, 0));
    EXPECT_FALSE(counter->GetString(2, text, 0));
    EXPECT_FALSE(counter->GetString(140, text, 0));  // neither name exists
    EXPECT_FALSE(counter->GetString(0, text, 0));
    EXPECT_EQ(text, "untouched");
    // The factory accepts a name that no printer has; the failure shows only when a counter is
    // read.
    CounterPtr elsewhere(CreateRegCounter("Nobody"), DestroyDeviceCounter);
    EXPECT_FALSE(elsewhere->GetString(249, text, 0));
}

TEST(RegistryCounter, AValueOfExactly1024BytesIsReadNoFurther) {
    RegistryFixture f;
    std::string value = "CTR:249 ";
    // The 8-character prefix and 1016 letters fill the 1024 bytes, with no room for a NUL or a
    // ';'. The reader has to stop at the byte count, as nothing in the data marks the end.
    value += std::string(1024 - value.size(), 'x');
    RegistryFixture::Store("CTR:00249", value);
    CounterPtr counter(CreateRegCounter("P"), DestroyDeviceCounter);
    std::string text;
    ASSERT_TRUE(counter->GetString(249, text, 0));
    EXPECT_EQ(text, std::string(1016, 'x'));
}

TEST(RegistryCounter, NeedsAPrinterName) {
    EXPECT_EQ(CreateRegCounter(nullptr), nullptr);
    EXPECT_EQ(CreateRegCounter(""), nullptr);
}

}  // namespace
