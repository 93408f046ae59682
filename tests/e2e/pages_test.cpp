// The pages and host commands through the real host and library.
#include <gtest/gtest.h>

#include <iterator>

#include "platform/png_reader.h"
#include "workbay_run.h"

namespace {

// Runs the host from a command line and checks the exit code and the text it prints. Apart from
// the test on the virtual clock, the tests start from this shared host section, mostly with
// sections of their own appended, and write it through a TestConfig whose path goes to the host as
// --config. Each run asks for the log, and its result also goes to ExpectNoMalformedInput, so a
// test covers what reached the printer as well as what was shown.
const char* const kHostSection =
    "[Workbay]\nPrinter = Kestrel 5400 Series\nPort = USB001\nPortType = 2\n"
    "ProductKey = SOFTWARE\\Torvane\\NotInstalled\nDeviceSection = Device\nReach = 1\n";

TEST(Pages, ThreeGroupsShowTheirRowsInTheirBoxes) {
    // The second group's list has spaces around the bar and a lower-case colorcal, yet row 4 is
    // expected as COLORCAL: neither spacing nor case may matter. Row numbers run on across the
    // groups, 0 to 2, then 3 and 4, then 5 to 8.
    TestConfig config(std::string(kHostSection) +
                      "[InformationPage]\nPageName = Printer\nGroupboxes = 1\nNumOfGroupboxes = 3\n"
                      "[InformationPage.Groupboxes.0]\nGroupBoxName = First\n"
                      "SupportedFeatures = CLEAN|ALIGN|CONFIG\n"
                      "[InformationPage.Groupboxes.1]\nGroupBoxName = Second\n"
                      "SupportedFeatures = PQDIAG | colorcal\n"
                      "[InformationPage.Groupboxes.2]\nGroupBoxName = Third\n"
                      "SupportedFeatures = DPOF|POWERSTATUS|HARDWAREINFO|LINEFEEDCAL\n");
    const WorkbayRun run = run_workbay("--config " + config.path() + " --show --log");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    ExpectNoMalformedInput(run);
    // The text ahead of the printer log is compared whole, so the order of groups and rows, the
    // ampersands in the captions and the absence of further lines are all part of the check.
    EXPECT_EQ(run.output.substr(0, run.output.find("printer log of")),
              "page \"Printer\"\n"
              "  [First]\n"
              "    row 0  CLEAN  &Clean the Print Cartridges\n"
              "    row 1  ALIGN  &Align the Print Cartridges\n"
              "    row 2  CONFIG  Print a Con&figuration Page\n"
              "  [Second]\n"
              "    row 3  PQDIAG  Print a P&Q (Print Quality) Diagnostic Page\n"
              "    row 4  COLORCAL  Cali&brate Color\n"
              "  [Third]\n"
              "    row 5  DPOF  Print &Settings\n"
              "    row 6  POWERSTATUS  &Power Status\n"
              "    row 7  HARDWAREINFO  Hardware &information\n"
              "    row 8  LINEFEEDCAL  Calibrate &Linefeed\n");
}

TEST(Pages, ScreenshotShowsTheBoxesAndRows) {
    TestConfig config(std::string(kHostSection) +
                      "[InformationPage]\nPageName = Printer\nGroupboxes = 1\nNumOfGroupboxes = 2\n"
                      "[InformationPage.Groupboxes.0]\nGroupBoxName = First\n"
                      "SupportedFeatures = CLEAN|ALIGN\n"
                      "[InformationPage.Groupboxes.1]\nGroupBoxName = Second\n"
                      "SupportedFeatures = CONFIG\n");
    const std::string shot = (config.folder() / "page.png").string();
    const WorkbayRun run = run_workbay("--config " + config.path() + " --screenshot " + shot + " --log");
    // The run must succeed before the picture is read back, since the rest of the test depends on
    // the file it writes.
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ExpectNoMalformedInput(run);
    std::ifstream in(shot, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const png_test::Picture picture = png_test::read_png(bytes);
    ASSERT_GT(picture.width, 300);
    ASSERT_GT(picture.height, 300);
    // Every row of the page shows ink: count the rows of the picture's left half that hold
    // dark pixels of text or frames against the dialog's light face.
    int dark_rows = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width / 2; ++x) {
            const COLORREF c = picture.at(x, y);
            // A pixel counts as dark only when all three channels are below 100, so a mid grey of
            // 128 or a pure blue does not count.
            if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) {
                ++dark_rows;
                // One dark pixel is enough; leaving the inner loop counts each line of pixels at
                // most once.
                break;
            }
        }
    }
    // The count is of pixel lines, not of feature rows, so at least 41 lines must hold ink.
    EXPECT_GT(dark_rows, 40);
}

