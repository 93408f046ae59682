// The PCL printer's reader: management requests, alignment and counter records, PJL and pages,
// whole or in pieces, and broken input that it reports and gets past.
#include "pcl_interpreter.h"

#include <gtest/gtest.h>

#include "printer_bytes.h"

namespace sim {
namespace {

using namespace sim::test;

// Feeds byte strings to the PCL reader and checks the events it returns. read_all pushes a
// complete input through a fresh reader and then calls finish, which must come last because it
// settles whatever is still pending; only then filters the events by type for the checks. The
// tests cover well-formed requests, input cut in two at each position, page and PJL handling, and
// broken commands that must not swallow the request after them.
std::vector<pcl::Event> read_all(const Bytes& input) {
    pcl::Interpreter reader;
    auto events = reader.feed(input);
    for (auto& e : reader.finish()) events.push_back(std::move(e));
    return events;
}

// Copies the events of one type in their original order and skips the rest, so a test can count
// one kind without listing the others.
template <class T>
std::vector<T> only(const std::vector<pcl::Event>& events) {
    std::vector<T> found;
    for (const auto& e : events)
        if (const auto* t = std::get_if<T>(&e)) found.push_back(*t);
    return found;
}

TEST(PclInterpreter, ReadsTheConfigurationPageRequest) {
    ASSERT_EQ(configuration_page_request.size(), 32u);
    const auto events = read_all(configuration_page_request);
    ASSERT_EQ(events.size(), 2u);  // the request and the UEL that closes it
    const auto& request = std::get<pcl::ManagementRequest>(events[0]);
    EXPECT_EQ(request.oid, (Oid{1, 1, 5, 2}));
    EXPECT_EQ(request.type, KvoTypeEnum);
    EXPECT_EQ(int_from_bytes(request.value), 1000);
    // The closing UEL is reported as an event of its own, which is why one request makes two
    // events.
    EXPECT_TRUE(std::holds_alternative<pcl::JobBoundary>(events[1]));
}

TEST(PclInterpreter, InputCutAnywhereReadsTheSame) {
    const auto input = join({configuration_page_request, alignment_record(3, 2, 7),
                             pcl_counter_request(249), pcl_counter_trailer});
    const auto whole = read_all(input);
    // Runs from 1 to size - 1, so both pieces hold at least one byte and the cut also falls inside
    // escapes, numbers and binary blocks. A new reader each time keeps state from one cut out of
    // the next.
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
        pcl::Interpreter reader;
        auto events = reader.feed(Bytes(input.begin(), input.begin() + static_cast<long>(cut)));
        for (auto& e : reader.feed(Bytes(input.begin() + static_cast<long>(cut), input.end())))
            events.push_back(std::move(e));
        for (auto& e : reader.finish()) events.push_back(std::move(e));
        ASSERT_EQ(events.size(), whole.size()) << "cut at " << cut;
        EXPECT_EQ(only<pcl::ManagementRequest>(events).size(), 1u);
        // Two, because the trailer is itself read as a counter request.
        EXPECT_EQ(only<pcl::CounterRequest>(events).size(), 2u);
    }
}

TEST(PclInterpreter, ReadsAlignmentAndCounterRecordsAndTheirTrailingZero) {
    const auto events = read_all(join({alignment_record(1, 2, 5), alignment_record(255, 2, 6), uel,
                                       pcl_counter_request(0x1234), pcl_counter_trailer}));
    const auto rows = only<pcl::AlignmentRecord>(events);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].record, 1);
    EXPECT_EQ(rows[0].pattern, 2);
    EXPECT_EQ(rows[0].value, 5);
    // 255 is the largest number that fits in one byte and must not come back negative.
    EXPECT_EQ(rows[1].record, 255);
    const auto counters = only<pcl::CounterRequest>(events);
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[0].id, 0x1234);
    // The trailer carries the id 0, after the request's own 0x1234.
    EXPECT_EQ(counters[1].id, 0);
    EXPECT_TRUE(only<pcl::Page>(events).empty());  // the trailing zeros print nothing
    EXPECT_TRUE(only<pcl::Malformed>(events).empty());
}

