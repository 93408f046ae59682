// The simulated printer: what it does with the PCL and VRY it is sent, how its counters answer
// in its device id, and its management objects shared by every route.
#include "simulated_printer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "object_catalog.h"
#include "printer_bytes.h"

namespace sim {
namespace {

using namespace sim::test;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// The CTR field of a device id, "" when it has none.
std::string counter_field(const std::string& device_id) {
    // The leading semicolon keeps the search from matching the end of a longer field name. The
    // five characters are then skipped, so ";CTR:207 1.2.3;" gives "207 1.2.3".
    const auto at = device_id.find(";CTR:");
    if (at == std::string::npos) return "";
    const auto start = at + 5;
    // Without a closing semicolon find() gives npos, the length stays huge, and substr() takes the
    // rest of the text.
    return device_id.substr(start, device_id.find(';', start) - start);
}

// Starts from the default state, so the counters are the same as in the PCL runs and CounterAnswer
// can expect the same answers from both languages.
PrinterState vry_printer() {
    auto state = default_printer_state();
    state.identity.command_set = "DYN,VRY";
    state.status_version = 2;
    return state;
}

TEST(SimulatedPrinter, ConfigurationPageRequestInPclPrintsAndSetsTheServiceObject) {
    SimulatedPrinter printer;
    // The "17" in the request counts the bytes after the W: four of "KVO " and thirteen of the
    // object request. The last two, 03 E8, are the 1000 read back below.
    printer.receive(configuration_page_request);
    EXPECT_THAT(printer.log(), ElementsAre("printed configuration page"));
    EXPECT_EQ(printer.int_object(oids::service_request), 1000);
}

TEST(SimulatedPrinter, ManagementWritesOfEveryRouteChangeTheSameObject) {
    SimulatedPrinter printer;
    // Cleaning level 3 wrapped in PCL, then level 2 through the management route.
    printer.receive(join({bytes({0x1B}), text("&b19WKVO "),
                          bytes({4, 0, 6, 1, 4, 1, 5, 1, 1, 4, 4, 0, 0, 1, 0x2C}), uel}));
    // The request ends in 01 2C, which is 300; the log calls that level 3, as it calls 200 level
    // 2.
    EXPECT_EQ(printer.int_object(oids::clean_level), 300);
    EXPECT_EQ(printer.set_object(oids::clean_level, KvoTypeEnum, int_bytes(200)), KVO_S_OK);
    ManagedObject object;
    ASSERT_EQ(printer.get_object(oids::clean_level, object), KVO_S_OK);
    EXPECT_EQ(int_from_bytes(object.value), 200);
    // ElementsAre needs exactly these lines in this order, so each write must run its cleaning
    // once, whichever route it took.
    EXPECT_THAT(printer.log(), ElementsAre("cleaned level 3", "cleaned level 2"));
}

TEST(SimulatedPrinter, RefusesWritesItCannotTake) {
    SimulatedPrinter printer;
    EXPECT_EQ(printer.set_object({1, 2, 3, 4}, KvoTypeEnum, int_bytes(1)), KVO_E_NOOBJECT);
    EXPECT_EQ(printer.set_object(oids::model_name, KvoTypeString, text_bytes("x", 4)), KVO_E_READONLY);
    EXPECT_EQ(printer.set_object(oids::default_tray, KvoTypeString, text_bytes("x", 4)), KVO_E_TYPE);
    // The declared type is the one this object takes, but the value has two bytes; a wrong size is
    // refused with the same code as a wrong type.
    EXPECT_EQ(printer.set_object(oids::default_tray, KvoTypeEnum, bytes({1, 0})), KVO_E_TYPE);
    ManagedObject object;
    EXPECT_EQ(printer.get_object({1, 2, 3, 4}, object), KVO_E_NOOBJECT);
    // Through PCL the refusal is logged.
    printer.receive(join({bytes({0x1B}), text("&b17WKVO "),
                          bytes({4, 0, 4, 1, 2, 3, 4, 4, 4, 0, 0, 0, 1}), uel}));
    // This is the only line expected, so the refusals above, which came back as return codes, must
    // leave nothing in the log.
    EXPECT_THAT(printer.log(), ElementsAre("refused a request for object 01 02 03 04: no such object"));
}

TEST(SimulatedPrinter, TextRequestsKeepTheirPrefixAndShowInTheDeviceId) {
    auto state = default_printer_state();
    state.bluetooth.present = true;
    state.bluetooth.address = {0x00, 0x1B, 0xDC, 0x0F, 0x2A, 0x33};
    state.bluetooth.code = 0x3F;
    SimulatedPrinter printer(state);
    // The Bluetooth text request of the PCL writer: prefix 65000, then "AB".
    printer.receive(join({bytes({0x1B}), text("&b17WKVO "),
                          bytes({4, 0, 4, 1, 1, 0x15, 1, 0x10, 4, 0xFD, 0xE8, 'A', 'B'}), uel}));
    // The two bytes FD E8 are the prefix 65000, high byte first. text_object() gives only the text
    // after them, and the device id shows that text in hexadecimal: "AB" becomes 4142.
    EXPECT_EQ(printer.text_object(oids::bt_name), "AB");
    EXPECT_THAT(printer.log(), ElementsAre("set Bluetooth name to \"AB\""));
    EXPECT_THAT(printer.device_id(), HasSubstr(";BT:001BDC0F2A33,4142,0000003F;"));
}

TEST(SimulatedPrinter, AlignmentRecordsAreLoggedByRow) {
    SimulatedPrinter printer;
    // The arguments are record, pattern and value, so (1, 2, 5) is logged as row 1 = 5 with
    // pattern 2.
    printer.receive(alignment_record(1, 2, 5));
    printer.receive(alignment_record(3, 2, 7));
    printer.receive(uel);
    EXPECT_THAT(printer.log(), ElementsAre("alignment row 1 = 5 (pattern 2)", "alignment row 3 = 7 (pattern 2)"));
}

// What differs between the languages in CounterAnswer: the printer's state, how a request is
// built, and the bytes that clear the answer.
struct CounterRoute {
    const char* name;
    PrinterState state;
    Bytes (*request)(std::uint16_t);
    Bytes trailer;
};

class CounterAnswer : public testing::TestWithParam<CounterRoute> {};

TEST_P(CounterAnswer, ShowsInTheNextDeviceIdReadAndTheTrailerClearsIt) {
    SimulatedPrinter printer(GetParam().state);
    EXPECT_EQ(counter_field(printer.device_id()), "");
    printer.receive(GetParam().request(249));
    EXPECT_EQ(counter_field(printer.device_id()), "249 03876501");
    // Sent while the answer for 249 is still showing: a new request replaces the old answer
    // without a trailer in between.
    printer.receive(GetParam().request(207));
    EXPECT_EQ(counter_field(printer.device_id()), "207 1.2.3");
    printer.receive(GetParam().trailer);
    EXPECT_EQ(counter_field(printer.device_id()), "");
    // The trailer adds no line, although for VRY it is itself a counter request.
    EXPECT_THAT(printer.log(), ElementsAre("was asked for counter 249", "was asked for counter 207"));
}

// VRY uses a request for counter 0 as its trailer, where PCL has a separate byte string.
INSTANTIATE_TEST_SUITE_P(
    Routes, CounterAnswer,
    testing::Values(CounterRoute{"pcl", default_printer_state(), pcl_counter_request, pcl_counter_trailer},
                    CounterRoute{"vry", vry_printer(), vry_counter_request, vry_counter_request(0)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SimulatedPrinter, CounterAnswerCanBeLateStaleOrUnknown) {
    auto state = default_printer_state();
    // With a delay of 2, the first two reads after a request still show the earlier answer and the
    // third shows the new one. Before any request has been answered, the earlier answer is
    // initial_answer.
    state.counter_behaviour.delay_reads = 2;
    state.counter_behaviour.initial_answer = "207 0.9";
    state.counters[140] = "ABCD123";
    SimulatedPrinter printer(state);
    printer.receive(pcl_counter_request(140));
    EXPECT_EQ(counter_field(printer.device_id()), "207 0.9");
    EXPECT_EQ(counter_field(printer.device_id()), "207 0.9");
    EXPECT_EQ(counter_field(printer.device_id()), "140 ABCD123");
    // The state has no counter 4711. The delay starts again with each request, so the two reads
    // below use it up and the third gives "0", the answer for an unknown counter.
    printer.receive(pcl_counter_request(4711));
    printer.device_id();
    printer.device_id();
    EXPECT_EQ(counter_field(printer.device_id()), "0");
    EXPECT_THAT(printer.log(), Contains("was asked for counter 4711, which it does not have"));
}

TEST(SimulatedPrinter, VryPacketsRunTheSameServices) {
    SimulatedPrinter printer(vry_printer());
    printer.receive(vry_packet(12, 21, 0x00, 0x0A, 0xFF, 0xFF));
    // Has the same effect as writing 300 to the cleaning object, which the last check of this test
    // reads back.
    printer.receive(vry_packet(8, 4, 0xFF, 0xFF, 0xFF, 0xFF));
    // The data bytes 12 34 are 0x1234, logged as 4660.
    printer.receive(vry_packet(12, 25, 0x00, 0x00, 0x12, 0x34));
    printer.receive(vry_packet(12, 18, 0x01, 0x02, 0x07, 0xFF));
    // Written out by hand because it carries seven data bytes and vry_packet() has room for four.
    // The size byte is 0x13 for its 19 bytes, and the final 01 02 07 09 is logged as "01: 7 9".
    printer.receive(bytes({0x24, 0x00, 0x13, 0x00, 0x00, 0x0C, 0x00, 0x01, 0x00, 0x00, 0x17, 0x00,
                           0x00, 0x00, 0x01, 0x02, 0x07, 0x09, 0x24}));
    // A code the printer doesn't know is logged and otherwise ignored.
    printer.receive(vry_packet(12, 99, 0, 0, 0, 0));
    EXPECT_THAT(printer.log(),
                ElementsAre("printed configuration page", "cleaned level 3", "set setting A to 4660",
                            "alignment value 1.2 = 7", "alignment data 01: 7 9",
                            "ignored VRY packet of kind 12 code 99"));
    EXPECT_EQ(printer.int_object(oids::clean_level), 300);
}

TEST(SimulatedPrinter, ARawJobIsReadToItsEndAndItsPagesPrinted) {
    SimulatedPrinter printer;
    // The data adds up to the 90 bytes in the log. The page is "Cleaning done" and its form feed,
    // 13 + 1 = 14 bytes. The last command announces 17 bytes but only the four of "KVO " follow,
    // hence the malformed-PCL line at the end.
    const auto data = join({uel, text("@PJL JOB NAME=\"clean\"\r\n@PJL ENTER LANGUAGE=PCL\r\n"),
                            text("Cleaning done"), bytes({0x0C}), uel,
                            bytes({0x1B}), text("&b17WKVO ")});
    printer.take_job({"Cleaning page", "RAW", data});
    EXPECT_THAT(printer.log(),
                ElementsAre("took job \"Cleaning page\" (RAW, 90 bytes)", "PJL command @PJL JOB NAME=\"clean\"",
                            "PJL command @PJL ENTER LANGUAGE=PCL", "printed a page (14 bytes of PCL)",
                            "malformed PCL: input ended inside a command"));
    // The page finished before the broken command is kept.
    EXPECT_EQ(printer.pages().size(), 1u);
}

TEST(SimulatedPrinter, KeepsABoundedHistoryOfPagesAndLogLines) {
    SimulatedPrinter printer;
    // Eight pages more than the history holds, so pages 0 to 7 drop out and page 8 is the oldest
    // left.
    const std::size_t printed = SimulatedPrinter::kPageHistory + 8;
    for (std::size_t i = 0; i < printed; ++i)
        printer.take_job({"Page " + std::to_string(i), "PAGES", {}, {Bytes{static_cast<BYTE>(i)}}});
    const auto pages = printer.pages();
    ASSERT_EQ(pages.size(), SimulatedPrinter::kPageHistory);
    EXPECT_EQ(pages.front(), Bytes{static_cast<BYTE>(printed - SimulatedPrinter::kPageHistory)});
    EXPECT_EQ(pages.back(), Bytes{static_cast<BYTE>(printed - 1)});

    // Goes on counting from the first loop, so that kLogHistory + 5 jobs are printed in all. With
    // one log line for each job, the lines of pages 0 to 4 drop out and "Page 5" comes first. A
    // job that logged a second line would shift these numbers.
    for (std::size_t i = printed; i < SimulatedPrinter::kLogHistory + 5; ++i)
        printer.take_job({"Page " + std::to_string(i), "PAGES", {}, {Bytes{1}}});
    const auto log = printer.log();
    ASSERT_EQ(log.size(), SimulatedPrinter::kLogHistory);
    EXPECT_THAT(log.front(), HasSubstr("\"Page 5\""));
    EXPECT_THAT(log.back(), HasSubstr("\"Page " + std::to_string(SimulatedPrinter::kLogHistory + 4) + "\""));
}

TEST(SimulatedPrinter, AVerbatimDeviceIdIsAnsweredAsGiven) {
    SimulatedPrinter printer;
    // The length is given because the text contains a zero byte; without it the string would end
    // after "MDL:".
    const std::string broken("MFG:A;MDL:\0X;S:0", 16);
    printer.set_device_id_text(broken);
    EXPECT_EQ(printer.device_id(), broken);
    // Without a verbatim text the printer goes back to composing its id from its state.
    printer.set_device_id_text(std::nullopt);
    EXPECT_THAT(printer.device_id(), HasSubstr("MDL:Torvane Inkjet 5100;"));
}

TEST(SimulatedPrinter, PensAnswerAlikeOnBothRoutes) {
    auto state = default_printer_state();
    state.pens[2].status = 8;   // the black supply is missing
    state.pens[3].status = 1;   // cyan is low
    state.pens[3].level = 3;
    state.pens[1].status = 2;   // the second printhead needs replacing
    SimulatedPrinter printer(state);
    // The masks have one bit for each supply or printhead: number 1 is bit 0, giving 1, and number
    // 2 is bit 1, giving 2.
    EXPECT_EQ(printer.int_object(oids::supply_mask(0x0F)), 1);     // supply 1 missing
    EXPECT_EQ(printer.int_object(oids::supply_mask(0x52)), 2);     // supply 2 low
    EXPECT_EQ(printer.int_object(oids::supply_mask(0x04)), 2);     // printhead 2
    // The missing supply reports level 0.
    EXPECT_EQ(printer.int_object(oids::supply_level(1)), 0);
    // The same level 3 appears in the device id below as the last byte of 44050003.
    EXPECT_EQ(printer.int_object(oids::supply_level(2)), 3);
    EXPECT_EQ(printer.int_object(oids::supply_colors(2)), 1);
    EXPECT_EQ(printer.int_object(oids::printhead_colors(2)), 7);
    // Device id: version 3, printhead 1 good, printhead 2 health 2, supply 1 of pen type 0, supply 2 condition 5.
    EXPECT_THAT(printer.device_id(),
                HasSubstr(";S:03" + std::string(14, '0') + "00" + "6" + "81000000" + "82008000" +
                          "40000000" + "44050003" + "45000050" + "46000050;"));
    // The objects follow the current state: once the status is cleared, the mask drops to 0
    // without any write to the object itself.
    printer.update([](PrinterState& s) { s.pens[2].status = 0; });
    EXPECT_EQ(printer.int_object(oids::supply_mask(0x0F)), 0);
}

}  // namespace
}  // namespace sim
