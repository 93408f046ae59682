// The settings dialogs as the page opens them, each kept as a picture: the caption, the texts
// their creator gave them, their lists with the printer's value chosen, and the buttons in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_reader.h"
#include "plugin/constant_tables.h"
#include "plugin/page_tools.h"
#include "settings_fixture.h"

namespace {

using namespace KvoUiObjectIds;
using settings_test::SettingsMachine;

// A place of the dialog in dialog units, and whether something is drawn there.
struct Place {
    int x, y, cx, cy;
    bool drawn;
};

struct PictureCase {
    const char* name;
    int feature;
    std::vector<std::pair<std::string, std::string>> settings;  // section.key = value
    int cx, cy;                                                 // the template's size
    std::vector<Place> places;
};

// Dialog units in pixels of the picture, rounded: MS Sans Serif 8's base units are 6 x 13,
// inside a dialog frame of 3 pixels and a caption of 18.
constexpr int kFrame = 3;
constexpr int kCaption = 18;
int PixelX(int x) { return kFrame + (x * 6 + 2) / 4; }
int PixelY(int y) { return kFrame + kCaption + (y * 13 + 4) / 8; }

bool Drawn(const png_test::Picture& picture, const Place& place) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int y = PixelY(place.y); y < PixelY(place.y + place.cy); ++y)
        for (int x = PixelX(place.x); x < PixelX(place.x + place.cx); ++x)
            if (picture.at(x, y) != face) return true;
    return false;
}

const PictureCase kPictures[] = {
    {"control_panel_language", 11, {{"CONTROLPANELLANG.SupportedLanguages", "ENGLISH,FRENCH,GERMAN"}}, 230, 112,
     {{7, 7, 216, 40, true},      // the explanation
      {7, 50, 216, 12, true},     // the list
      {7, 68, 216, 16, false},    // the error line, hidden once the language was read
      {116, 91, 50, 14, true},    // OK
      {173, 91, 50, 14, true}}},  // Cancel
    {"power_settings", 16, {{"POWERSETTINGS.AutoOffTime", "15MIN,30MIN,NEVER"}}, 230, 104,
     {{7, 7, 216, 20, true},      // the explanation
      {7, 30, 216, 12, true},     // the list
      {7, 52, 216, 20, true},     // the note
      {7, 74, 100, 24, false},    // nothing beside the buttons
      {116, 83, 50, 14, true},
      {173, 83, 50, 14, true}}},
    {"print_settings", 15,
     {{"DPOF.PaperType", "Plain Paper,Photo Paper"}, {"DPOF.PaperSize", "Letter,A4,Photo 4R"},
      {"DPOF.PhotoSize", "Index,4x6 in."}}, 280, 188,
     {{7, 7, 266, 28, true},      // the explanation
      {7, 38, 266, 36, true},     // the note
      {7, 78, 80, 76, true},      // the quality buttons in their frame
      {97, 80, 176, 10, true},    // the paper type's label and list
      {97, 91, 176, 12, true},
      {97, 119, 176, 12, true},   // the paper and photo sizes
      {97, 147, 176, 12, true},
      {7, 160, 150, 24, false},   // nothing beside the buttons
      {166, 167, 50, 14, true},
      {223, 167, 50, 14, true}}},
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class SettingsPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SettingsPictures, ShowTheDialogAsThePageOpensIt) {
    const PictureCase& c = GetParam();
    SettingsMachine m;
    m.Route(2);
    for (const auto& [name, value] : c.settings) {
        const auto dot = name.find('.');
        m.host.set(name.substr(0, dot), name.substr(dot + 1), value);
    }
    const std::string path = ::testing::TempDir() + "settings_" + c.name + ".png";
    auto& person = m.Answer({"press 2"}, path);
    GetFeatureTool(c.feature)(&m.host, g_FeatureTable[c.feature], nullptr);
    ASSERT_TRUE(person.pictureSaved) << ::testing::PrintToString(m.Transcript());
    std::ifstream in(path, std::ios::binary);
    const auto picture = png_test::read_png(std::vector<BYTE>(std::istreambuf_iterator<char>(in), {}));
    ASSERT_EQ(picture.width, PixelX(c.cx) + kFrame);
    ASSERT_EQ(picture.height, PixelY(c.cy) + kFrame);
    // The caption's bar, past its text and before its close box.
    EXPECT_EQ(picture.at(picture.width - 30, kFrame + kCaption / 2), GetSysColor(COLOR_ACTIVECAPTION));
    for (const Place& place : c.places)
        EXPECT_EQ(Drawn(picture, place), place.drawn) << place.x << ", " << place.y;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SettingsPictures, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<PictureCase>& test) { return test.param.name; });

}  // namespace
