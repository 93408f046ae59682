// The "OVERWRITEINI" command: the ink-order text in the host's configuration file as a golden
// file, written once however often the command runs, the read-only attribute, the model's
// section or the default one, and the runs that must leave the file alone.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "action_page.h"
#include "machine/faults.h"
#include "win/error.h"
#include "plugin/ink_order_text.h"
#include "win/file_system.h"
#include "win/profile.h"

namespace action_test {
namespace {

// Drives WriteInkOrderParts on a simulated machine and compares the bytes of the configuration
// file, its read-only attribute and, for links and failed writes, what lies around it. Part
// numbers come from the fake host's settings; what the file held before is only text to be kept.
// An earlier ink-order text is swapped for the new one, and a file without one gets the text at
// its end. A run that succeeds leaves the file read-only, so a later run has to get past that
// attribute. The last two tests call ReplaceInkOrderText directly.
const std::string kFileStart =
    "[KAVCartridgeDetails]\r\nPrinterModels=C1111A | C8765A\r\n\r\n[Workbay]\r\nLanguage=en\r\n";

// Read in binary mode, so CR LF pairs are compared as they stand. A file that does not open yields
// an empty string, which then shows up as a mismatch.
std::string golden(const std::string& name) {
    std::ifstream in(std::string(PT_PLUGIN_GOLDEN_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void expect_golden(const std::string& name, const std::string& actual) {
    const std::string path = std::string(PT_PLUGIN_GOLDEN_DIR) + "/" + name;
    // The temporary stream closes at the end of this statement, so the new content is on disk
    // before golden() reads it back; in an updating run the comparison therefore holds.
    if (std::getenv("PT_UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << actual;
    EXPECT_EQ(actual, golden(name)) << "golden file " << path
                                    << " (PT_UPDATE_GOLDEN=1 writes it anew)";
}

class InkOrder : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        host.configFile = machine_->path("workbay.ini");
        machine_->write("workbay.ini", kFileStart);
        host.set("KAVCartridgeDetails", "PrinterModels", "C1111A | C8765A");
        // The uneven blanks are deliberate input: " Black " must still lead to the section that
        // ends in ".Black". Photo has no part number below, so its place in the expected lists is
        // an empty string.
        host.set("KAVCartridgeDetails.C8765A", "SupportedCartridges",
                 " Black | Tri-colour|Photo|Grey|Extra");
        host.set("KAVCartridgeDetails.C8765A.Black", "PartNumber", "21 | 21XL");
        host.set("KAVCartridgeDetails.C8765A.Tri-colour", "PartNumber", "22");
        host.set("KAVCartridgeDetails.C8765A.Grey", "PartNumber", "59");
        // Extra is the fifth cartridge, and the text has room for four: the tests expect 21 |
        // 21XL, 22, an empty part and 59, and 99 nowhere.
        host.set("KAVCartridgeDetails.C8765A.Extra", "PartNumber", "99");
        host.set("KAVCartridgeDetails.Default", "SupportedCartridges", "Black");
        host.set("KAVCartridgeDetails.Default.Black", "PartNumber", "10");
    }
    // Runs the command as the host sends it: on a page without a window.
    void run() {
        CKAVWorkbayPluginDlg commandPage(&host, "OVERWRITEINI");
        // The result is 1 even when nothing is written or the write fails, so the tests have to
        // judge a run by the file and its attribute.
        EXPECT_EQ(commandPage.WriteInkOrderParts(), 1);
    }
    std::string file() const { return machine_->read("workbay.ini"); }
    bool read_only() const {
        // INVALID_FILE_ATTRIBUTES has all bits set, the read-only bit among them, so a missing
        // file would pass for a read-only one without the first comparison.
        const DWORD attributes = GetFileAttributesA(host.configFile.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    }
};

TEST_F(InkOrder, TextIsWrittenOnceHoweverOftenTheCommandRuns) {
    ASSERT_FALSE(read_only());
    run();
    expect_golden("ink_order_parts.ini", file());
    EXPECT_TRUE(read_only());

    // The first run left the file read-only, so this one has to lift the attribute, find its own
    // text and put the same bytes back.
    run();
    EXPECT_EQ(file(), golden("ink_order_parts.ini"));
    EXPECT_TRUE(read_only());

    // New part numbers take the place of the old ones.
    host.set("KAVCartridgeDetails.C8765A.Tri-colour", "PartNumber", "22XL");
    run();
    std::string expected = golden("ink_order_parts.ini");
    // The search text is 15 characters long, its CR included. The CR pins the end of the value, so
    // only a part number that is exactly 22 matches.
    expected.replace(expected.find("PartNumber= 22\r"), 15, "PartNumber= 22XL\r");
    EXPECT_EQ(file(), expected);
    EXPECT_TRUE(read_only());
}

TEST_F(InkOrder, TextWrittenEarlierIsReplacedWhereItStandsAndRepeatsAreRemoved) {
    // InkOrderText ends its lines with LF alone; to_text_mode turns them into the CR LF that the
    // command leaves in the file.
    const std::string earlier = win::to_text_mode(InkOrderText({"1", "2", "3", "4"}));
    const std::string later = "[Later]\r\nKey=1\r\n";
    // Two copies of the earlier text stand around a foreign section. The first copy marks the
    // place of the new text, the second goes, and [Later] must come through untouched.
    machine_->write("workbay.ini", kFileStart + earlier + later + earlier);
    run();
    EXPECT_EQ(file(), kFileStart + win::to_text_mode(InkOrderText({"21 | 21XL", "22", "", "59"})) +
                          later);
}

TEST_F(InkOrder, ModelWithoutItsOwnSectionTakesTheDefault) {
    // The product number is asked of the printer, not taken from the settings. C4444A is not among
    // the PrinterModels, so the cartridges come from KAVCartridgeDetails.Default.
    usb_printer->update([](sim::PrinterState& s) { s.identity.product_number = "C4444A"; });
    run();
    // Spelled out instead of built with InkOrderText, so the layout itself is pinned: the list
    // names four sections, yet only the one with a part number follows it.
    EXPECT_EQ(file(), kFileStart + "\r\n\r\n[InkOrderParts]\r\nBlackPrintPart\r\nYellowPrintPart\r\n"
                                   "CyanPrintPart\r\nMagentaPrintPart\r\n\r\n\r\n"
                                   "\r\n[BlackPrintPart]\r\nPartNumber= 10\r\n\r\n\r\n");
}

TEST_F(InkOrder, WithoutCartridgesOnlyTheListIsWritten) {
    // The model's own section still counts when it lists no cartridge: the default's part number
    // 10 must not appear in its place.
    host.set("KAVCartridgeDetails.C8765A", "SupportedCartridges", "");
    run();
    EXPECT_EQ(file(), kFileStart + win::to_text_mode(InkOrderText({})));
}

TEST_F(InkOrder, NothingIsWrittenWithoutPrinterModelsOrTheProductNumber) {
    struct Case {
        const char* what;
        bool printerAnswers;
        const char* models;
    };
    const Case cases[] = {{"no models", true, ""}, {"printer off", false, "C1111A | C8765A"}};
    for (const Case& c : cases) {
        // Both conditions are set anew in each round, so the second case has its models back and
        // fails for the absent printer alone.
        host.set("KAVCartridgeDetails", "PrinterModels", c.models);
        printers().set_absent(kUsbQueue, !c.printerAnswers);
        run();
        EXPECT_EQ(file(), kFileStart) << c.what;
        EXPECT_FALSE(read_only()) << c.what;
    }
}

TEST_F(InkOrder, FailedWriteLeavesTheAttributesAsTheyWere) {
    // A configuration path that names a folder opens for no write.
    host.configFile = machine_->path("folder.ini");
    std::filesystem::create_directories(host.configFile);
    run();
    EXPECT_FALSE(read_only());
    // A run that cannot open its target must not leave a file of its own inside the folder either.
    EXPECT_TRUE(std::filesystem::is_empty(host.configFile));
}

TEST_F(InkOrder, AReadOnlyFileWhoseWriteFailsIsReadOnlyAgainAndUnchanged) {
    const std::string before = kFileStart + win::to_text_mode(InkOrderText({"1", "2"}));
    machine_->write("workbay.ini", before);
    // The command has to lift the attribute before it writes. When the write then fails, the
    // attribute must come back, as the file was read-only before the run.
    ASSERT_TRUE(SetFileAttributesA(host.configFile.c_str(), FILE_ATTRIBUTE_READONLY));
    machine::current().part<machine::Faults>().fail({"WriteFile", "", ERROR_WRITE_FAULT});
    run();
    EXPECT_TRUE(read_only());
    EXPECT_EQ(file(), before);
}

TEST_F(InkOrder, MissingConfigurationFileIsMadeAndEndsReadOnly) {
    std::filesystem::remove(host.configFile);
    run();
    // With no file to begin with, the text is the whole content, leading blank lines included.
    EXPECT_EQ(file(), win::to_text_mode(InkOrderText({"21 | 21XL", "22", "", "59"})));
    EXPECT_TRUE(read_only());
}

TEST_F(InkOrder, ALinkedConfigurationFileGetsTheTextAndTheLinkStays) {
    // The person keeps the file elsewhere; the host is given a link to it.
    machine_->write("kept/workbay.ini", kFileStart);
    std::filesystem::remove(host.configFile);
    std::filesystem::create_symlink(machine_->path("kept/workbay.ini"), host.configFile);
    run();
    host.set("KAVCartridgeDetails.C8765A.Tri-colour", "PartNumber", "22XL");
    // The first run added the text at the end, while this one finds it and rewrites the file.
    // Renaming a new file onto the link's own path would replace the link, so the rewrite has to
    // work on the file behind it.
    run();
    EXPECT_TRUE(std::filesystem::is_symlink(host.configFile));
    EXPECT_EQ(machine_->read("kept/workbay.ini"),
              kFileStart + win::to_text_mode(InkOrderText({"21 | 21XL", "22XL", "", "59"})));
    // The new file was made beside the file the link names, and nothing else is left there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine_->path("kept")),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(InkOrder, ARewriteKeepsThePermissionsOfTheFile) {
    run();
    // Gives the owner write permission back and sets a group bit that a newly made file might not
    // have.
    ASSERT_EQ(::chmod(host.configFile.c_str(), 0640), 0);
    host.set("KAVCartridgeDetails.C8765A.Tri-colour", "PartNumber", "22XL");
    run();
    struct stat info {};
    ASSERT_EQ(::stat(host.configFile.c_str(), &info), 0);
    // 0640 without its write bits is 0440, so the rewritten file took over the old mode before it
    // became read-only.
    EXPECT_EQ(info.st_mode & 07777, 0440u);  // read-only again, still readable by the group
    EXPECT_NE(file().find("PartNumber= 22XL\r"), std::string::npos);
}

TEST_F(InkOrder, AFailedWriteNeverLosesTheFileAndALaterRunMendsIt) {
    struct Case {
        const char* what;
        bool earlierText;  // the file already holds a text of this command
        std::function<void(machine::Faults&, const std::string& folder)> arm;
    };
    const Case cases[] = {
        {"the write fails", true,
         [](machine::Faults& f, const std::string& folder) {
             f.fail({"WriteFile", folder, ERROR_WRITE_FAULT});
         }},
        {"the disk is full", true,
         [](machine::Faults& f, const std::string& folder) { f.fill_disk(folder, 40); }},
        {"the write is cut short", true,
         [](machine::Faults& f, const std::string& folder) { f.limit_writes(folder, 40); }},
        {"the append is cut short", false,
         [](machine::Faults& f, const std::string& folder) { f.limit_writes(folder, 60); }},
        {"the disk fills during the append", false,
         [](machine::Faults& f, const std::string& folder) { f.fill_disk(folder, 90); }},
        {"the append fails", false,
         [](machine::Faults& f, const std::string& folder) {
             f.fail({"WriteFile", folder, ERROR_WRITE_FAULT});
         }},
    };
    const std::string whole =
        kFileStart + win::to_text_mode(InkOrderText({"21 | 21XL", "22", "", "59"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A mended case ends with the file read-only. Since a failed write restores the attribute
        // it found, the next case would end read-only too and fail its check below.
        SetFileAttributesA(host.configFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        const std::string before =
            kFileStart + (c.earlierText ? win::to_text_mode(InkOrderText({"1", "2"})) : "");
        machine_->write("workbay.ini", before);
        auto& faults = machine::current().part<machine::Faults>();
        c.arm(faults, std::filesystem::path(host.configFile).parent_path().string());
        run();
        const std::string after = file();
        // Replacing a text must leave the old file whole until the new one is complete. Appending
        // works on the file itself, so there a cut write may leave a beginning of the expected
        // result.
        if (c.earlierText) EXPECT_EQ(after, before);
        else EXPECT_EQ(after, whole.substr(0, after.size()));  // what the write took, nothing else
        EXPECT_FALSE(read_only());
        faults.clear();
        // With the faults gone, the same command must reach the same end from either state,
        // whether the earlier text is still there or a new one was cut short.
        run();
        EXPECT_EQ(file(), whole);
        EXPECT_TRUE(read_only());
    }
}

TEST(InkOrderText, OnlyTheCommandsOwnTextIsTakenForAnEarlierOne) {
    const std::string written = win::to_text_mode(InkOrderText({"A1", "B2"}));
    // Handed over with LF line ends, while the file's text has CR LF; the expected results show
    // that ReplaceInkOrderText converts it.
    const std::string now = InkOrderText({"C3"});
    struct Case {
        const char* what;
        std::string file;
        std::optional<std::string> replaced;
    };
    const Case cases[] = {
        {"none", "[A]\r\nX=1\r\n", std::nullopt},
        {"lines ending in LF only", InkOrderText({"A1"}), std::nullopt},
        {"at the end", "[A]\r\n" + written, "[A]\r\n" + win::to_text_mode(now)},
        // A section the command did not write stays, also one named like its own.
        {"hand-made section after it", written + "[CyanPrintPart]\r\nPartNumber= Z\r\n",
         win::to_text_mode(now) + "[CyanPrintPart]\r\nPartNumber= Z\r\n"},
        {"list alone", win::to_text_mode(InkOrderText({})) + "[B]\r\n",
         win::to_text_mode(now) + "[B]\r\n"},
    };
    // Comparing the optional itself keeps "no earlier text" (nullopt) apart from a replacement.
    for (const Case& c : cases) EXPECT_EQ(ReplaceInkOrderText(c.file, now), c.replaced) << c.what;
}

TEST(InkOrderText, ATextCutShortAtTheEndIsReplacedOnceItsFirstLineIsWhole) {
    const std::string written = win::to_text_mode(InkOrderText({"A1", "B2"}));
    const std::string now = InkOrderText({"C3"});
    // This is 21 characters: two line ends (4), the bracketed name (15) and its own line end (2).
    // Cuts of 1 to 20 are therefore not recognised, and from 21 on the remainder is replaced.
    const std::size_t firstLine = std::string("\r\n\r\n[InkOrderParts]\r\n").size();
    for (std::size_t cut = 1; cut < written.size(); ++cut) {
        const std::string file = "[A]\r\n" + written.substr(0, cut);
        if (cut < firstLine)
            EXPECT_EQ(ReplaceInkOrderText(file, now), std::nullopt) << cut;
        else
            EXPECT_EQ(ReplaceInkOrderText(file, now), "[A]\r\n" + win::to_text_mode(now)) << cut;
    }
}

}  // namespace
}  // namespace action_test
