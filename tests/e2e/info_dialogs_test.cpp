// The hardware information, printhead health, power status and paper handling dialogs through the
// real host and library, on both routes: what the person saw for each state of the printer, and
// what the printer was told.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <cstdint>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "platform/png_reader.h"
#include "workbay_run.h"

namespace {

// These two answers go into the configuration through Printer::reach and decide which route
// workbay takes to the printer. Cases also pass 3 and 0, which are neither route, to see what a
// dialog does without one.
constexpr int kLibrary = 2;   // reach answer: through the management library
constexpr int kDeviceId = 1;  // reach answer: through the printer's device id

// One dialog as the person saw it: each control's text and state, by id.
struct Dialog {
    std::string caption;
    // The value is the quoted text followed by " ticked" and then " disabled" where they apply,
    // such as "" disabled for an empty, disabled control. Expected strings have to keep that
    // order, and Radios searches for the same two words.
    std::map<int, std::string> controls;
    // Holds the same ids as controls, because RunDialogs fills both maps together. Show and Radios
    // rely on that: they read it with at(), which throws for an id that was not recorded.
    std::map<int, bool> hidden;

    // "<id> "<text>"" for each control asked for, with its check and enabled state, or "<id>
    // hidden"; a control the dialog lacks is "<id> missing".
    std::string Show(std::initializer_list<int> ids) const {
        // The parts come out in the order the caller lists the ids, not in id order, so an
        // expected string has to follow the caller's list. Show({4305, 4310}) can give: 4305 "",
        // 4310 hidden. An empty text and a hidden control therefore stay distinguishable.
        std::string out;
        for (int id : ids) {
            if (!out.empty()) out += ", ";
            const auto it = controls.find(id);
            if (it == controls.end())
                out += std::to_string(id) + " missing";
            else if (hidden.at(id))
                out += std::to_string(id) + " hidden";
            else
                out += std::to_string(id) + " " + it->second;
        }
        return out;
    }
};

// The parsed record of one run. A dialog that workbay prints again after a step adds another
// entry, so the front of dialogs is the state on opening and the back is the state before the last
// step. The raw output is kept for failure messages.
struct Seen {
    std::vector<Dialog> dialogs;
    std::vector<std::string> messages;  // the boxes' texts
    std::vector<std::string> writes;    // the printer's "set ..." lines
    // Same order and length as pictures: the paths are collected while the output is parsed, and
    // the files are decoded afterwards.
    std::vector<std::string> pictureFiles;
    std::vector<png_test::Picture> pictures;  // the dialogs as the person saw them, in order
    std::string output;
};

// Pictures the configuration can name by their file: a colour inside a frame of the colour
// that their transparent drawing leaves out, so that each shows where it is drawn.
struct Swatch {
    // The name serves twice: RunDialogs writes the file under it beside the configuration, and
    // SwatchesIn returns it for comparison with the expected name.
    const char* file;
    // Matched exactly, pixel by pixel, so each swatch needs a colour of its own. The colour of
    // level0.bmp is also that of kReplaceIcon; the two are told apart by the dialog in which they
    // are looked for.
    COLORREF colour;
};
// SwatchesIn reports in this order, so an expected list with more than one name would have to
// follow it.
const Swatch kSwatches[] = {
    {"level0.bmp", RGB(200, 0, 0)},     {"level1.bmp", RGB(0, 200, 0)},   {"level2.bmp", RGB(0, 0, 200)},
    {"level3.bmp", RGB(200, 200, 0)},   {"level4.bmp", RGB(0, 200, 200)}, {"unknown.bmp", RGB(120, 60, 0)},
    {"printer.bmp", RGB(60, 0, 120)},   {"head2.bmp", RGB(250, 120, 0)},
};
// Finding this colour in a dialog means the frame was drawn instead of being left out as
// transparent.
const COLORREF kSwatchFrame = RGB(255, 0, 255);

// Builds an uncompressed 24-bit BMP by hand: a 54-byte header, then 20 * 20 * 3 = 1200 bytes of
// pixels, 1254 in all. BMP rows must fill a multiple of four bytes; 20 * 3 = 60 already does, so
// no padding is written. Another side length would need padding unless its rows also come out
// even.
void WriteSwatch(const std::filesystem::path& file, COLORREF colour) {
    constexpr int kSide = 20;
    std::vector<BYTE> bmp(54 + kSide * kSide * 3);
    // BMP fields are little-endian, so the lowest byte goes first whatever the byte order of the
    // machine. The vector starts as zeros, which leaves the fields not set below, compression
    // among them, at 0.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    // The pixels start right after the 14-byte file header and the 40-byte information header,
    // which makes 54.
    put32(10, 54);
    put32(14, 40);
    put32(18, kSide);
    put32(22, kSide);
    bmp[26] = 1;
    bmp[28] = 24;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The frame is three pixels wide, which leaves a 14 by 14 square of the swatch's own
            // colour. The pattern is symmetric, so it does not matter that a BMP with positive
            // height stores its bottom row first.
            const bool frame = x < 3 || y < 3 || x >= kSide - 3 || y >= kSide - 3;
            const COLORREF c = frame ? kSwatchFrame : colour;
            BYTE* p = &bmp[54 + (static_cast<std::size_t>(y) * kSide + x) * 3];
            // BMP stores blue, green, red, the reverse of the order in which RGB() takes them.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before workbay is started.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                static_cast<std::streamsize>(bmp.size()));
}

// The swatches a picture shows, by file name, in the order of kSwatches.
std::vector<std::string> SwatchesIn(const png_test::Picture& picture) {
    // One pixel of exactly the swatch's colour is enough, and the scan stops there. A picture
    // scaled with blended colours still counts as long as some pixel keeps the pure colour. A
    // picture without pixels gives an empty list.
    std::vector<std::string> found;
    for (const Swatch& swatch : kSwatches) {
        bool shown = false;
        for (std::size_t i = 0; i < picture.pixels.size() && !shown; ++i) shown = picture.pixels[i] == swatch.colour;
        if (shown) found.push_back(swatch.file);
    }
    return found;
}

// The cases fill this by position, as in {"duplexer = yes", kDeviceId}, so a field put in the
// middle would shift their values. Fields left out take the defaults below: a USB printer reached
// through the management library.
struct Printer {
    // Several keys are separated by line breaks. The last needs none, since RunDialogs adds one
    // before the next section.
    std::string keys = "";                     // the case's own keys of the [Printer] section
    int reach = kLibrary;
    std::string sections = "";                 // the configuration's sections for the dialogs
    // Names the queue in both the configuration and the machine, which have to agree. The driver
    // name stays fixed, so a case can change the queue name and still expect the model "Kestrel
    // 5400 Series" in the dialog.
    std::string queue = "Kestrel 5400 Series";  // the printer's queue name
    // Changes the port type given in the configuration and nothing else: the machine keeps its
    // USB001 port and USB monitor whatever the value.
    int portType = 2;
};

// Runs workbay once against a printer made up for the case and turns its output into a Seen.
// `presses` is passed on as options, one --press for each feature. `answers` becomes a single
// quoted --answer with its steps separated by "; ", so it must not contain a double quote.
Seen RunDialogs(const Printer& printer, const std::string& presses, const std::string& answers,
         bool pictures = false) {
    std::ostringstream config;
    config << WorkbaySection(printer.queue, "USB001", printer.portType, printer.reach)
           << "[Device]\nUseRegistryCounters = 0\n"
           << "[InformationPage]\nPageName = Information\nGroupboxes = 1\nNumOfGroupboxes = 1\n"
           << "[InformationPage.Groupboxes.0]\nGroupBoxName = Printer\n"
           << "SupportedFeatures = HARDWAREINFO|PRINTHEADHEALTH|POWERSTATUS|PAPERHANDLING\n"
           << printer.sections;
    TestConfig files(config.str());
    // The swatches are written for every run, beside the configuration, so that a case's sections
    // can name them by bare file name.
    for (const Swatch& swatch : kSwatches) WriteSwatch(files.folder() / swatch.file, swatch.colour);
    // The case's keys follow the model inside the [Printer] section and must stay before [USB
    // Interface 1], or they would belong to that section instead.
    const auto machine = files.add_machine(
        "[Monitor USB Monitor]\ndriver = usbmon.dll\n[Port USB001]\nmonitor = USB Monitor\n[Printer " + printer.queue +
        "]\nport = USB001\ndriver = Kestrel 5400 Series\nmodel = inkjet-pcl\n" + printer.keys +
        "\n[USB Interface 1]\nbase name = USB\nport number = 1\n");
    const std::string picturesOption = pictures ? " --dialog-pictures " + files.folder().string() : "";
    const WorkbayRun run = run_workbay_on(machine, files.path(),
                                          presses + " --answer \"" + answers + "\" --log" + picturesOption);
    ExpectTheFlowRanWhole(run);
    Seen seen;
    seen.output = run.output;
    // Groups: id, which may be negative; kind, up to the first quote; text, up to the last quote;
    // then the hidden and disabled marks. The re delimiter is needed because the pattern contains
    // )" itself, which would end a plain raw string.
    static const std::regex control(R"re(  \[(-?\d+)\] (.*?) "(.*)"( \(hidden\))?( \(disabled\))?)re");
    ForEachOutputLine(run, [&](const std::string& line, bool logEvent) {
        std::smatch m;
        // Lines of the printer's log are handled apart from what the person saw. Any line with
        // "malformed" in it fails the test, and of the rest just the "set" lines are kept, without
        // their two leading spaces: "set tray lock to 0".
        if (logEvent) {
            EXPECT_EQ(line.find("malformed"), std::string::npos) << line;
            if (line.rfind("  set ", 0) == 0) seen.writes.push_back(line.substr(2));
        } else if (line.rfind("dialog \"", 0) == 0) {
            // Cuts the 8 characters of the opening and the closing quote: in dialog "Power
            // Status", 21 characters long, substr(8, 12) leaves Power Status.
            seen.dialogs.push_back({line.substr(8, line.size() - 9), {}, {}});
        } else if (line.rfind("message box \"", 0) == 0) {
            // Skips the quote, colon and space that end the caption, so the text of the box is
            // kept without its caption.
            seen.messages.push_back(line.substr(line.find("\": ") + 3));
        } else if (line.rfind("  picture ", 0) == 0) {
            seen.pictureFiles.push_back(line.substr(10));
        } else if (!seen.dialogs.empty() && std::regex_match(line, m, control)) {
            // The control belongs to the dialog printed last; control lines before any dialog are
            // ignored by the condition above. When an id occurs more than once in a dialog, the
            // last line wins.
            const int id = std::stoi(m[1]);
            const std::string kind = m[2];
            std::string state = "\"" + std::string(m[3]) + "\"";
            if (kind.find("ticked") != std::string::npos) state += " ticked";
            if (m[5].matched) state += " disabled";
            seen.dialogs.back().controls[id] = state;
            seen.dialogs.back().hidden[id] = m[4].matched;
        }
    });
    // The pictures are read before their folder goes.
    for (const std::string& file : seen.pictureFiles) {
        std::ifstream picture(file, std::ios::binary);
        const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(picture)), std::istreambuf_iterator<char>());
        // Decoded to memory here, so the caller can examine the pixels after the run's folder no
        // longer exists.
        seen.pictures.push_back(png_test::read_png(bytes));
    }
    return seen;
}

