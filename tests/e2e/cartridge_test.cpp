// The cartridge dialogs through the real host and library, on a cartridge printer of the test's
// own: what the person saw in the information dialog's places and in the list dialog's rows for
// the printer's cartridges, dates, masks and sales regions; Print and Shop Online.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "workbay_run.h"

namespace {

std::string Picture(const char* name) {
    return (source_folder() / "examples/pictures" / name).string();
}

// The cartridge printer on USB002, with the pens and further keys of a case.
std::string Machine(const std::string& printerKeys) {
    // `printerKeys` become the last keys of the printer's section and the next section's header
    // follows at once, so each key has to end with a newline. C3300A is the product number that
    // the high-fill cases name in PrinterModels.
    return "[Monitor USB Monitor]\ndriver = usbmon.dll\n"
           "[Port USB002]\nmonitor = USB Monitor\n"
           "[Printer Kestrel 3300 Series]\nport = USB002\ndriver = Kestrel 3300 Series\n"
           "model = inkjet-pcl\nproduct number = C3300A\n" +
           printerKeys + "[USB Interface 2]\nbase name = USB\nport number = 2\n";
}

// The host's sections, the dialogs' captions and the cartridges' sections of a case.
std::string Configuration(const std::string& details, const std::string& deviceKeys) {
    // `deviceKeys` extend the [Device] section opened just before them and must end with a
    // newline; `details` come last, so they can open sections of their own, as [Reach] and
    // [ShopOnlineOption] do.
    return WorkbaySection("Kestrel 3300 Series", "USB002", 2, 1) + "[Device]\nUseRegistryCounters = 0\n" +
           deviceKeys +
           "[CustomCartridgeInfo]\nName = Cartridge &Information\n"
           "[CustomCartridgeInfo2]\nName = Order Cartridges\n" +
           details;
}

struct Seen {
    std::vector<std::string> dialogs;  // each dialog as summarised, with the step that answered it
    std::vector<std::string> host;     // the host's own lines and message boxes
    std::vector<std::string> printer;  // what the printer printed
};

// The places of an information dialog: "description: part number, date" for each place that
// shows anything; the date is "expires M/D/Y" (with its label), "blank" (nothing to show) or
// "no date" (the date's controls hidden).
std::string SummariseInformation(const std::map<int, std::string>& texts,
                                 const std::map<int, bool>& visible) {
    // Each kind of control has four consecutive numbers, one for each place: the third place, i =
    // 2, has its description in 8473, its part number in 8492, its label in 8483, its date in 8503
    // and the date's label in 8507. `at` throws when the dialog lacks a control, so a missing one
    // fails the test instead of passing as empty.
    std::string out;
    for (int i = 0; i < 4; ++i) {
        const std::string box = texts.at(8471 + i);
        const std::string part = texts.at(8490 + i);
        // Only a place with no texts and a hidden label is left out. One whose label is visible is
        // reported with its empty texts, which is how a cartridge without configuration comes out
        // as ": , expires 01/31/2027".
        if (box.empty() && part.empty() && !visible.at(8481 + i)) continue;
        // Stays "blank" when the date's control is visible but the date's label is hidden; the
        // date's own text is not looked at then.
        std::string date = "blank";
        if (!visible.at(8501 + i))
            date = "no date";
        else if (visible.at(8505 + i))
            date = "expires " + texts.at(8501 + i);
        // A place that shows something without its label is marked; no expected text has the mark,
        // so such a place fails its case.
        out += std::string(out.empty() ? "" : "; ") + (visible.at(8481 + i) ? "" : "(no label) ") +
               box + ": " + part + ", " + date;
    }
    return out;
}

// Runs the host once on a machine and configuration made for the case and reads its output as a
// small state machine: the locals below describe the dialog being listed, and the line of the step
// that answers it turns them into one entry of `dialogs`. `answers` is empty where no dialog
// should come up.
Seen RunDialog(const std::string& machineKeys, const std::string& details, const std::string& steps,
               const std::string& answers, const std::string& deviceKeys = "") {
    TestConfig config(Configuration(details, deviceKeys));
    const WorkbayRun run = run_workbay_on(config.add_machine(Machine(machineKeys)), config.path(),
                                          steps + " --answer \"" + answers + "\" --log");
    ExpectTheFlowRanWhole(run);
    ExpectNoMalformedInput(run);
    Seen seen;
    // A control's number, kind and text, and whether it is hidden. A line with number 8501, the
    // text "12/31/2008" and the ending (hidden) gives texts[8501] that date and visible[8501]
    // false.
    static const std::regex control(R"re(  \[(-?\d+)\] (.*?) "(.*)"( \(hidden\))?)re");
    static const std::regex row(R"re(    row \d+, picture (-?\d+): "(.*)" \| "(.*)")re");
    std::string caption;
    std::map<int, std::string> texts;
    std::map<int, bool> visible;
    std::vector<std::string> rows;
    ForEachOutputLine(run, [&](const std::string& line, bool logEvent) {
        std::smatch m;
        // The order of the branches matters: the later ones take whatever unindented or indented
        // line is left, so the closing line, the dialogs, the controls and the rows have to be
        // recognised first.
        if (line.rfind("workbay: exit ", 0) == 0) {
            // The closing line: how the run ended is the exit code's to say.
        } else if (logEvent) {
            if (line.rfind("  printed", 0) == 0) seen.printer.push_back(line.substr(2));
        } else if (line.find("dialog \"") != std::string::npos && line.rfind("  ", 0) != 0) {
            // A dialog can begin in the middle of a line the host has started, as in "cartridge
            // CustomCartridgeInfo: dialog ...", so the caption is cut out from where it begins.
            // What the last dialog left is cleared, or its controls and rows would turn up in this
            // one's summary.
            caption = line.substr(line.find("dialog \""));
            texts.clear();
            visible.clear();
            rows.clear();
            if (line.find("dialog \"") > 0)
                seen.host.push_back(line.substr(0, line.find("dialog \"")));
        } else if (std::regex_match(line, m, control)) {
            texts[std::stoi(m[1])] = m[3];
            visible[std::stoi(m[1])] = !m[4].matched;
        } else if (std::regex_match(line, m, row)) {
            // Reordered to description, picture number and part numbers, as in "Black Cartridge
            // [0] Torvane A, B, C"; a row without a picture has -1.
            rows.push_back(std::string(m[2]) + " [" + std::string(m[1]) + "] " + std::string(m[3]));
        } else if (line.rfind("  <- ", 0) == 0) {
            std::string summary = caption + " ";
            // Control 8471 tells the information dialog from the others. A dialog with neither it
            // nor rows, such as the print dialog, gets an empty summary.
            if (texts.count(8471)) {
                summary += SummariseInformation(texts, visible);
            } else {
                for (std::size_t i = 0; i < rows.size(); ++i) summary += (i ? "; " : "") + rows[i];
            }
            // substr(4) cuts off the arrow but leaves the space behind it, so the entry ends in "
            // <- press 7422".
            seen.dialogs.push_back(summary + " <-" + line.substr(4));
        } else if (line.rfind("  ", 0) != 0) {
            seen.host.push_back(line);
        } else if (line.rfind("  buttons", 0) != 0) {
            seen.host.back() += line;
        }
    });
    return seen;
}

// A supply pen with an expiration date, and a printhead pen with an identifier.
std::string Supply(int n, const std::string& expiration, const std::string& more = "") {
    // An empty expiration leaves the key out instead of writing it without a value. `more` brings
    // its own leading space: Supply(1, "20081231", " flag8=1") gives "pen 1 = supply type=1
    // expiration=20081231 flag8=1".
    return "pen " + std::to_string(n) + " = supply type=1" +
           (expiration.empty() ? "" : " expiration=" + expiration) + more + "\n";
}
std::string Printhead(int n, const std::string& id) {
    return "pen " + std::to_string(n) + " = printhead type=1" +
           (id.empty() ? "" : " printhead_id=" + id) + "\n";
}

// A cartridge of the default section: its place's picture, description and part number.
std::string DefaultCartridge(const std::string& name, const std::string& part) {
    return "[KAVCartridgeDetails.Default." + name +
           "]\nBitmapID = " + Picture("black_cartridge.bmp") + "\nPartDesc = " + name +
           " Cartridge\nPartNumber = " + part + "\n";
}

// Part numbers count up from 60 in the order of the names: {"Black", "Cyan"} lists "Black|Cyan"
// and gives them 60 and 61. `settings` go into the top section and have to end with a newline. The
// result ends with one too, so callers can add further sections behind it.
std::string Cartridges(const std::vector<std::string>& names,
                       const std::string& settings = "ExpirationDates = 1\n") {
    std::string list;
    std::string sections;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += (i ? "|" : "") + names[i];
        sections += DefaultCartridge(names[i], std::to_string(60 + i));
    }
    return "[KAVCartridgeDetails]\n" + settings +
           "[KAVCartridgeDetails.Default]\nSupportedCartridges = " + list + "\n" + sections;
}

