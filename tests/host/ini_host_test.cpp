// The host's configuration reads: defaults, case, reach answers, display strings, resource refs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/ini_host.h"
#include "machine/machine.h"
#include "win/gdi32/gdi.h"

namespace {

// Writes a small configuration into a folder of its own before each test and reads it back through
// IniWorkbayHost. SetUp installs a new machine first, then creates the folder and the file, so a
// test body only has to construct a host on config_; TearDown removes the folder with whatever a
// test added to it. The tests compare what the host returns with the text written here, so a
// change to that text changes their expected values.
class IniHostTest : public testing::Test {
protected:
    void SetUp() override {
        machine::install(std::make_unique<machine::Machine>());
        // The process id and the test name keep runs side by side apart; with a shared folder, one
        // test's TearDown would delete another's configuration.
        folder_ = std::filesystem::temp_directory_path() /
                  ("ini_host_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        config_ = (folder_ / "workbay.ini").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a host opens it. The doubled backslash in PageName puts a backslash
        // and an n into the file, not a line break.
        std::ofstream(config_) << "[Workbay]\r\nPrinter = Office Inkjet\r\nPort=USB001\r\n"
                                  "PortType=2\r\nDeviceSection=Device\r\nReach=1\r\n"
                                  "[Reach]\r\nCLEAN=2\r\n"
                                  "[InformationPage]\r\nGroupboxes=1\r\nPageName=Printer\\nInfo\r\n"
                                  "Logo=missing.bmp\r\nIcon=res/kav.rsc, 5401\r\nBad=kav.rsc\r\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::string config_;
};

TEST_F(IniHostTest, AChosenPrinterStandsInForTheConfigurationsOwn) {
    IniWorkbayHost host(config_);
    host.use_printer("Network Inkjet", "IP_10.0.0.7", 3, 2);
    EXPECT_STREQ(host.GetPrinterName(), "Network Inkjet");
    EXPECT_STREQ(host.GetPortName(), "IP_10.0.0.7");
    EXPECT_EQ(host.GetPortType(), 3);
    // [Reach] has no HARDWAREINFO key, so the default answers: the 2 given to use_printer, not the
    // file's Reach=1.
    EXPECT_EQ(host.QueryReach("HARDWAREINFO", config_.c_str()), 2);
    // use_printer takes no device section, so this still comes from the file.
    EXPECT_STREQ(host.GetDeviceSection(), "Device");
}

TEST_F(IniHostTest, ReportsThePrinterOfItsOwnSection) {
    IniWorkbayHost host(config_);
    EXPECT_STREQ(host.GetPrinterName(), "Office Inkjet");
    EXPECT_STREQ(host.GetPortName(), "USB001");
    EXPECT_EQ(host.GetPortType(), 2);
    EXPECT_STREQ(host.GetDeviceSection(), "Device");
}

TEST_F(IniHostTest, ReachPerSectionFallsBackToTheHostDefault) {
    IniWorkbayHost host(config_);
    // The file spells the key CLEAN, so the lookup ignores case. ALIGN has no key and gets Reach=1
    // from [Workbay].
    EXPECT_EQ(host.QueryReach("clean", config_.c_str()), 2);
    EXPECT_EQ(host.QueryReach("ALIGN", config_.c_str()), 1);
}

TEST_F(IniHostTest, StringReadsTellAValueFromTheDefault) {
    IniWorkbayHost host(config_);
    char buffer[8];
    // The result tells where the text came from: 1 for a value in the file, 0 for the default.
    EXPECT_EQ(host.ReadString("informationpage", "GROUPBOXES", "x", buffer, 8, nullptr), 1);
    EXPECT_STREQ(buffer, "1");
    // The default has eight characters, so a buffer of 8 holds seven of them and the terminator.
    EXPECT_EQ(host.ReadString("InformationPage", "Nothing", "default!", buffer, 8, nullptr), 0);
    EXPECT_STREQ(buffer, "default");  // cut to the buffer
    EXPECT_EQ(host.ReadInt("InformationPage", "Groupboxes", 7, nullptr), 1);
    EXPECT_EQ(host.ReadInt("InformationPage", "Nothing", 7, nullptr), 7);
}

TEST_F(IniHostTest, DisplayStringHasNoDefaultAndKeepsLineBreaks) {
    IniWorkbayHost host(config_);
    char buffer[32] = "";
    host.ReadDisplayString("InformationPage", "PageName", buffer, 32, nullptr);
    EXPECT_STREQ(buffer, "Printer\nInfo");
    char untouched[8] = "";
    host.ReadDisplayString("InformationPage", "Nothing", untouched, 8, nullptr);
    EXPECT_STREQ(untouched, "");
}

TEST_F(IniHostTest, ResourceReferenceNamesModuleBesideTheConfiguration) {
    IniWorkbayHost host(config_);
    char path[260];
    int id = 0;
    ASSERT_EQ(host.ReadResourceRef("InformationPage", "Icon", nullptr, path, 260, &id), 1);
    // The value splits at the comma: the path is joined to the configuration's folder and the
    // number goes to id. SetUp creates no res folder, so the reference is resolved without the
    // module being there.
    EXPECT_EQ(std::string(path), (folder_ / "res/kav.rsc").string());
    EXPECT_EQ(id, 5401);
    // Bad names a module but has no comma and number, which counts as no reference, just like a
    // missing key.
    EXPECT_EQ(host.ReadResourceRef("InformationPage", "Bad", nullptr, path, 260, &id), 0);
    EXPECT_EQ(host.ReadResourceRef("InformationPage", "Nothing", nullptr, path, 260, &id), 0);
}

TEST_F(IniHostTest, MissingPictureGivesNone) {
    IniWorkbayHost host(config_);
    EXPECT_EQ(host.ReadBitmap("InformationPage", "Logo", nullptr), nullptr);
    EXPECT_EQ(host.ReadBitmap("InformationPage", "Nothing", nullptr), nullptr);
}

TEST_F(IniHostTest, APictureNamedByAFolderGivesNone) {
    std::filesystem::create_directories(folder_ / "pictures");
    // Appending keeps the sections SetUp wrote. It is done before the host is constructed, so the
    // test does not depend on when the host reads the file.
    std::ofstream(config_, std::ios::app) << "[Pictures]\r\nHere = .\r\nFolder = pictures\r\n";
    IniWorkbayHost host(config_);
    // The dot resolves to the configuration's own folder: a path that exists but holds no picture
    // data.
    EXPECT_EQ(host.ReadBitmap("Pictures", "Here", nullptr), nullptr);
    EXPECT_EQ(host.ReadBitmap("Pictures", "Folder", nullptr), nullptr);
}

}  // namespace