const std::string kNoTwoWayLink = "The computer is unable to establish two-way communication with the device.";

// The person was told `message` and saw no dialog.
void ExpectOnlyTheMessage(const Seen& seen, const std::string& message) {
    // The list is compared whole, so a second box fails the test as much as a wrong text. The
    // run's output is shown if a dialog did open.
    EXPECT_TRUE(seen.dialogs.empty()) << seen.output;
    EXPECT_EQ(seen.messages, std::vector<std::string>{message});
}

// Becomes the end of a test's name, so it has to be letters alone. Every answer other than
// kLibrary is named as the port.
std::string RouteName(int reach) { return reach == kLibrary ? "ThroughTheLibrary" : "ThroughThePort"; }

// --- Hardware information -------------------------------------------------------------------

struct HardwareCase {
    const char* what;
    Printer printer;
    std::string shown;  // model, firmware, serial, Service ID, duplex value, duplex label
    // When this is set, the case expects the box and no dialog: the run is answered with "answer
    // ok" instead of a button press, and `shown` is not looked at.
    std::string message = "";
};

// GoogleTest finds this by the argument's type and uses it to print the parameter. Without it, a
// failing case would be shown as raw bytes.
void PrintTo(const HardwareCase& c, std::ostream* out) { *out << c.what; }