// Four different dates, so that a date shown in the wrong place changes the summary. They are
// written year, month, day and shown as month/day/year: 20270131 becomes 01/31/2027.
const std::string kFourSupplies =
    Supply(1, "20081231") + Supply(2, "20270131") + Supply(3, "20260630") + Supply(4, "20251105");

// A dialog's case: the printer's keys, the configuration's cartridge sections and what the
// dialog showed.
struct DialogCase {
    const char* what;
    std::string printer;
    std::string details;
    // Just the middle of the expected entry: the tests put the caption before it and the closing
    // step after it.
    std::string seen;
};

class InformationDialog : public testing::TestWithParam<DialogCase> {};

// Answers the dialog once, with the button that closes it, and compares the whole list of dialogs,
// so a second dialog fails the case just as a wrong text does.
TEST_P(InformationDialog, ShowsEachPlaceAsThePrinterAndConfigurationSay) {
    const DialogCase& c = GetParam();
    const Seen seen =
        RunDialog(c.printer, c.details, "--cartridge CustomCartridgeInfo", "press 7422");
    const std::vector<std::string> expected{"dialog \"Cartridge Information\" " + c.seen +
                                            " <- press 7422"};
    EXPECT_EQ(seen.dialogs, expected) << c.what;
    EXPECT_EQ(seen.host, (std::vector<std::string>{"cartridge CustomCartridgeInfo: ", "shown"}))
        << c.what;
}

