// The call record keeps the newest calls within its limits, so a long run stays flat.
#include <gtest/gtest.h>

#include <memory>

#include "machine/call_log.h"
#include "machine/machine.h"

namespace {

machine::CallRecord call_with(const std::string& name, std::size_t bytes) {
    machine::CallRecord record;
    record.call = name;
    record.data.assign(bytes, 0x41);
    return record;
}

std::vector<std::string> names(const machine::CallLog& log) {
    std::vector<std::string> out;
    for (const auto& c : log.calls()) out.push_back(c.call);
    return out;
}

TEST(CallLog, KeepsTheNewestCallsWhenTheCountRunsOver) {
    machine::Machine m;
    machine::CallLog log(m);
    log.set_limits(3, 1000);
    for (const char* name : {"a", "b", "c", "d", "e"}) log.add(call_with(name, 1));
    EXPECT_EQ(names(log), (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(log.calls_to("b").size(), 0u);
}

TEST(CallLog, KeepsTheNewestBytesWhenTheirSumRunsOver) {
    machine::Machine m;
    machine::CallLog log(m);
    log.set_limits(100, 10);
    log.add(call_with("a", 4));
    log.add(call_with("b", 4));
    log.add(call_with("c", 4));  // 12 bytes: the oldest goes
    EXPECT_EQ(names(log), (std::vector<std::string>{"b", "c"}));
    log.add(call_with("big", 50));  // larger than the limit alone: still the newest is kept
    EXPECT_EQ(names(log), (std::vector<std::string>{"big"}));
    log.clear();
    log.add(call_with("after", 10));  // the byte count starts again after a clear
    EXPECT_EQ(names(log), (std::vector<std::string>{"after"}));
}

}  // namespace
