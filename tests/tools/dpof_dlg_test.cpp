// The print settings dialog: which photo sizes each paper size takes, the printer's values shown
// when it opens through the library, the photo list that follows the paper size, and what OK
// writes on each route, in order and half a second apart off the library's route.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "res/settings_resource.h"
#include "settings_fixture.h"
#include "tools/dpof_dlg.h"

namespace {

using namespace KvoUiObjectIds;
using settings_test::SettingsMachine;

// Pairs a configured paper size with the text the dialog gives for it: photo row numbers, each
// followed by a comma, the last one too. The numbers are positions in kAllPhotos below, counted
// from 0: 3 is "4 x 6 in." and 9 is "100 x 150 mm".
struct CompatibilityCase {
    const char* paperSize;
    const char* photoRows;
};

// The order matters: a row's position here is also its entry number in the configured list. Photo
// 4R takes rows 0, 1, 2, 3, 7, 8 and 9, which are exactly the seven texts of kPhoto4R.
const CompatibilityCase kCompatibility[] = {
    {"Letter", "0,1,2,3,4,5,6,7,8,9,10,11,12,"},
    {"A4", "0,1,2,3,4,5,6,7,8,9,10,11,12,"},
    {"Legal", "0,1,2,3,4,5,6,7,8,9,10,11,12,"},
    {"Hagaki Card", "0,1,2,7,8,9,"},
    {"Photo 4R", "0,1,2,3,7,8,9,"},
    {"Photo 5R", "0,1,2,3,4,7,8,9,"},
    {"Photo L", "0,1,2,7,8,"},
    {"Borderless Photo 4R", "3,"},
    {"Borderless Hagaki Card", "9,"},
    {"Borderless Photo L", "8,"},
};

// Configures all ten sizes as one list, loads it, builds the maps and then asks for each entry by
// number, without opening the dialog.
TEST(DpofSizes, EachPaperSizeTakesItsPhotoSizes) {
    FakeHost host;
    std::string all;
    // The comma goes before each name but the first, giving "Letter,A4,Legal" and so on with no
    // empty entry at either end.
    for (const auto& c : kCompatibility) all += std::string(all.empty() ? "" : ",") + c.paperSize;
    host.set("DPOF", "PaperSize", all);
    CDPOFDlg dialog(IDD_DPOF_SETTINGS, &host, "DPOF", nullptr);
    CStringArray names;
    // The sizes are loaded before the maps are built, the same order the dialog test below keeps.
    dialog.LoadPaperSizes(&names);
    dialog.BuildSizeMaps();
    // Stops here on a wrong count, since the loop asks for entries 0 to 9.
    ASSERT_EQ(names.GetSize(), 10);
    for (int entry = 0; entry < 10; ++entry) {
        // The text starts as "x" to show that the call appends and does not replace: Borderless
        // Photo 4R has to give "x3,".
        CString text = "x";
        dialog.GetCompatiblePhotoSizes(entry, text);
        EXPECT_EQ(std::string(text.GetString()), std::string("x") + kCompatibility[entry].photoRows)
            << kCompatibility[entry].paperSize;
    }
}

// The numbers go to Route and RouteOnceShown as they are. Neither may be 0, which routeOnceShown
// uses for "unchanged".
enum Route { deviceId = 1, library = 2 };
// The plain pcl printer needs no extra setup; the other two each switch on one step in the test
// body.
enum Printer { pcl, noLibrary, vry };

// One row of the dialog test. The fields from printer on have defaults, and rows are filled by
// position, so setting a late field means writing the earlier ones as well.
struct DpofCase {
    const char* what;
    Route route;
    // Set on the printer on either route, but expected on screen only through the library: the row
    // off that route with paper type 2 and size 76 still opens with Plain Paper and Letter.
    std::vector<std::pair<KvoOid, int>> printerValues;
    std::vector<KvoOid> unread;  // objects the printer does not have
    std::vector<std::string> answers;
    std::vector<std::string> transcript;
    // What DoModal returns: 1 after OK, 2 after Cancel, escape or close. The row in which no
    // dialog opens also expects 1, so there the transcript alone shows the difference from OK.
    INT_PTR result;
    Printer printer = pcl;
    // The last two sizes share the code 76 and differ only in the border, 2 for Photo 4R and 1 for
    // the borderless one. That makes this short list enough to test how a shared code is resolved.
    const char* paperSizes = "Letter,Photo 4R,Borderless Photo 4R";
    KvoOid refused = nullptr;  // an object the printer keeps with another value type
    int routeOnceShown = 0;    // the route after the dialog opened (0: unchanged)
};

// The default paperSizes as the list shows them; the shown text can differ from the configured
// name, as "Letter" does.
const std::string kSizes = "Letter (8.5 x 11 in.)|Photo 4R (4 x 6 in)|Borderless Photo 4R";
// The photo list as configured in the test body, where "4x6 in." is written without the spaces
// shown here. It stays until a paper size brings its own list.
const std::string kConfiguredPhotos = "Index|4 x 6 in.";
const std::string kPhoto4R = "Index|2 x 3 in.|3 x 5 in.|4 x 6 in.|60 x 80 mm|90 x 130 mm|100 x 150 mm";
// The full photo list, in the order that the row numbers in kCompatibility count.
const std::string kAllPhotos = "Index|2 x 3 in.|3 x 5 in.|4 x 6 in.|5 x 7 in.|6 x 8 in.|8 x 10 in.|60 x 80 mm|"
                               "90 x 130 mm|100 x 150 mm|130 x 180 mm|150 x 210 mm|200 x 250 mm";
const std::string kNoLink =
    "message \"The computer is unable to establish two-way communication with the device.\" / P";

// The dialog as the person sees it: the ticked quality, then the three lists with their choices.
std::string Shown(const std::string& quality, const std::string& type, const std::string& size,
                  const std::string& photo, const std::string& photos = kConfiguredPhotos,
                  const std::string& sizes = kSizes) {
    // With an empty quality the part for the ticked button is left out altogether, which is how a
    // row says that nothing is ticked.
    return "dialog Print Settings:" + (quality.empty() ? "" : " " + quality + ";") + " 8565 \"" + type +
           "\" of Plain Paper|Photo Paper; 8567 \"" + size + "\" of " + sizes + "; 8569 \"" + photo + "\" of " +
           photos + ";";
}

// What OK writes when the dialog is left at Normal, Plain Paper, Letter and Index. The order is
// part of the expectation: quality, type, size, border, photo size.
const std::vector<std::string> kWritten = {"set print quality to 2", "set paper type to 0", "set paper size to 2",
                                           "set paper size border to 2", "set photo size to 1"};
// Takes the first list by value, so a shared one such as kWritten stays unchanged when more is
// added to it.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Off the library's route five writes come with nine waits of 500 ms and three writes with five,
// twice the writes less one; a refused write still counts. Photo size 17 is unknown in one row
// only because the configured list has two entries: once the list follows the paper size, 17 is
// its last entry, "200 x 250 mm".
const DpofCase kCases[] = {
    {"through the library the printer's values are shown and written back in order", library,
     {{OID_MEDIA_TYPE, 2}, {OID_PRINT_QUALITY, 3}, {OID_MEDIA_SIZE, 76}, {OID_MEDIA_SIZE_2, 1}, {OID_PHOTO_SIZE, 5}},
     {}, {"press 1"},
     {Shown("&Fast", "Photo Paper", "Borderless Photo 4R", "4 x 6 in.", "4 x 6 in."), "set print quality to 3",
      "set paper type to 2", "set paper size to 76", "set paper size border to 1", "set photo size to 5"},
     1},
    {"border 2 selects the bordered row of a shared code", library,
     {{OID_PRINT_QUALITY, 1}, {OID_MEDIA_SIZE, 76}, {OID_MEDIA_SIZE_2, 2}, {OID_PHOTO_SIZE, 13}}, {}, {"press 2"},
     {Shown("&Best", "Plain Paper", "Photo 4R (4 x 6 in)", "100 x 150 mm", kPhoto4R)}, 2},
    {"a border not read selects the last row of the code; quality 7 is Normal", library,
     {{OID_PRINT_QUALITY, 7}, {OID_MEDIA_SIZE, 76}}, {OID_MEDIA_SIZE_2}, {"escape"},
     {Shown("&Normal", "Plain Paper", "Borderless Photo 4R", "4 x 6 in.", "4 x 6 in.")}, 2},
    {"the first paper size keeps the configured photo list; an unknown photo size leaves the first", library,
     {{OID_MEDIA_SIZE, 2}, {OID_PHOTO_SIZE, 17}}, {}, {"close"},
     {Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "Index")}, 2},
    {"a quality not read ticks nothing and is not written", library, {{OID_MEDIA_SIZE, 2}, {OID_PHOTO_SIZE, 5}},
     {OID_PRINT_QUALITY}, {"press 1"},
     {Shown("", "Plain Paper", "Letter (8.5 x 11 in.)", "4 x 6 in."), "set paper type to 0", "set paper size to 2",
      "set paper size border to 2", "set photo size to 5"},
     1},
    {"the photo list follows the chosen paper size, whatever was configured", library, {{OID_MEDIA_SIZE, 2}}, {},
     {"pick 8567 2", "pick 8567 0", "pick 8569 12", "press 1"},
     {Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "Index"),
      Shown("&Normal", "Plain Paper", "Borderless Photo 4R", "4 x 6 in.", "4 x 6 in."),
      Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "Index", kAllPhotos),
      Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "200 x 250 mm", kAllPhotos), "set print quality to 2",
      "set paper type to 0", "set paper size to 2", "set paper size border to 2", "set photo size to 17"},
     1},
    {"off the library's route Normal and the first entries, five jobs with a wait between two", deviceId,
     {{OID_MEDIA_TYPE, 2}, {OID_MEDIA_SIZE, 76}}, {}, {"press 1"},
     Then({Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "Index")}, Then(kWritten, {"9 x 500 ms"})), 1},
    {"off the library's route the chosen values", deviceId, {}, {},
     {"press 8559", "pick 8565 1", "pick 8567 1", "press 1"},
     {Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "Index"),
      Shown("&Best", "Plain Paper", "Letter (8.5 x 11 in.)", "Index"),
      Shown("&Best", "Photo Paper", "Letter (8.5 x 11 in.)", "Index"),
      Shown("&Best", "Photo Paper", "Photo 4R (4 x 6 in)", "Index", kPhoto4R), "set print quality to 1",
      "set paper type to 2", "set paper size to 76", "set paper size border to 2", "set photo size to 1",
      "9 x 500 ms"},
     1},
    {"a refused job shows nothing, and the others still go", deviceId, {}, {}, {"press 1"},
     Then({Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "Index")},
          {"set print quality to 2", "set paper type to 0", "refused a request for paper size: wrong value type",
           "set paper size border to 2", "set photo size to 1", "9 x 500 ms"}),
     1, pcl, "Letter,Photo 4R,Borderless Photo 4R", OID_MEDIA_SIZE},
    {"without paper sizes nothing follows them and no size is written", deviceId, {}, {}, {"pick 8565 1", "press 1"},
     {Shown("&Normal", "Plain Paper", "", "Index", kConfiguredPhotos, ""),
      Shown("&Normal", "Photo Paper", "", "Index", kConfiguredPhotos, ""), "set print quality to 2",
      "set paper type to 2", "set photo size to 1", "5 x 500 ms"},
     1, pcl, ""},
    {"Cancel off the library's route writes nothing", deviceId, {}, {}, {"pick 8567 2", "press 2"},
     {Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "Index"),
      Shown("&Normal", "Plain Paper", "Borderless Photo 4R", "4 x 6 in.", "4 x 6 in.")},
     2},
    {"a VRY printer off the library's route gets nothing", deviceId, {}, {}, {"press 1"},
     {Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "Index"), kNoLink}, 1, vry},
    {"a VRY printer through the library", library, {{OID_MEDIA_SIZE, 2}, {OID_PHOTO_SIZE, 1}}, {}, {"press 1"},
     Then({Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "Index")}, kWritten), 1, vry},
    {"a route that turns to the library after the dialog opened writes nothing", deviceId, {}, {}, {"press 1"},
     {Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "Index")}, 1, pcl,
     "Letter,Photo 4R,Borderless Photo 4R", nullptr, library},
    {"without the library on its route no dialog", library, {}, {}, {}, {kNoLink}, 1, noLibrary},
    {"without the library off its route the jobs still go", deviceId, {}, {}, {"press 1"},
     Then({Shown("&Normal", "Plain Paper", "Letter (8.5 x 11 in.)", "Index")}, Then(kWritten, {"9 x 500 ms"})), 1,
     noLibrary},
};

