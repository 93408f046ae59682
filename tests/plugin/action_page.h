// A machine for the feature actions: a USB printer and a network printer answered by simulated
// printers, the imaging software, the help files and the add-device tool on drive C:, the
// usage-data component, the plug-in's resources, and a feature page whose window the host's
// sheet makes. Each feature's tool is a recorder, so that a test sees which tool a button opened.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "fw/app.h"
#include "machine/machine.h"
#include "machine/printers.h"
#include "machine/registry.h"
#include "machine/shell.h"
#include "machine/system.h"
#include "machine/user.h"
#include "platform/test_machine.h"
#include "plugin/feature_page.h"
#include "plugin/page_tools.h"
#include "res/resource.h"
#include "simulated_printer.h"
#include "tvusage.h"
#include "usage_data.h"
#include "win/comctl32/property_sheet.h"
#include "win/kernel32/module.h"
#include "win/user32/window.h"

namespace action_test {

inline constexpr const char* kUsbQueue = "Kestrel 5400 Series";
inline constexpr const char* kNetworkQueue = "Kestrel 7700 Series";
inline constexpr const char* kNetworkPort = "IP_10.0.0.7";
inline constexpr const char* kModelFolder = "C:\\Program Files\\Torvane\\Models\\Kestrel";

// The page with its workers' handles in view.
class ActionPage : public CKAVWorkbayPluginDlg {
public:
    using CKAVWorkbayPluginDlg::CKAVWorkbayPluginDlg;
    HANDLE usage_worker() const { return usageThread; }
    HANDLE support_worker() const { return supportThread; }
};

// What the page's tools were asked to open, as "tool <feature id> <section>".
std::vector<std::string>& tool_calls();
// Registers a recorder as the tool of every feature, the survey and the wireless test page.
void record_every_tool();
void remove_every_tool();

class ActionTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the page's window through a host's sheet (the page object is kept when it closes).
    void open_page(ActionPage& on);
    void open_page() { open_page(page); }
    void close_page();
    // Clicks the button of the first row that shows the feature.
    void press_on(ActionPage& on, const std::string& key);
    void press(const std::string& key) { press_on(page, key); }
    // Lets the page take the messages posted to it.
    static void pump();
    // Waits for the page's workers to end and lets the page take their messages.
    void finish_workers(ActionPage& of);
    void finish_workers() { finish_workers(page); }

    // Offers these features on the information page.
    void offer(const std::string& features);
    // Puts the host on the network printer.
    void use_network_printer();
    void install_usage_service();
    void install_suite();

    // What the shell and the help viewer were asked to open, one line each: "help <path>
    // <context>", "open <path>[ <parameters>]", or for a web page "page <file name>".
    static std::vector<std::string> openings();
    // The message boxes shown, as "<caption>: <text>".
    static std::vector<std::string> messages();

    static machine::User& user() { return machine::current().part<machine::User>(); }
    static sim::UsageDataService& component() { return sim::usage_data_service(); }
    static machine::Printers& printers() { return machine::current().part<machine::Printers>(); }

    std::unique_ptr<pt_test::TestMachine> machine_;
    FakeHost host;
    ActionPage page{&host, "Information"};
    std::shared_ptr<sim::SimulatedPrinter> usb_printer;
    std::shared_ptr<sim::SimulatedPrinter> net_printer;

private:
    HMODULE resources_ = nullptr;
    std::unique_ptr<win::PropertySheet> sheet_;
    HWND window_ = nullptr;
};

}  // namespace action_test
