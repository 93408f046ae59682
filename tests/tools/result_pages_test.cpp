// The plug-in's own print data as the printer receives it: the cleaning result page in PCL reads
// cleanly and prints one page, and both metafile pages play onto a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "devaccess/device_machine.h"
#include "printer_description.h"
#include "plugin/fake_host.h"
#include "res/tools_resource.h"
#include "tools/print_data.h"
#include "win/module.h"

namespace {

using devtest::DeviceMachine;

// Sends print data resources from the plug-in to a simulated printer and judges the outcome by the
// printer's log and page count. SetUp loads the DLL as data, adds printer "P" and points the host
// at it; each test then calls PrintDataResourceFrom and reads what arrived. Tests that count or
// compare whole logs clear the log first, so that only their own print shows.
class PluginPrintData : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
        plugin = LoadLibraryExA((folder + "/kavplugin.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(plugin, nullptr);
        printer = machine.AddSimulatedPrinter("P", "USB001", sim::default_printer_state());
        // This must be the name the simulated printer was added under, since the tests watch that
        // printer's log.
        host.printer = "P";
        host.set("CleanService", "EMFPrintQuality", "75");
    }
    void TearDown() override { FreeLibrary(plugin); }

    // Declared first, so it is built before SetUp uses it and destroyed after the printer pointer
    // and the host.
    DeviceMachine machine;
    std::shared_ptr<sim::SimulatedPrinter> printer;
    FakeHost host;
    HMODULE plugin = nullptr;
};

TEST_F(PluginPrintData, TheCleaningResultPageIsOnePclJobWithItsPjlHeader) {
    // Fatal on failure, as the log and page checks below mean nothing unless the print went
    // through.
    ASSERT_TRUE(PrintDataResourceFrom(&host, "CleanService", plugin, nullptr, IDP_CLEANING_RESULT_PAGE, false));
    const std::vector<std::string> log = printer->log();
    for (const std::string& line : log) EXPECT_EQ(line.find("malformed"), std::string::npos) << line;
    EXPECT_EQ(printer->pages().size(), 1u);
    EXPECT_NE(std::find(log.begin(), log.end(), "PJL command @PJL JOB NAME=\"Cleaning results\""), log.end())
        << ::testing::PrintToString(log);
}

TEST_F(PluginPrintData, BothMetafilePagesPlay) {
    for (int id : {IDP_CLEANING_RESULT_PICTURE, IDP_PRINT_QUALITY_PICTURE}) {
        // Without this the second picture would find the first one's entry still in the log, and
        // the count of 1 below would fail.
        printer->clear_log();
        EXPECT_TRUE(PrintDataResourceFrom(&host, "CleanService", plugin, nullptr, id, false)) << id;
        EXPECT_EQ(printer->log().size(), 1u) << ::testing::PrintToString(printer->log());
    }
}

TEST_F(PluginPrintData, APrinterThatSpeaksVryGetsTheCleaningResultPageThroughItsDriver) {
    printer->update([](sim::PrinterState& s) { s = sim::kind_defaults(sim::kVryInkjet); });
    printer->clear_log();
    EXPECT_TRUE(PrintDataResourceFrom(&host, "CleanService", plugin, nullptr, IDP_CLEANING_RESULT_PAGE, true));
    // Comparing the whole log also proves that no PJL or malformed line was recorded, unlike the
    // first test, where the same resource sent with false as the last argument logs its PJL JOB
    // command.
    EXPECT_EQ(printer->log(), std::vector<std::string>{"printed \"\" (1 page)"});
}

}  // namespace