// In the high-fill case only the part number comes from the model's sections, 60XL for 60; the
// description stays the default section's. It takes both HighFillLockedOut = 1 and the exact
// product number in PrinterModels: the two cases after it break one condition each and get 60
// again. A pen without an expiration hides its place's date, while a date of seven characters
// leaves the control visible but blank. The last case lists a cartridge that has no section, and
// its place keeps its label and date.
INSTANTIATE_TEST_SUITE_P(
    Cases, InformationDialog,
    testing::Values(
        DialogCase{"one place", kFourSupplies, Cartridges({"Black"}),
                        "Black Cartridge: 60, expires 12/31/2008"},
        DialogCase{
            "four places, each with its own date", kFourSupplies,
            Cartridges({"Black", "Cyan", "Magenta", "Yellow"}),
            "Black Cartridge: 60, expires 12/31/2008; Cyan Cartridge: 61, expires 01/31/2027; "
            "Magenta Cartridge: 62, expires 06/30/2026; Yellow Cartridge: 63, expires 11/05/2025"},
        DialogCase{
            "a fifth cartridge has no place", kFourSupplies,
            Cartridges({"Black", "Cyan", "Magenta", "Yellow", "Photo"}),
            "Black Cartridge: 60, expires 12/31/2008; Cyan Cartridge: 61, expires 01/31/2027; "
            "Magenta Cartridge: 62, expires 06/30/2026; Yellow Cartridge: 63, expires 11/05/2025"},
        DialogCase{"dates not asked for", kFourSupplies,
                        Cartridges({"Black", "Cyan"}, "ExpirationDates = 0\n"),
                        "Black Cartridge: 60, no date; Cyan Cartridge: 61, no date"},
        DialogCase{
            "two dates read for three cartridges",
            Supply(1, "20081231") + Supply(2, "20270131") + Supply(3, ""),
            Cartridges({"Black", "Cyan", "Magenta"}),
            "Black Cartridge: 60, expires 12/31/2008; Cyan Cartridge: 61, expires 01/31/2027; "
            "Magenta Cartridge: 62, no date"},
        DialogCase{
            "a missing cartridge's date is emptied, a flagged one is unknown and shows nothing",
            Supply(1, "20081231", " flag8=1") + Supply(2, "20270131", " status=8") +
                Supply(3, "20260630"),
            Cartridges({"Black", "Cyan", "Magenta"}),
            "Black Cartridge: 60, blank; Cyan Cartridge: 61, blank; Magenta Cartridge: 62, expires "
            "06/30/2026"},
        DialogCase{"a date of seven characters shows nothing", Supply(1, "2008123"),
                        Cartridges({"Black"}), "Black Cartridge: 60, blank"},
        DialogCase{
            "the high-fill model's own part numbers", kFourSupplies,
            Cartridges(
                {"Black", "Cyan"},
                "ExpirationDates = 1\nHighFillLockedOut = 1\nPrinterModels = ABC1|C3300A\n") +
                "[KAVCartridgeDetails.C3300A]\nSupportedCartridges = Black|Cyan\n"
                "[KAVCartridgeDetails.C3300A.Black]\nPartNumber = 60XL\n"
                "[KAVCartridgeDetails.C3300A.Cyan]\nPartNumber = 61XL\n",
            "Black Cartridge: 60XL, expires 12/31/2008; Cyan Cartridge: 61XL, expires 01/31/2027"},
        DialogCase{
            "the model is matched with its case", kFourSupplies,
            Cartridges({"Black"},
                       "ExpirationDates = 1\nHighFillLockedOut = 1\nPrinterModels = c3300a\n") +
                "[KAVCartridgeDetails.c3300a]\nSupportedCartridges = Black\n"
                "[KAVCartridgeDetails.c3300a.Black]\nPartNumber = 60XL\n",
            "Black Cartridge: 60, expires 12/31/2008"},
        DialogCase{"model sections only count when high-fill cartridges are locked out",
                        kFourSupplies,
                        Cartridges({"Black"}, "ExpirationDates = 1\nPrinterModels = C3300A\n") +
                            "[KAVCartridgeDetails.C3300A]\nSupportedCartridges = Black\n"
                            "[KAVCartridgeDetails.C3300A.Black]\nPartNumber = 60XL\n",
                        "Black Cartridge: 60, expires 12/31/2008"},
        DialogCase{
            "a place without configuration stays empty", kFourSupplies,
            "[KAVCartridgeDetails]\nExpirationDates = 1\n[KAVCartridgeDetails.Default]\n"
            "SupportedCartridges = Black|Unknown\n" +
                DefaultCartridge("Black", "60"),
            "Black Cartridge: 60, expires 12/31/2008; : , expires 01/31/2027"}));