// Printed with a failure to help match values to controls. The ids handed to Show are written out
// separately, so a change to one list has to be made in the other.
const char* const kHardwareIds = "4301, 4302, 4303, 4304, 4305, 4310";

// Each failed read removes one object with "= none" and expects the box, while the same for the
// duplexer leaves an empty value in a dialog that still opens. The last two dialog cases differ in
// one thing: reach 1 hides the duplex label, and reach 3 keeps it.
const HardwareCase kHardwareCases[] = {
    {"library: every value, no duplexer", {"date code = 20060315"},
     R"(4301 "Kestrel 5400 Series", 4302 "1.2.3", 4303 "SN00000001", 4304 "16075", 4305 "Not Installed", 4310 "Auto-duplex unit:")"},
    {"library: duplexer installed", {"duplexer = yes\nserial number = CN4711\nfirmware version = 2.0"},
     R"(4301 "Kestrel 5400 Series", 4302 "2.0", 4303 "CN4711", 4304 "34015", 4305 "Installed", 4310 "Auto-duplex unit:")"},
    {"library: duplexer state 0 is not installed", {"object 01.04.01.04.01.02 = 2 0"},
     R"(4301 "Kestrel 5400 Series", 4302 "1.2.3", 4303 "SN00000001", 4304 "34015", 4305 "Not Installed", 4310 "Auto-duplex unit:")"},
    {"library: duplexer not readable leaves the value empty", {"object 01.04.01.04.01.02 = none"},
     R"(4301 "Kestrel 5400 Series", 4302 "1.2.3", 4303 "SN00000001", 4304 "34015", 4305 "", 4310 "Auto-duplex unit:")"},
    {"library: a model without duplexer in the queue name, any case",
     {"duplexer = yes", kLibrary, "", "office torvane k7100"},
     R"(4301 "Kestrel 5400 Series", 4302 "1.2.3", 4303 "SN00000001", 4304 "34015", 4305 "", 4310 hidden)"},
    {"port: no firmware, no Service ID, no duplex line", {"duplexer = yes", kDeviceId},
     R"(4301 "Kestrel 5400 Series", 4302 "", 4303 "SN00000001", 4304 "", 4305 "", 4310 hidden)"},
    {"another reach answer: like the port, the duplex label stays", {"duplexer = yes", 3},
     R"(4301 "Kestrel 5400 Series", 4302 "", 4303 "SN00000001", 4304 "", 4305 "", 4310 "Auto-duplex unit:")"},
    {"library: no date code is a failed read", {"object 01.01.02.08 = none"}, "", kNoTwoWayLink},
    {"library: no firmware version is a failed read", {"object 01.01.03.06 = none"}, "", kNoTwoWayLink},
    {"library: no serial number is a failed read", {"object 01.01.03.03 = none"}, "", kNoTwoWayLink},
};

class HardwareInfo : public ::testing::TestWithParam<HardwareCase> {};

