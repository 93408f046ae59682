// The host's commands to the two plug-ins through ExecuteCommand: what each one opens, runs or
// says, in any case of its name, and the commands that do nothing.
#include "action_page.h"
#include "plugin/workbay_plugins.h"

namespace action_test {
namespace {

const std::string kNotSetUp =
    "UsageTally is not available because this feature was not set up when the device software "
    "was installed.";
const std::string kNoWireless =
    std::string(kUsbQueue) + ": This product does not support wireless (802.11) connections.";

class HostCommands : public ActionTest {
protected:
    // What a command to the information plug-in did: the shell's openings, the tools it ran
    // and the messages it showed, in that order.
    std::vector<std::string> execute(const char* command) {
        machine::current().part<machine::Shell>().clear();
        tool_calls().clear();
        const std::size_t shownBefore = messages().size();
        AWorkbayPlugin* plugin = InitializeKAVPlugin(&host, "Information");
        EXPECT_EQ(plugin->ExecuteCommand(command), 0);
        TerminateKAVPlugin(plugin);
        std::vector<std::string> did = openings();
        did.insert(did.end(), tool_calls().begin(), tool_calls().end());
        const std::vector<std::string> shown = messages();
        for (std::size_t i = shownBefore; i < shown.size(); ++i) did.push_back("message " + shown[i]);
        return did;
    }
};

TEST_F(HostCommands, EachCommandOfTheInformationPlugInDoesItsOwnThing) {
    struct Case {
        const char* command;
        bool usageService;
        std::vector<std::string> did;
    };
    const Case cases[] = {
        {"UsageTally", true, {"page UsageTally.html"}},
        {"usagetally", true, {"page UsageTally.html"}},
        {"UsageTally", false, {"message UsageTally: " + kNotSetUp}},
        {"TorvaneAssistline", false, {"page ASLN.html"}},
        {"TORVANEASSISTLINE", false, {"page ASLN.html"}},
        {"wirelessnetworktestpage", false, {"wireless test page NULL String"}},
        {"WirelessNotSupported", false, {"message " + kNoWireless}},
        {"OVERWRITEINI", false, {}},  // its work is the configuration file's (ink-order tests)
        {"Unknown", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        if (c.usageService) install_usage_service();
        EXPECT_EQ(execute(c.command), c.did);
        machine::current().part<machine::Registry>().remove_key("HKLM\\" + host.productKey);
    }
    AWorkbayPlugin* plugin = InitializeKAVPlugin(&host, "Information");
    EXPECT_EQ(plugin->ExecuteCommand(nullptr), 0);
    TerminateKAVPlugin(plugin);
}

TEST_F(HostCommands, TheServicesPlugInShowsTheTextItsSectionHoldsUnderTheCommand) {
    host.set("Services", "Greeting", "Hello from the host");
    AWorkbayPlugin* plugin = InitializeKAVServicesPlugin(&host, "Services");
    const std::size_t shownBefore = messages().size();
    EXPECT_EQ(plugin->ExecuteCommand("Greeting"), 0);
    EXPECT_EQ(plugin->ExecuteCommand("Nothing"), 0);
    EXPECT_EQ(plugin->ExecuteCommand(nullptr), 0);
    TerminateKAVServicesPlugin(plugin);
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), shownBefore + 1);
    EXPECT_NE(shown.back().find(": Hello from the host"), std::string::npos) << shown.back();
}

}  // namespace
}  // namespace action_test