// Shares DialogCase with the information dialog, but here `seen` holds rows, with "; " between
// them.
class ListDialog : public testing::TestWithParam<DialogCase> {};

// The list's cartridges with their rows by region: "Name.RegionN" sections of a picture, a
// description and a part-number list.
std::string Regions(const std::string& supported, const std::string& sections) {
    return "[KAVCartridgeDetails]\nSupportedCartridges = " + supported +
           "\nNoBidiError = The printer did not answer.\n" + sections;
}
// `parts` is a list divided by "|". With `described` false the section has the part numbers alone;
// the merge cases use that for region 5 and leave the picture and description to region 3's
// section.
std::string Region(const std::string& name, int code, const std::string& parts,
                   bool described = true) {
    return "[" + name + ".Region" + std::to_string(code) + "]\n" +
           (described ? "BitmapID = " + Picture("black_cartridge.bmp") + "\nPartDesc = " + name +
                            " Cartridge\n"
                      : "") +
           "PartNumber = " + parts + "\n";
}

// Printhead identifiers whose second words carry the region codes 3 and 5.
const std::string kRegions3And5 =
    Printhead(1, "3A7C91E01B2C3D4E") + Printhead(2, "5D0E22F12A4B6C8D");

TEST_P(ListDialog, ShowsARowPerCartridgeWithThePartNumbersOfThePrintersRegions) {
    const DialogCase& c = GetParam();
    const Seen seen =
        RunDialog(c.printer, c.details, "--cartridge CustomCartridgeInfo2", "press 7422");
    const std::vector<std::string> expected{"dialog \"Order Cartridges\" " + c.seen +
                                            " <- press 7422"};
    EXPECT_EQ(seen.dialogs, expected) << c.what;
}