TEST(PclInterpreter, ReadsPjlAndPrintsPageData) {
    const auto job = join({uel, text("@PJL JOB NAME=\"clean\"\r\n@PJL ENTER LANGUAGE=PCL\r\n"),
                           bytes({0x1B, 'E'}), text("Cleaning done"), bytes({0x0C}),
                           text("second page"), uel, text("@PJL EOJ\r\n"), uel});
    const auto events = read_all(job);
    const auto pjl = only<pcl::PjlCommand>(events);
    // Two commands before the page data and one after it. The lines are reported without their CR
    // LF.
    ASSERT_EQ(pjl.size(), 3u);
    EXPECT_EQ(pjl[0].line, "@PJL JOB NAME=\"clean\"");
    EXPECT_EQ(pjl[2].line, "@PJL EOJ");
    const auto pages = only<pcl::Page>(events);
    // The form feed ends the first page and stays in its data. The second has no form feed and is
    // ended by the UEL.
    ASSERT_EQ(pages.size(), 2u);
    // The reset escape is kept as page data too, so a page holds the bytes as they were sent.
    EXPECT_EQ(pages[0].data, join({bytes({0x1B, 'E'}), text("Cleaning done"), bytes({0x0C})}));
    EXPECT_EQ(pages[1].data, text("second page"));
}

struct BrokenCase {
    const char* what;
    Bytes input;
};

class PclBroken : public testing::TestWithParam<BrokenCase> {};

// Each broken command is reported, and the request after it is still read.
TEST_P(PclBroken, IsReportedAndTheNextRequestIsRead) {
    // The UEL gives the reader a point to recover at, even when the broken command announced more
    // bytes than it delivered.
    const auto events = read_all(join({GetParam().input, uel, configuration_page_request}));
    EXPECT_FALSE(only<pcl::Malformed>(events).empty());
    const auto requests = only<pcl::ManagementRequest>(events);
    // Exactly one, so nothing in the broken input may be taken for a request of its own.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(int_from_bytes(requests[0].value), 1000);
}

// Each case breaks one rule. In "identifier longer than the block" the count 9 covers the four
// marker characters and five bytes, but the identifier claims nine bytes where two remain. In
// "value longer than the block" the value claims nine bytes and none follow. The huge count does
// not fit in 32 bits, so it must be refused before it is used as a length.
INSTANTIATE_TEST_SUITE_P(
    Cases, PclBroken,
    testing::Values(
        BrokenCase{"too short", join({bytes({0x1B}), text("&b4WKVO ")})},
        BrokenCase{"no marker", join({bytes({0x1B}), text("&b9WXYZ "), bytes({4, 0, 0, 0, 0})})},
        BrokenCase{"wrong version", join({bytes({0x1B}), text("&b11WKVO "), bytes({5, 0, 1, 1, 4, 0, 0})})},
        BrokenCase{"identifier longer than the block",
                   join({bytes({0x1B}), text("&b9WKVO "), bytes({4, 0, 9, 1, 4})})},
        BrokenCase{"value longer than the block",
                   join({bytes({0x1B}), text("&b10WKVO "), bytes({4, 0, 1, 1, 4, 9})})},
        BrokenCase{"identifier with a zero", join({bytes({0x1B}), text("&b10WKVO "), bytes({4, 0, 1, 0, 4, 0})})},
        BrokenCase{"huge block", join({bytes({0x1B}), text("&b99999999999W")})},
        BrokenCase{"number too long", join({bytes({0x1B}), text("&b" + std::string(40, '7'))})},
        BrokenCase{"too many parts", [] {
                       std::string parts;
                       // A lower-case letter ends a parameter but keeps the PCL sequence open, so
                       // this builds one escape of 100 parts that never closes.
                       for (int k = 0; k < 100; ++k) parts += "1a";
                       return join({bytes({0x1B}), text("&b" + parts)});
                   }()},
        BrokenCase{"broken escape", join({bytes({0x1B}), text("&b1"), bytes({0x01})})},
        BrokenCase{"short counter record", bytes({0x1B, 0x2A, 0x6F, 0x32, 0x57, 0xC0, 0x01})}),
    [](const auto& param_info) {
        std::string name = param_info.param.what;
        for (auto& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Keeps 20 of the 32 bytes. A reader in the middle of a command can only wait for more, so it
// takes finish to turn the remainder into a single malformed event, with no partial request.
TEST(PclInterpreter, InputEndingInsideACommandIsMalformed) {
    const Bytes cut(configuration_page_request.begin(), configuration_page_request.begin() + 20);
    const auto events = read_all(cut);
    EXPECT_EQ(only<pcl::Malformed>(events).size(), 1u);
    EXPECT_TRUE(only<pcl::ManagementRequest>(events).empty());
}

}  // namespace
}  // namespace sim
