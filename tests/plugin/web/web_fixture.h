// A machine for the web-page tests: a USB printer and a network printer answered by simulated
// printers, the usage-data component registered by its class id, a temporary folder of the
// test's own, the pages' resources as the framework's resource module, and a host.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/app.h"
#include "machine/call_log.h"
#include "machine/machine.h"
#include "machine/printers.h"
#include "machine/registry.h"
#include "machine/shell.h"
#include "machine/system.h"
#include "plugin/fake_host.h"
#include "plugin/web_page_builder.h"
#include "simulated_printer.h"
#include "tvusage.h"
#include "usage_data.h"
#include "win/kernel32/file_system.h"
#include "win/kernel32/module.h"

namespace web_test {

inline constexpr const char* kUsbQueue = "Kestrel 5400 Series";
inline constexpr const char* kNetworkQueue = "Kestrel 7700 Series";

struct ShownMessage {
    std::string text;
    std::string caption;
};
// The message boxes shown on the machine so far, in order.
std::vector<ShownMessage> shown_messages();

class WebPageTest : public testing::Test {
protected:
    void SetUp() override {
        machine::install(std::make_unique<machine::Machine>());
        auto& printers = machine::current().part<machine::Printers>();
        printers.add_monitor({"USB Monitor", "usbmon.dll"});
        printers.add_monitor({"Standard TCP/IP Port", "tcpmon.dll"});
        printers.add_port({"USB001", "USB Monitor", "Virtual printer port for USB", ""});
        printers.add_port({"IP_10.0.0.7", "Standard TCP/IP Port", "Standard TCP/IP Port", "10.0.0.7"});
        printers.add_printer(printer(kUsbQueue, "USB001"), usb_printer);
        printers.add_printer(printer(kNetworkQueue, "IP_10.0.0.7"), net_printer);
        machine::current().part<machine::Registry>().set_value(
            "HKLM\\SOFTWARE\\Classes\\CLSID\\" + win::guid_text(CLSID_TvUsageData) +
                "\\InprocServer32",
            "", machine::RegistryValue::text(TV_USAGE_LIBRARY_NAME));

        std::string pattern = (std::filesystem::temp_directory_path() / "pt-web-XXXXXX").string();
        temp_root_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        resources_ = LoadLibraryA("webpages.dll");
        ASSERT_NE(resources_, nullptr);
        restore_environment();
        char folder[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, folder);
        temp_folder = folder;
    }

    // The test's temporary folder and the pages' resources, as the test began.
    void restore_environment() {
        machine::current().part<machine::System>().set_temp_root(temp_root_);
        AfxSetResourceHandle(resources_);
    }

    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        machine::install(std::make_unique<machine::Machine>());
        std::error_code ignored;
        std::filesystem::remove_all(temp_root_, ignored);
    }

    static machine::PrinterDescription printer(const char* queue, const char* port) {
        machine::PrinterDescription description;
        description.name = queue;
        description.port = port;
        description.driver = queue;
        return description;
    }

    static sim::UsageDataService& component() { return sim::usage_data_service(); }
    static machine::Shell& shell() { return machine::current().part<machine::Shell>(); }

    // Puts a host on the network printer.
    static void use_network_printer(FakeHost& on) {
        on.printer = kNetworkQueue;
        on.port = "IP_10.0.0.7";
        on.portType = 3;
    }

    static void set_language(LANGID language) {
        machine::current().part<machine::System>().set_languages(language, language);
    }

    // Runs a builder for the host's printer in a mode, as the page's worker does.
    BOOL run(bool usage) { return run_for(host, usage); }
    static BOOL run_for(FakeHost& for_host, bool usage) {
        CWebPageBuilder builder(&for_host, usage ? "USAGETALLY" : "ASSISTLINE", nullptr);
        builder.usageMode = usage ? 1 : 0;
        return builder.Run();
    }

    std::string read_temp(const std::string& name) const {
        std::ifstream in(temp_folder + name, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        return text.str();
    }
    bool temp_exists(const std::string& name) const {
        return std::filesystem::exists(temp_folder + name);
    }

    FakeHost host;
    std::string temp_folder;  // the machine's temporary folder, with its separator
    std::shared_ptr<sim::SimulatedPrinter> usb_printer = std::make_shared<sim::SimulatedPrinter>();
    std::shared_ptr<sim::SimulatedPrinter> net_printer = std::make_shared<sim::SimulatedPrinter>();

private:
    std::string temp_root_;
    HMODULE resources_ = nullptr;
};

// The value of the page's hidden XML_string input as a browser reads it: the single-quoted
// attribute with its character references resolved.
std::string posted_xml(const std::string& page);

}  // namespace web_test