TEST_P(HardwareInfo, ShowsWhatThePrinterReports) {
    const HardwareCase& c = GetParam();
    // The answer has to suit what opens: button 1 closes the dialog, and a message box takes
    // "answer ok".
    const Seen seen = RunDialogs(c.printer, "--press HARDWAREINFO", c.message.empty() ? "press 1" : "answer ok");
    if (!c.message.empty()) return ExpectOnlyTheMessage(seen, c.message);
    // An ASSERT, because the next line indexes the first dialog and must not be reached when there
    // is none.
    ASSERT_EQ(seen.dialogs.size(), 1u) << seen.output;
    const Dialog& d = seen.dialogs[0];
    EXPECT_EQ(d.caption, "Hardware information");
    EXPECT_EQ(d.Show({4301, 4302, 4303, 4304, 4305, 4310}), c.shown) << kHardwareIds;
    EXPECT_TRUE(seen.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(States, HardwareInfo, ::testing::ValuesIn(kHardwareCases));

// The Service ID from the printer's date code: (year - 1990) * 1000 + (month - 1) * 30 + day.
struct ServiceIdCase {
    const char* dateCode;
    // Text, not a number, because a date code that cannot be used leaves the control present but
    // empty, which Show writes as 4304 "".
    const char* serviceId;
};

class ServiceId : public ::testing::TestWithParam<ServiceIdCase> {};

TEST_P(ServiceId, FollowsTheDateCode) {
    // The other fields keep their defaults, and the library route matters here: through the port
    // the Service ID stays empty whatever the date code.
    const Seen seen = RunDialogs({std::string("date code = ") + GetParam().dateCode}, "--press HARDWAREINFO", "press 1");
    ASSERT_EQ(seen.dialogs.size(), 1u) << seen.output;
    EXPECT_EQ(seen.dialogs[0].Show({4304}), std::string("4304 \"") + GetParam().serviceId + "\"");
}

// 20060315 gives (2006 - 1990) * 1000 + 2 * 30 + 15 = 16075. Months count as 30 days whatever
// their length, so 20241231 gives 34000 + 11 * 30 + 31 = 34361, and a year before 1990 turns the
// result negative: -1000 + 330 + 31 = -639.
INSTANTIATE_TEST_SUITE_P(DateCodes, ServiceId,
                         ::testing::Values(ServiceIdCase{"20060315", "16075"},
                                           ServiceIdCase{"19900101", "1"},        // the epoch's first day
                                           ServiceIdCase{"19891231", "-639"},     // a day before it
                                           ServiceIdCase{"20241231", "34361"},
                                           ServiceIdCase{"20060315A7", "16075"},  // the rest is ignored
                                           ServiceIdCase{"2006031", ""},          // seven characters
                                           ServiceIdCase{"2006O315", ""}));       // a letter among the eight

// --- Printhead health ------------------------------------------------------------------------

const char* const kFourPrintheads = "pen 1 = printhead type=1 status={0}\npen 2 = printhead type=2 status={1}\n"
                                    "pen 3 = printhead type=3 status={2}\npen 4 = printhead type=4 status={3}\n"
                                    "pen 5 = supply type=1\n";

// Fills in the status of pens 1 to 4 in the order of the arguments. Pen 5 is a supply and stays as
// it is, so the printer reports five pens but four printheads.
std::string FourPrintheads(int a, int b, int c, int d) {
    std::string keys = kFourPrintheads;
    const int states[] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // Each mark must occur in the template: a mark that is not found makes replace throw. The
        // marks differ, so a number already put in cannot be mistaken for a later one.
        keys.replace(keys.find(mark), mark.size(), std::to_string(states[i]));
    }
    return keys;
}

// The first two cases together fix the wording: status 0 is Good, 1 is Monitor, 2 and 3 are both
// Replace, and 4 is Missing.
struct HealthCase {
    const char* what;
    std::string keys;
    std::string sections;
    std::string shown;  // per printhead: label, "Status: ", state text
    std::string message = "";
};

void PrintTo(const HealthCase& c, std::ostream* out) { *out << c.what; }

// Ends with a line break and with its section still open, so a caller can append more keys of
// [PRINTHEADHEALTH], as the test of the pictures does with PrintheadBmp2.
const std::string kLabels =
    "[PRINTHEADHEALTH]\nNumOfPrintheads = 4\nPrintheadLabel1 = Black\nPrintheadLabel2 = Tri-color\n"
    "PrintheadLabel3 = Photo\nPrintheadLabel4 = Gray\n";

// A count that cannot be met hides the controls of every printhead instead of filling some: four
// asked for with one reported, or five asked for with four reported. With no printhead reported at
// all, the box comes instead of the dialog.
const HealthCase kHealthCases[] = {
    {"good, monitor, replace, replace", FourPrintheads(0, 1, 2, 3), kLabels,
     R"(5301 "Black", 5309 "Status: ", 5305 "Good", 5302 "Tri-color", 5310 "Status: ", 5306 "Monitor", )"
     R"(5303 "Photo", 5311 "Status: ", 5307 "Replace", 5304 "Gray", 5312 "Status: ", 5308 "Replace")"},
    {"missing, good, monitor, missing", FourPrintheads(4, 0, 1, 4), kLabels,
     R"(5301 "Black", 5309 "Status: ", 5305 "Missing", 5302 "Tri-color", 5310 "Status: ", 5306 "Good", )"
     R"(5303 "Photo", 5311 "Status: ", 5307 "Monitor", 5304 "Gray", 5312 "Status: ", 5308 "Missing")"},
    {"two of four shown, no labels", FourPrintheads(2, 0, 0, 0), "[PRINTHEADHEALTH]\nNumOfPrintheads = 2\n",
     R"(5301 hidden, 5309 "Status: ", 5305 "Replace", 5302 hidden, 5310 "Status: ", 5306 "Good", )"
     R"(5303 hidden, 5311 hidden, 5307 hidden, 5304 hidden, 5312 hidden, 5308 hidden)"},
    {"none asked for: only the title and OK", FourPrintheads(0, 0, 0, 0), "",
     R"(5301 hidden, 5309 hidden, 5305 hidden, 5302 hidden, 5310 hidden, 5306 hidden, )"
     R"(5303 hidden, 5311 hidden, 5307 hidden, 5304 hidden, 5312 hidden, 5308 hidden)"},
    {"more asked for than reported: unfilled", "pen 1 = printhead type=1\npen 2 = supply type=1\n", kLabels,
     R"(5301 hidden, 5309 hidden, 5305 hidden, 5302 hidden, 5310 hidden, 5306 hidden, )"
     R"(5303 hidden, 5311 hidden, 5307 hidden, 5304 hidden, 5312 hidden, 5308 hidden)"},
    {"more than four asked for: unfilled", FourPrintheads(0, 0, 0, 0), "[PRINTHEADHEALTH]\nNumOfPrintheads = 5\n",
     R"(5301 hidden, 5309 hidden, 5305 hidden, 5302 hidden, 5310 hidden, 5306 hidden, )"
     R"(5303 hidden, 5311 hidden, 5307 hidden, 5304 hidden, 5312 hidden, 5308 hidden)"},
    {"no printhead reported", "pen 1 = supply type=1\n", kLabels, "", kNoTwoWayLink},
};

// The second part of the tuple is the route. Each case runs on both with the same expected text,
// so the dialog may not depend on the route.
class PrintheadHealth : public ::testing::TestWithParam<std::tuple<HealthCase, int>> {};

TEST_P(PrintheadHealth, ShowsEachPrintheadsState) {
    const auto& [c, reach] = GetParam();
    const Seen seen = RunDialogs({c.keys, reach, c.sections}, "--press PRINTHEADHEALTH",
                          c.message.empty() ? "press 7421" : "answer ok");
    if (!c.message.empty()) return ExpectOnlyTheMessage(seen, c.message);
    ASSERT_EQ(seen.dialogs.size(), 1u) << seen.output;
    // Ordered by printhead, then label, "Status: " and state, as in 5301, 5309, 5305 for the
    // first. The expected strings are written in this order.
    EXPECT_EQ(seen.dialogs[0].Show({5301, 5309, 5305, 5302, 5310, 5306, 5303, 5311, 5307, 5304, 5312, 5308}),
              c.shown);
    // Checked for the cases with every printhead control hidden too: the button has to stay
    // visible and enabled, or the dialog could not be closed with it.
    EXPECT_EQ(seen.dialogs[0].Show({7421}), "7421 \"&OK\"");
}

INSTANTIATE_TEST_SUITE_P(States, PrintheadHealth,
                         ::testing::Combine(::testing::ValuesIn(kHealthCases), ::testing::Values(kLibrary, kDeviceId)),
                         [](const ::testing::TestParamInfo<std::tuple<HealthCase, int>>& test) {
                             // The route is part of the name because each case occurs twice and
                             // GoogleTest refuses duplicate names. CaseName replaces the spaces
                             // and punctuation of the description, which a test name may not
                             // contain.
                             return CaseName(std::get<0>(test.param).what) + "_" + RouteName(std::get<1>(test.param));
                         });

// --- Power status ---------------------------------------------------------------------------

const std::string kBatteryPictures =
    "[POWERSTATUS]\nBatteryL0Bmp = level0.bmp\nBatteryL1Bmp = level1.bmp\nBatteryL2Bmp = level2.bmp\n"
    "BatteryL3Bmp = level3.bmp\nBatteryL4Bmp = level4.bmp\nBatteryUnknownBmp = unknown.bmp\n";

// The cases pin the edges between pictures: 0 draws level0, 10 and 25 level1, 30 and 50 level2, 60
// and 75 level3, 76 and 100 level4. From there, 101 and 254 are not available and draw the unknown
// picture, while 255 is shown as a number with the picture of an empty battery.
struct PowerCase {
    const char* what;
    std::string keys;
    std::string shown;    // power mode and battery level
    std::string picture;  // the battery picture's file, or "" for none
};

void PrintTo(const PowerCase& c, std::ostream* out) { *out << c.what; }

// The same on both routes: the management objects and the device id's power word say alike.
const PowerCase kPowerCases[] = {
    {"charging on mains", "battery level = 100\npower = external, charging",
     R"(8552 "Charging", 8554 "100")", "level4.bmp"},
    {"mains supply", "battery level = 60\npower = external", R"(8552 "AC Supply", 8554 "60")", "level3.bmp"},
    {"on battery", "battery level = 30\npower = battery", R"(8552 "Battery", 8554 "30")", "level2.bmp"},
    {"neither: unknown", "battery level = 10\npower = charging", R"(8552 "Unknown", 8554 "10")", "level1.bmp"},
    {"empty battery", "battery level = 0\npower = battery", R"(8552 "Battery", 8554 "0")", "level0.bmp"},
    {"level 25 with the lower pictures", "battery level = 25\npower = battery", R"(8552 "Battery", 8554 "25")", "level1.bmp"},
    {"level 50 with the lower pictures", "battery level = 50\npower = battery", R"(8552 "Battery", 8554 "50")", "level2.bmp"},
    {"level 75 with the lower pictures", "battery level = 75\npower = battery", R"(8552 "Battery", 8554 "75")", "level3.bmp"},
    {"level 76", "battery level = 76\npower = battery", R"(8552 "Battery", 8554 "76")", "level4.bmp"},
    {"level 101 is not available", "battery level = 101\npower = battery",
     R"(8552 "Battery", 8554 "Not Available")", "unknown.bmp"},
    {"level 254 is not available", "battery level = 254\npower = external",
     R"(8552 "AC Supply", 8554 "Not Available")", "unknown.bmp"},
    {"level 255 is an empty battery", "battery level = 255\npower = external", R"(8552 "AC Supply", 8554 "255")",
     "level0.bmp"},
    {"a printer without battery", "", R"(8552 "", 8554 "Not Available")", ""},
};

class PowerStatus : public ::testing::TestWithParam<std::tuple<PowerCase, int>> {};

// What the person saw of the power status dialog: its texts and which picture it drew.
std::pair<std::string, std::vector<std::string>> ShowPowerStatus(const Printer& printer) {
    const Seen seen = RunDialogs(printer, "--press POWERSTATUS", "press 1", true);
    // Returns a text that no case expects, so the caller's comparison fails and prints the whole
    // output. This also keeps the two index accesses below from running on empty lists.
    if (seen.dialogs.size() != 1 || seen.pictures.size() != 1) return {"no dialog:\n" + seen.output, {}};
    const Dialog& d = seen.dialogs[0];
    // The caption and the two fixed labels are checked here, for every caller, so that the cases
    // need to state just the two values.
    EXPECT_EQ(d.caption, "Power Status");
    EXPECT_EQ(d.Show({8551, 8553}), R"(8551 "Power Mode:", 8553 "Battery Level:")");
    return {d.Show({8552, 8554}), SwatchesIn(seen.pictures[0])};
}

TEST_P(PowerStatus, ShowsModeLevelAndPicture) {
    const auto& [c, reach] = GetParam();
    const auto [shown, pictures] = ShowPowerStatus({c.keys, reach, kBatteryPictures});
    EXPECT_EQ(shown, c.shown);
    // Compared as a list, so a second battery picture in the dialog fails as well. An empty name
    // stands for an empty list: none of the swatches may appear.
    EXPECT_EQ(pictures, c.picture.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.picture});
}

