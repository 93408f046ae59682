// The services' resources as the plug-in carries them: the step dialog's template as its layout
// gives it, the printhead page with every control hidden until it gets its text, the pictures
// and the texts the services show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "res/tools_resource.h"
#include "win/dialog_template.h"
#include "win/gdi.h"
#include "win/load_image.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/window_styles.h"

namespace {

class ToolsResources : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
        plugin = LoadLibraryExA((folder + "/kavplugin.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(plugin, nullptr);
    }
    void TearDown() override { FreeLibrary(plugin); }

    win::DialogTemplate Template(int id) const {
        HRSRC found = FindResourceA(plugin, MAKEINTRESOURCEA(id), RT_DIALOG);
        EXPECT_NE(found, nullptr);
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(plugin, found)));
        auto decoded = win::decode_dialog_template({bytes, SizeofResource(plugin, found)});
        EXPECT_TRUE(decoded.has_value());
        return decoded.value_or(win::DialogTemplate{});
    }
    std::string String(UINT id) const {
        char text[600] = "";
        LoadStringA(plugin, id, text, sizeof text);
        return text;
    }

    HMODULE plugin = nullptr;
};

TEST_F(ToolsResources, StepDialogTemplate) {
    const win::DialogTemplate t = Template(IDD_STEP_DIALOG);
    EXPECT_EQ(t.style, DWORD{WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT});
    EXPECT_EQ(std::vector<int>({t.x, t.y, t.cx, t.cy}), std::vector<int>({6, 15, 330, 205}));
    EXPECT_TRUE(t.title.empty());
    EXPECT_EQ(t.typeface, u"MS Sans Serif");
    EXPECT_EQ(t.point_size, 8);
    EXPECT_EQ(t.charset, 1);
    struct Item {
        DWORD id;
        win::NameOrOrdinal kind;
        DWORD styles;  // beyond WS_CHILD
        std::vector<int> rect;
        std::u16string text;
    };
    const DWORD line = WS_VISIBLE | WS_GROUP | SS_LEFT;
    const win::NameOrOrdinal label{true, win::kStaticClassOrdinal, {}};
    const win::NameOrOrdinal button{true, win::kButtonClassOrdinal, {}};
    // A CONTROL item names its class as text, as the compiler writes it.
    const win::NameOrOrdinal named_button{false, 0, u"BUTTON"};
    const Item expected[] = {
        {982, label, line, {115, 10, 205, 40}, u""},
        {983, label, line, {115, 54, 205, 40}, u""},
        {984, label, line, {115, 96, 205, 40}, u""},
        {985, label, line, {115, 141, 205, 40}, u""},
        {951, button, BS_GROUPBOX, {7, 31, 92, 120}, u""},
        {952, named_button, WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW, {12, 36, 85, 105}, u""},
        {8593, button, WS_VISIBLE | WS_TABSTOP, {70, 185, 90, 15}, u"IDS_ALIGN"},
        {2, button, WS_VISIBLE | WS_TABSTOP, {170, 185, 90, 15}, u"IDS_CANCEL"},
        {9021, named_button, WS_VISIBLE | BS_OWNERDRAW, {277, 190, 52, 13}, u"Torvane Logo bitmap"},
    };
    ASSERT_EQ(t.items.size(), std::size(expected));
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        const auto& item = t.items[i];
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.window_class, expected[i].kind) << item.id;
        EXPECT_EQ(item.style, WS_CHILD | expected[i].styles) << item.id;
        EXPECT_EQ(std::vector<int>({item.x, item.y, item.cx, item.cy}), expected[i].rect) << item.id;
        EXPECT_EQ(item.title.text, expected[i].text) << item.id;
    }
}

TEST_F(ToolsResources, PrintheadPageHidesEveryTextAndButton) {
    const win::DialogTemplate t = Template(IDD_PRINTHEAD_PAGE);
    std::vector<DWORD> ids;
    for (const auto& item : t.items) {
        ids.push_back(item.id);
        const bool picture = item.id == IDC_PAGE_PICTURE;
        EXPECT_EQ((item.style & WS_VISIBLE) != 0, picture) << item.id;  // the picture draws only when visible
    }
    EXPECT_EQ(ids, (std::vector<DWORD>{7401, 7501, 7502, 7503, 7420, 7421, 7422}));
}

TEST_F(ToolsResources, PicturesLoad) {
    for (int id : {IDB_CLEAN_START, IDB_CLEAN_RESULT, IDB_ALIGN_PRINTHEADS, IDB_CALIBRATE_COLOR,
                   IDB_CALIBRATE_LINEFEED, IDB_CONFIGURATION_PAGE, IDB_PQ_DIAGNOSTIC_PAGE,
                   IDB_WIRELESS_TEST_PAGE, IDB_LOGO}) {
        HBITMAP bitmap = LoadBitmapA(plugin, MAKEINTRESOURCEA(id));
        ASSERT_NE(bitmap, nullptr) << id;
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        EXPECT_GT(info.bmWidth, 0) << id;
        DeleteObject(bitmap);
    }
}

TEST_F(ToolsResources, TheServicesTextsAreThere) {
    for (UINT id : {1051u, 3652u, 3653u, 3654u, 3655u, 3656u, 3657u, 3658u, 3659u, 3660u, 3662u, 3663u,
                    3665u, 3668u, 3671u, 3743u, 5521u, 5522u, 5523u, 5524u, 5526u, 5527u, 5528u, 7505u,
                    7506u, 7507u, 7508u, 7509u, 7511u, 7512u, 7513u, 7519u, 7520u, 7523u, 7524u, 7525u,
                    7527u, 7531u, 7532u, 7594u, 7604u, 7605u, 9008u, 9011u, 9053u})
        EXPECT_FALSE(String(id).empty()) << id;
    // The double blanks after some full stops are part of the texts.
    EXPECT_EQ(String(3659), "Otherwise, click Intermediate Clean to do a more thorough cleaning.  This takes "
                            "about 3.5 minutes and uses one sheet of paper.");
}

}  // namespace
