// The VRY printer's reader: packets whole or in pieces, and broken framing it reports and gets past.
#include "vry_interpreter.h"

#include <gtest/gtest.h>

#include "printer_bytes.h"

namespace sim {
namespace {

using namespace sim::test;

// Adds what finish() returns to what feed() returned, so a packet still open at the end of the
// input shows up in the result as well.
std::vector<vry::Event> read_all(const Bytes& input) {
    vry::Interpreter reader;
    auto events = reader.feed(input);
    for (auto& e : reader.finish()) events.push_back(std::move(e));
    return events;
}

// Adding the bool counts one for each event that holds a Malformed; packets add zero.
std::size_t malformed(const std::vector<vry::Event>& events) {
    std::size_t n = 0;
    for (const auto& e : events) n += std::holds_alternative<vry::Malformed>(e);
    return n;
}

// The length 0x0010 is 16 and counts the whole packet, both 0x24 frames included. The test below
// reads kind 12 from the sixth byte and code 21 from the eleventh; the data is what follows, up to
// the closing frame.
const Bytes configuration_page = bytes({0x24, 0x00, 0x10, 0x00, 0x00, 0x0C, 0x00, 0x01, 0x00, 0x00,
                                        0x15, 0x00, 0x0A, 0xFF, 0xFF, 0x24});
// Here the length is 0x13, so 19 bytes, which leaves seven data bytes between the code and the
// closing frame.
const Bytes alignment_data = bytes({0x24, 0x00, 0x13, 0x00, 0x00, 0x0C, 0x00, 0x01, 0x00, 0x00,
                                    0x17, 0x00, 0x00, 0x00, 0x01, 0x02, 0x07, 0x09, 0x24});

TEST(VryInterpreter, ReadsFixedAndLongPacketsInPieces) {
    const auto input = join({configuration_page, alignment_data, vry_counter_request(249)});
    // The cut runs from 0 to the full size inclusive, so at either end one of the two feeds gets
    // an empty input, and in between the cut falls on every byte of the three packets.
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        vry::Interpreter reader;
        auto events = reader.feed(Bytes(input.begin(), input.begin() + static_cast<long>(cut)));
        for (auto& e : reader.feed(Bytes(input.begin() + static_cast<long>(cut), input.end())))
            events.push_back(std::move(e));
        // The closing frame alone must complete the last packet: finish() is not called here, and
        // the reader may hold nothing back.
        EXPECT_TRUE(reader.idle());
        ASSERT_EQ(events.size(), 3u) << "cut at " << cut;
        const auto& page = std::get<vry::Packet>(events[0]);
        EXPECT_EQ(page.kind, 12);
        EXPECT_EQ(page.code, 21);
        EXPECT_EQ(page.data, bytes({0x00, 0x0A, 0xFF, 0xFF}));
        const auto& data = std::get<vry::Packet>(events[1]);
        EXPECT_EQ(data.code, 23);
        EXPECT_EQ(data.data, bytes({0x00, 0x00, 0x00, 0x01, 0x02, 0x07, 0x09}));
        // The request for 249 carries its number in four bytes, high byte first: 249 is 0xF9.
        EXPECT_EQ(std::get<vry::Packet>(events[2]).data, bytes({0x00, 0x00, 0x00, 0xF9}));
    }
}

struct BrokenCase {
    const char* what;
    Bytes input;
};

class VryBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(VryBroken, IsReportedAndTheNextPacketIsRead) {
    const auto events = read_all(join({GetParam().input, configuration_page}));
    // A broken input may be reported in more than one piece, so the test sets a lower bound and no
    // exact count.
    EXPECT_GE(malformed(events), 1u);
    // back() on an empty vector is undefined, so this has to stop the test before the next line.
    ASSERT_FALSE(events.empty());
    const auto* last = std::get_if<vry::Packet>(&events.back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->code, 21);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VryBroken,
    testing::Values(BrokenCase{"text before a packet", text("hello")},
                    BrokenCase{"length too small", bytes({0x24, 0x00, 0x03, 0x24})},
                    BrokenCase{"length too large", bytes({0x24, 0xFF, 0xFF, 0x00})},
                    BrokenCase{"no closing frame",
                               bytes({0x24, 0x00, 0x10, 0, 0, 12, 0, 1, 0, 0, 21, 0, 10, 0xFF, 0xFF, 0x00})},
                    BrokenCase{"broken header",
                               bytes({0x24, 0x00, 0x10, 1, 0, 12, 0, 1, 0, 0, 21, 0, 10, 0xFF, 0xFF, 0x24})}),
    [](const auto& param_info) {
        std::string name = param_info.param.what;
        // Test names may not contain spaces, so "length too small" becomes length_too_small.
        for (auto& c : name) c = c == ' ' ? '_' : c;
        return name;
    });

TEST(VryInterpreter, InputEndingInsideAPacketIsMalformed) {
    // Nine of the 16 bytes stop before the code. feed() just waits for more, and the single event
    // comes from finish().
    const auto events = read_all(Bytes(configuration_page.begin(), configuration_page.begin() + 9));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(malformed(events), 1u);
}

}  // namespace
}  // namespace sim