INSTANTIATE_TEST_SUITE_P(States, PowerStatus,
                         ::testing::Combine(::testing::ValuesIn(kPowerCases), ::testing::Values(kLibrary, kDeviceId)),
                         [](const ::testing::TestParamInfo<std::tuple<PowerCase, int>>& test) {
                             return CaseName(std::get<0>(test.param).what) + "_" + RouteName(std::get<1>(test.param));
                         });

// What only one route can tell.
const PowerCase kLibraryPowerCases[] = {
    {"a negative level is not available", "power = battery\nobject 01.01.02.3D = 2 -5",
     R"(8552 "Battery", 8554 "Not Available")", "unknown.bmp"},
    {"the power state not read: nothing but not available", "battery level = 80\nobject 01.01.02.3E = none",
     R"(8552 "", 8554 "Not Available")", ""},
    {"the level not read: the mode only", "power = external\nobject 01.01.02.3D = none",
     R"(8552 "AC Supply", 8554 "Not Available")", ""},
};
// These replace the whole device id. What counts is the last entry after "Z:": with 0D64A0 last
// the dialog reads charging at 100, and with the same entry first and another one last it shows
// what a printer without battery shows.
const PowerCase kDeviceIdPowerCases[] = {
    {"upper-case digits read alike", "device id = MFG:Torvane;MDL:Kestrel 5400 Series;CMD:DYN,PCL,PJL;CTR:249 03876501;Z:0102,0D64A0;",
     R"(8552 "Charging", 8554 "100")", "level4.bmp"},
    {"a last entry of another id is no power word",
     "device id = MFG:Torvane;MDL:Kestrel 5400 Series;CMD:DYN,PCL,PJL;CTR:249 03876501;Z:0D64A0,0E1d40;",
     R"(8552 "", 8554 "Not Available")", ""},
};