// Shows a failing row by its description; it has to stay in the namespace of DpofCase to be found.
void PrintTo(const DpofCase& c, std::ostream* out) { *out << c.what; }

class DpofDialog : public ::testing::TestWithParam<DpofCase> {};

// The printer, its faults and the answers are set first, then the dialog is filled, and DoModal
// runs the whole exchange. What the person saw and what was written end up in one transcript, so
// their order is checked together.
TEST_P(DpofDialog, ShowsThePrintersValuesAndWritesTheChosenOnes) {
    const DpofCase& c = GetParam();
    SettingsMachine m;
    m.Route(c.route);
    m.host.set("DPOF", "PaperType", "Plain Paper,Photo Paper");
    m.host.set("DPOF", "PaperSize", c.paperSizes);
    m.host.set("DPOF", "PhotoSize", "Index,4x6 in.");
    for (const auto& [oid, value] : c.printerValues) m.PrinterValue(oid, value);
    // Comes after the values are set, so an object named here is gone whatever value it was given.
    for (KvoOid oid : c.unread) m.printer->remove_object(settings_test::Oid(oid));
    if (c.refused != nullptr) m.RefuseWrites(c.refused);
    // Names another library file in the settings. The rows that use it expect the link message on
    // the library's route and ordinary jobs off it.
    if (c.printer == noLibrary) m.host.set("Device", "KVOLibrary", "kvolink99.dll");
    if (c.printer == vry) m.SpeakVry();
    // Guarded because 0 stands for no change and is not a route.
    if (c.routeOnceShown != 0) m.RouteOnceShown(c.routeOnceShown);
    m.Answer(c.answers);

    CDPOFDlg dialog(IDD_DPOF_SETTINGS, &m.host, "DPOF", nullptr);
    CStringArray types, sizes, photos;
    // Three steps that build on each other: load the configured texts, hand each list to its box,
    // then build the size maps that tie paper sizes to photo sizes. The empty paperSizes row goes
    // through here too and leaves its box without entries.
    dialog.LoadPaperTypes(&types);
    dialog.LoadPaperSizes(&sizes);
    dialog.LoadPhotoSizes(&photos);
    dialog.AddComboBox(IDC_DPOF_PAPER_TYPE, types);
    dialog.AddComboBox(IDC_DPOF_PAPER_SIZE, sizes);
    dialog.AddComboBox(IDC_DPOF_PHOTO_SIZE, photos);
    dialog.title = "Print Settings";
    dialog.BuildSizeMaps();
    // Returns once the answers have closed the dialog, so they have to be given before this call.
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(m.Transcript(), c.transcript);
    EXPECT_TRUE(m.failures.empty()) << ::testing::PrintToString(m.failures);
}

INSTANTIATE_TEST_SUITE_P(Table, DpofDialog, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DpofCase>& test) {
                             // Letters and digits are kept and the rest become underscores. The
                             // name is not cut here, but two rows that differ only in punctuation
                             // would still end up with the same name, which the framework does not
                             // accept.
                             std::string name;
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
