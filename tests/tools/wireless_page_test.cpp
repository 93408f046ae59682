// The wireless test page checks the two-way connection again once the person asked for the page:
// a printer that went away meanwhile gets no request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "service_fixture.h"
#include "tools/service_actions.h"

namespace {

using tools_test::ServiceMachine;

// Someone who switches the printer off while the step dialog is up, then asks for the page.
class SwitchesThePrinterOff final : public machine::Person {
public:
    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        if (question.kind == machine::UserQuestion::Kind::message_box) {
            messages.push_back(question.text);
            return "answer ok";
        }
        machine::current().part<machine::Printers>().set_absent("P", true);
        return "press 8593";
    }
    std::vector<std::string> messages;
};

TEST(WirelessTestPage, APrinterThatWentAwayDuringTheDialogGetsNoRequest) {
    for (int route : {2, 1}) {
        SCOPED_TRACE(route);
        ServiceMachine m;
        m.Route(route);
        auto person = std::make_shared<SwitchesThePrinterOff>();
        machine::current().part<machine::User>().set_person(person);
        EXPECT_EQ(RunWirelessTestPageCommand(&m.host, nullptr), 1);
        EXPECT_EQ(person->messages,
                  std::vector<std::string>{
                      "The computer is unable to establish two-way communication with the device."});
        const auto log = m.printer->log();
        EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find("wireless test page") != std::string::npos;
        }));
    }
}

}  // namespace