TEST(PowerStatusRoutes, WhatOnlyOneRouteTells) {
    // The arrays are copied into vectors because they have three and two entries: arrays of
    // different length are different types and could not stand in one braced list.
    for (const auto& [cases, reach] : {std::pair{std::vector<PowerCase>(std::begin(kLibraryPowerCases), std::end(kLibraryPowerCases)), kLibrary},
                                       std::pair{std::vector<PowerCase>(std::begin(kDeviceIdPowerCases), std::end(kDeviceIdPowerCases)), kDeviceId}}) {
        for (const PowerCase& c : cases) {
            const auto [shown, pictures] = ShowPowerStatus({c.keys, reach, kBatteryPictures});
            EXPECT_EQ(shown, c.shown) << c.what;
            EXPECT_EQ(pictures, c.picture.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.picture})
                << c.what;
        }
    }
}

TEST(PowerStatusRoutes, NoPictureConfiguredStillShowsTheTexts) {
    // Gives no sections, so no battery picture is named. The empty list means that no swatch was
    // drawn; a picture of the dialog itself still has to be saved, or ShowPowerStatus returns its
    // failure text.
    const auto [shown, pictures] = ShowPowerStatus({"battery level = 60\npower = external"});
    EXPECT_EQ(shown, R"(8552 "AC Supply", 8554 "60")");
    EXPECT_TRUE(pictures.empty());
}

TEST(PowerStatusRoutes, NeitherRouteNorAWidcommPortTellsThePersonAndShowsNoDialog) {
    // Both printers have a readable battery level and power state, so the box comes from the route
    // and not from missing values. The second uses kDeviceId, which works for the default port
    // type, so type 5 alone makes the difference.
    Printer neither{"battery level = 60\npower = external", 0};
    Printer widcomm{"battery level = 60\npower = external", kDeviceId};
    widcomm.portType = 5;
    for (const Printer& printer : {neither, widcomm}) {
        const Seen seen = RunDialogs(printer, "--press POWERSTATUS", "answer ok");
        EXPECT_TRUE(seen.dialogs.empty()) << seen.output;
        EXPECT_EQ(seen.messages, std::vector<std::string>{kNoTwoWayLink}) << seen.output;
    }
}