// Merging goes entry by entry: region 3's A|B and region 5's B|C give A, B, C, since B is already
// there. The first region's entries are not compared with each other, so A|A stays, and C12 is
// added although C123 contains it. The short identifier has 15 characters instead of 16 and adds
// no region. A cartridge without a description in its region uses up no picture number either, so
// Color gets 0, and Photo, without a BitmapID, gets -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListDialog,
    testing::Values(
        DialogCase{"two regions merged", kRegions3And5,
                 Regions("Black", Region("Black", 3, "A|B") + Region("Black", 5, "B|C", false)),
                 "Black Cartridge [0] Torvane A, B, C"},
        DialogCase{"the first region keeps its duplicates", kRegions3And5,
                 Regions("Black", Region("Black", 3, "A|A") + Region("Black", 5, "A", false)),
                 "Black Cartridge [0] Torvane A, A"},
        DialogCase{"entries are compared whole", kRegions3And5,
                 Regions("Black", Region("Black", 3, "C123") + Region("Black", 5, "C12", false)),
                 "Black Cartridge [0] Torvane C123, C12"},
        DialogCase{"one region read, a short identifier gives none",
                 Printhead(1, "3A7C91E01B2C3D4") + Printhead(2, "5D0E22F12A4B6C8D"),
                 Regions("Black", Region("Black", 5, "C|D")), "Black Cartridge [0] Torvane C, D"},
        DialogCase{"no region code: the rows of region 2", Printhead(1, ""),
                 Regions("Black|Color", Region("Black", 2, "A") + Region("Color", 2, "B")),
                 "Black Cartridge [0] Please see user documentation.; Color Cartridge [1] Please "
                 "see user documentation."},
        DialogCase{"a cartridge without description has no row, one without picture no image",
                 kRegions3And5,
                 Regions("Black|Color|Photo",
                         Region("Black", 3, "A", false) + Region("Color", 3, "B") +
                             "[Photo.Region3]\nPartDesc = Photo Cartridge\nPartNumber = P\n"),
                 "Color Cartridge [0] Torvane B; Photo Cartridge [-1] Torvane P"},
        DialogCase{"the printer does not tell its product number",
                 kRegions3And5 + "counter 249 = 12\n", Regions("Black", Region("Black", 3, "A")),
                 "Black Cartridge [0] The printer did not answer."}));

// Four runs: both entries, each with both values of its key in [Reach]. The value decides which
// message appears, and either way no dialog follows.
TEST(CartridgeDialogs, NoManagementClientShowsTheMessageAndNoDialog) {
    for (const char* entry : {"CustomCartridgeInfo", "CustomCartridgeInfo2"}) {
        for (const auto& [reach, message] : std::vector<std::pair<int, std::string>>{
                 {1,
                  "To use this feature, make sure the device is connected "
                  "using USB or Wireless (802.11). This Feature is not "
                  "supported in Bluetooth."},
                 {2,
                  "The computer is unable to establish two-way communication "
                  "with the device."}}) {
            const Seen seen =
                RunDialog(kFourSupplies,
                          "[Reach]\n" + std::string(entry) + " = " + std::to_string(reach) + "\n" +
                              Cartridges({"Black"}),
                          std::string("--cartridge ") + entry, "", "KVOLibrary = tvbtapi.dll\n");
            EXPECT_TRUE(seen.dialogs.empty()) << entry;
            EXPECT_EQ(seen.host, (std::vector<std::string>{"cartridge " + std::string(entry) +
                                                               ": message box \"Kestrel "
                                                               "3300 Series\": " +
                                                               message,
                                                           "shown"}))
                << entry << " " << reach;
        }
    }
}