TEST(Pages, ServicesCommandShowsItsConfiguredText) {
    TestConfig config(std::string(kHostSection) + "[Services]\nGreeting = Hello from the host\n");
    // One run takes a command that has a configured text and one that has none; the unknown one
    // must not change the exit code.
    const WorkbayRun run =
        run_workbay("--config " + config.path() + " --services --command Greeting --command Nothing --log");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    ExpectNoMalformedInput(run);
    EXPECT_NE(run.output.find("Hello from the host"), std::string::npos) << run.output;
    // The search starts at the second command, so a message box printed earlier for Greeting does
    // not count against it.
    EXPECT_EQ(run.output.find("message box", run.output.find("command Nothing")), std::string::npos)
        << run.output;
}

TEST(Pages, UsageCommandInAnyCaseSaysWhenTheServiceIsNotSetUp) {
    TestConfig config(kHostSection);
    for (const char* command : {"usagetally", "USAGETALLY", "UsageTally"}) {
        const WorkbayRun run = run_workbay("--config " + config.path() + " --command " + command + " --log");
        EXPECT_EQ(run.exit_code, 1) << run.output;
        ExpectNoMalformedInput(run);
        // The box's title repeats the command as it was typed, while the message spells the name
        // one way for all three.
        EXPECT_NE(run.output.find(std::string("message box \"") + command +
                                  "\": UsageTally is not available"),
                  std::string::npos)
            << run.output;
    }
}

TEST(Pages, TwoWebFeaturesPressedInTurnOnTheVirtualClockBothStart) {
    // The first page's worker has ended when its press is over (the person declines the survey
    // that follows it), so the second press finds no retrieval in progress.
    const WorkbayRun run = run_workbay_on_the_example(
        "--press USAGETALLY --answer \"press 2; press 1060\" --press ASSISTLINE --log");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output.find("in progress"), std::string::npos) << run.output;
    const auto second = run.output.find("press ASSISTLINE");
    // The position must be valid, because the next search starts there to leave out waits
    // belonging to the first press.
    ASSERT_NE(second, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("wait cursor for 3000 ms", second), std::string::npos) << run.output;
    ExpectNoMalformedInput(run);
}

}  // namespace

namespace {

TEST(Pages, ResourceModuleBesideTheLibraryGivesItsStrings) {
    TestConfig config(std::string(kHostSection) +
                      "[InformationPage]\nSupportedFeatures = WIRELESSTESTPAGE|CLEAN\n");
    // A copy of the library alone, without its resource module, falls back on its own strings.
    const auto alone = config.folder() / "alone";
    std::filesystem::create_directories(alone);
    std::filesystem::copy_file(program_folder() / "kavplugin.dll", alone / "kavplugin.dll");
    const WorkbayRun without = run_workbay("--config " + config.path() + " --plugin " +
                                           (alone / "kavplugin.dll").string() + " --show --log");
    const WorkbayRun with = run_workbay("--config " + config.path() + " --show --log");
    ExpectNoMalformedInput(without);
    ExpectNoMalformedInput(with);
    EXPECT_NE(with.output.find("row 0  WIRELESSTESTPAGE  Print a &Wireless Test Page"),
              std::string::npos)
        << with.output;
    // Without the resource module the row stays but has a question mark and an empty caption; the
    // newline in the pattern pins the caption as empty. CLEAN keeps both its caption and its place
    // as row 1.
    EXPECT_NE(without.output.find("row 0  ?  \n"), std::string::npos) << without.output;
    EXPECT_NE(without.output.find("row 1  CLEAN  &Clean the Print Cartridges"), std::string::npos)
        << without.output;
}

}  // namespace