// --- Paper handling -------------------------------------------------------------------------

// The radio buttons as "default [1 2] lock [1 2 none]", each marked * when ticked, x when
// disabled, - when hidden.
std::string Radios(const Dialog& d) {
    // Hidden is tested first and drops the other marks, so a hidden button that is also ticked
    // shows as "1-". A button missing from the dialog makes at() throw, which fails the test
    // instead of passing as an unmarked button.
    auto mark = [&](int id, const char* name) {
        if (d.hidden.at(id)) return std::string(name) + "-";
        const std::string& state = d.controls.at(id);
        return std::string(name) + (state.find(" ticked") != std::string::npos ? "*" : "") +
               (state.find(" disabled") != std::string::npos ? "x" : "");
    };
    // The three lock buttons are 6203, 6304 and 6405, so their ids cannot be counted up from the
    // first. With tray 1 the default and tray 2 locked, the result is: default [1* 2x] lock [1 2*
    // none].
    return "default [" + mark(6201, "1") + " " + mark(6202, "2") + "] lock [" + mark(6203, "1") + " " +
           mark(6304, "2") + " " + mark(6405, "none") + "]";
}

struct TrayCase {
    const char* what;
    std::string keys;
    int reach;
    // Separated by "; ". The last one closes the dialog, with button 1 to accept or 2 to cancel.
    std::string steps;                // the person's steps after the dialog opened
    std::string opened;               // the radio buttons as the dialog opened
    // Taken from the last dialog printed, before the closing step acts. With a single step this is
    // the same dialog as in `opened`, so the two texts are equal.
    std::string chosen;               // ... and before the last step
    std::vector<std::string> writes;  // what the printer was told
};

void PrintTo(const TrayCase& c, std::ostream* out) { *out << c.what; }

// A locked tray cannot be the default: its default button is disabled and the other tray is
// ticked. On OK the order of writes matters: a lock that is being changed is first cleared, then
// the default is set, then the new lock. Going from lock 2 to lock 1 thus writes lock 0, default
// 2, lock 1. Keeping "none" writes no lock, and a setting that was read as unusable is not
// written.
const TrayCase kTrayCases[] = {
    {"tray 2 locked shows its default disabled; cancel writes nothing", "default tray = 1\ntray lock = 2", kLibrary,
     "press 2", "default [1* 2x] lock [1 2* none]", "default [1* 2x] lock [1 2* none]", {}},
    {"a lock on tray 1 over one on tray 2: cleared, then default 2 and lock 1", "default tray = 1\ntray lock = 2",
     kLibrary, "press 6203; press 1", "default [1* 2x] lock [1 2* none]", "default [1x 2*] lock [1* 2 none]",
     {"set tray lock to 0", "set default tray to 2", "set tray lock to 1"}},
    {"a lock on tray 2 makes tray 1 the default", "default tray = 2\ntray lock = 0", kLibrary,
     "press 6304; press 1", "default [1 2*] lock [1 2 none*]", "default [1* 2x] lock [1 2* none]",
     {"set default tray to 1", "set tray lock to 2"}},
    {"no lock kept: only the default tray", "default tray = 2\ntray lock = 0", kLibrary, "press 6201; press 1",
     "default [1 2*] lock [1 2 none*]", "default [1* 2] lock [1 2 none*]", {"set default tray to 1"}},
    {"no lock over one on tray 1: cleared, then the default", "default tray = 2\ntray lock = 1", kLibrary,
     "press 6405; press 1", "default [1x 2*] lock [1* 2 none]", "default [1 2*] lock [1 2 none*]",
     {"set tray lock to 0", "set default tray to 2"}},
    {"lock tray 1, then none: both choosable, tray 2 kept", "default tray = 1\ntray lock = 0", kLibrary,
     "press 6203; press 6405; press 1", "default [1* 2] lock [1 2 none*]", "default [1 2*] lock [1 2 none*]",
     {"set default tray to 2"}},
    {"an unusable default tray hides its buttons", "default tray = 3\ntray lock = 0", kLibrary, "press 1",
     "default [1- 2-] lock [1 2 none*]", "default [1- 2-] lock [1 2 none*]", {}},
    {"an unusable lock hides its buttons", "default tray = 2\ntray lock = 4", kLibrary, "press 1",
     "default [1 2*] lock [1- 2- none-]", "default [1 2*] lock [1- 2- none-]", {"set default tray to 2"}},
    {"through the port nothing is read or written", "default tray = 2\ntray lock = 1", kDeviceId,
     "press 6304; press 1", "default [1 2] lock [1 2 none]", "default [1* 2x] lock [1 2* none]", {}},
};

class PaperHandling : public ::testing::TestWithParam<TrayCase> {};