// The counter 249 line keeps the product number from being read, as in the last list case. There
// the dialog still opens, with an error text in its row; here the box that reach 2 gives above
// takes its place.
TEST(CartridgeDialogs, InformationWithoutTheProductNumberShowsTheTwoWayMessage) {
    const Seen seen = RunDialog(kFourSupplies + "counter 249 = 12\n", Cartridges({"Black"}),
                                "--cartridge CustomCartridgeInfo", "");
    EXPECT_TRUE(seen.dialogs.empty());
    EXPECT_EQ(seen.host,
              (std::vector<std::string>{
                  "cartridge CustomCartridgeInfo: message box \"Kestrel 3300 Series\": "
                  "The computer is unable to establish two-way communication with the device.",
                  "shown"}));
}

// Button 7420 opens the print dialog, choosing the printer there prints and returns, and 7422
// closes the cartridge dialog. The machine and the configuration hold what either entry reads,
// supplies and printheads, default and region sections, so both run on the same texts. What the
// cartridge dialogs show is not compared.
TEST(CartridgeDialogs, PrintSendsOneDocumentOfOnePage) {
    for (const char* entry : {"CustomCartridgeInfo", "CustomCartridgeInfo2"}) {
        const Seen seen = RunDialog(kRegions3And5 + kFourSupplies,
                                    Cartridges({"Black"}) + Region("Black", 3, "A"),
                                    std::string("--cartridge ") + entry,
                                    "press 7420; choose Kestrel 3300 Series; press 7422");
        // The dialog, the print dialog that chose the printer, the dialog again.
        ASSERT_EQ(seen.dialogs.size(), 3u) << entry;
        // The assertion above ends the test before this index can run past the end. The two spaces
        // before the arrow come from the empty summary of a dialog without places or rows.
        EXPECT_EQ(seen.dialogs[1], "dialog \"Print\"  <- choose Kestrel 3300 Series") << entry;
        EXPECT_EQ(seen.printer, std::vector<std::string>{"printed \"Cartridge Details\" (1 page)"})
            << entry;
    }
}

// Seven forms of the Function value, each for both entries: among them stray spaces, a library or
// entry point named as missing, no entry point, nothing at all and a path. The expectation is the
// same throughout, so the test does not tell whether the function was called, only that the dialog
// stays.
TEST(CartridgeDialogs, ShopOnlineKeepsTheDialogOpenWhateverTheLibrary) {
    for (const char* function : {"wbplug01.dll, ShowShopOnline", " wbplug01.dll ,ShowShopOnline ",
                                 "nosuch.dll, ShowShopOnline", "wbplug01.dll, NoSuchEntry",
                                 "wbplug01.dll", "", "../bin/wbplug01.dll, ShowShopOnline"}) {
        for (const char* entry : {"CustomCartridgeInfo", "CustomCartridgeInfo2"}) {
            const Seen seen = RunDialog(kRegions3And5 + kFourSupplies,
                                        Cartridges({"Black"}) + Region("Black", 3, "A") +
                                            "[ShopOnlineOption]\nFunction = \"" + function + "\"\n",
                                        std::string("--cartridge ") + entry,
                                        "press 7421; press 7421; press 7422");
            // One entry for each of the three steps: the dialog was still there to take the second
            // 7421 and then 7422.
            EXPECT_EQ(seen.dialogs.size(), 3u) << entry << " " << function;
            EXPECT_EQ(seen.host.back(), "shown") << entry << " " << function;
        }
    }
}

}  // namespace
