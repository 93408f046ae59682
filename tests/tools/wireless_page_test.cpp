// The wireless test page: its picture, the default one or the configured one; and it checks the
// two-way connection again once the person asked for the page, so a printer that went away
// meanwhile gets no request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "service_fixture.h"
#include "step_picture.h"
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

TEST(WirelessTestPage, ShowsItsOwnPictureOrTheConfiguredOne) {
    const struct {
        const char* configured;  // TestPageBitmap; null: none
        int shown;
    } cases[] = {{nullptr, IDB_WIRELESS_TEST_PAGE}, {"3670", IDB_CLEAN_START}, {"0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ServiceMachine m;
        m.Route(2);
        if (c.configured != nullptr) m.host.set("WirelessNetworkTestPageService", "TestPageBitmap", c.configured);
        auto& person = m.Answer({"press 2"});
        std::vector<int> pictures;
        person.whileShown = [&](std::size_t) { pictures.push_back(tools_test::ShownPicture(GetActiveWindow())); };
        EXPECT_EQ(RunWirelessTestPageCommand(&m.host, nullptr), 1);
        EXPECT_EQ(pictures, std::vector<int>{c.shown});
    }
}

}  // namespace