TEST_P(PaperHandling, KeepsTheTrayRule) {
    const TrayCase& c = GetParam();
    const Seen seen = RunDialogs({c.keys, c.reach}, "--press PAPERHANDLING", c.steps);
    // Must hold before front() and back() are used, which are undefined on an empty list.
    ASSERT_FALSE(seen.dialogs.empty()) << seen.output;
    EXPECT_EQ(seen.dialogs.front().caption, "Paper Handling");
    EXPECT_EQ(Radios(seen.dialogs.front()), c.opened);
    EXPECT_EQ(Radios(seen.dialogs.back()), c.chosen);
    // Compares the whole list in order, so an extra write fails the test, as does the right set of
    // writes in the wrong order.
    EXPECT_EQ(seen.writes, c.writes);
    EXPECT_TRUE(seen.messages.empty()) << seen.output;
}

INSTANTIATE_TEST_SUITE_P(Rules, PaperHandling, ::testing::ValuesIn(kTrayCases));

TEST(PaperHandlingCheck, APrinterThatDoesNotAnswerIsToldAndNoDialogOpens) {
    // Takes away the same object whose loss the hardware cases call a failed read of the firmware
    // version. The tray values are not touched, so it is this read that decides whether the dialog
    // opens.
    const Seen seen = RunDialogs({"object 01.01.03.06 = none", kLibrary}, "--press PAPERHANDLING", "answer ok");
    ExpectOnlyTheMessage(seen, kNoTwoWayLink);
    EXPECT_TRUE(seen.writes.empty());
}

// --- The dialogs as the person saw them --------------------------------------------------------

// Whether the colour shows between the columns x0 and x1 of the picture.
bool ColourBetween(const png_test::Picture& picture, COLORREF colour, int x0, int x1) {
    // Searches the full height, from x0 up to but not including x1, for an exact match.
    // Neighbouring columns can share a border without counting a pixel twice; callers keep x1
    // within the picture's width.
    for (int y = 0; y < picture.height; ++y)
        for (int x = x0; x < x1; ++x)
            if (picture.at(x, y) == colour) return true;
    return false;
}

constexpr COLORREF kNozzlePlate = RGB(170, 140, 60);  // every default printhead picture has one
constexpr COLORREF kGoodIcon = RGB(0, 150, 0);
constexpr COLORREF kMonitorIcon = RGB(250, 200, 0);
constexpr COLORREF kReplaceIcon = RGB(200, 0, 0);

TEST(DialogPictures, EachDialogShowsItsPicturesInTheirPlaces) {
    // The joins depend on where each text ends. The battery keys follow the printheads' last line
    // break, and PrintheadBmp2 must come right after kLabels to fall into [PRINTHEADHEALTH].
    const Printer printer{FourPrintheads(0, 1, 2, 4) + "battery level = 60\npower = external\n", kLibrary,
                          kBatteryPictures + "[HARDWAREINFO]\nPrinterBmp = printer.bmp\n" + kLabels +
                              "PrintheadBmp2 = head2.bmp\n"};
    // The four answers are used in the order of the four presses, each closing its dialog with
    // that dialog's own button. The pictures come in the same order, which the indexes below
    // depend on.
    const Seen seen = RunDialogs(printer, "--press HARDWAREINFO --press PRINTHEADHEALTH --press POWERSTATUS --press PAPERHANDLING",
                                 "press 1; press 7421; press 1; press 2", true);
    ASSERT_EQ(seen.pictures.size(), 4u) << seen.output;
    for (const auto& picture : seen.pictures) ASSERT_GT(picture.width, 200) << seen.output;

    // The printer's picture left of the values.
    const auto& hardware = seen.pictures[0];
    // The swatch has to be in the left third, and its frame colour may not show anywhere in the
    // dialog, which proves that the picture was drawn with its transparent colour left out.
    EXPECT_TRUE(ColourBetween(hardware, RGB(60, 0, 120), 0, hardware.width / 3));
    EXPECT_FALSE(ColourBetween(hardware, kSwatchFrame, 0, hardware.width));

    // Four columns: the default pictures of printheads 1, 3 and 4 and the configured one of 2,
    // each above the icon of its state.
    const auto& health = seen.pictures[1];
    const int quarter = health.width / 4;
    // Expected for the states 0, 1, 2 and 4 given above: a missing printhead has the same icon as
    // one to be replaced.
    const COLORREF icons[] = {kGoodIcon, kMonitorIcon, kReplaceIcon, kReplaceIcon};
    for (int i = 0; i < 4; ++i) {
        const int x0 = i * quarter, x1 = (i + 1) * quarter;
        // Checked both ways in each column: the default picture must show in the columns of 1, 3
        // and 4 and must be gone from column 2, where head2.bmp takes its place. A picture in the
        // wrong column therefore fails twice.
        EXPECT_EQ(ColourBetween(health, kNozzlePlate, x0, x1), i != 1) << "printhead " << i + 1;
        EXPECT_EQ(ColourBetween(health, RGB(250, 120, 0), x0, x1), i == 1) << "printhead " << i + 1;
        // Looks for all three icons in each column, so an additional icon fails as well as a
        // missing one.
        for (const COLORREF icon : {kGoodIcon, kMonitorIcon, kReplaceIcon})
            EXPECT_EQ(ColourBetween(health, icon, x0, x1), icon == icons[i]) << "printhead " << i + 1;
    }

    // The battery's picture right of its texts.
    const auto& power = seen.pictures[2];
    // Level 60 draws level3.bmp, as in the power cases. The whole list is compared first, so the
    // colour then found in the right half belongs to the one battery picture in the dialog.
    EXPECT_EQ(SwatchesIn(power), std::vector<std::string>{"level3.bmp"});
    EXPECT_TRUE(ColourBetween(power, RGB(200, 200, 0), power.width / 2, power.width));
}

}  // namespace
