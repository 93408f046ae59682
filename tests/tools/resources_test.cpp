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

// Loads the plug-in DLL from the test program's own folder and compares the resources inside it
// with values written out here. SetUp maps the module before each test and TearDown releases it,
// so the helpers and the test bodies share one handle for the length of a test. Template turns a
// dialog resource into a decoded structure, String fetches one text, and the bitmap test goes to
// the module directly. Failed lookups mostly come back as empty values, which the comparisons then
// reject.
class ToolsResources : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
        // Mapped as data, the DLL serves resource lookups without its entry point being run, so
        // these tests depend on none of its start-up code.
        plugin = LoadLibraryExA((folder + "/kavplugin.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        // A fatal failure in SetUp makes the framework skip the test body, so Template and String
        // can count on a loaded module.
        ASSERT_NE(plugin, nullptr);
    }
    void TearDown() override { FreeLibrary(plugin); }

    // The checks in here are EXPECT because an ASSERT returns without a value and won't compile in
    // a function that returns one. If decoding fails the caller gets an empty template, so its own
    // comparisons fail as well instead of reading a missing value.
    win::DialogTemplate Template(int id) const {
        HRSRC found = FindResourceA(plugin, MAKEINTRESOURCEA(id), RT_DIALOG);
        EXPECT_NE(found, nullptr);
        // The locked pointer refers to the module's own memory and needs no release, but it is
        // good only until FreeLibrary, so decoding has to happen while the fixture holds the
        // plug-in.
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(plugin, found)));
        auto decoded = win::decode_dialog_template({bytes, SizeofResource(plugin, found)});
        EXPECT_TRUE(decoded.has_value());
        return decoded.value_or(win::DialogTemplate{});
    }
    // The buffer starts as an empty string, so an id the plug-in lacks yields "". LoadStringA cuts
    // a text to 599 characters plus the terminator, so a longer expected text would need a bigger
    // buffer.
    std::string String(UINT id) const {
        char text[600] = "";
        LoadStringA(plugin, id, text, sizeof text);
        return text;
    }

    HMODULE plugin = nullptr;
};

TEST_F(ToolsResources, StepDialogTemplate) {
    const win::DialogTemplate t = Template(IDD_STEP_DIALOG);
    // The whole style word is compared, so an extra bit fails just as a missing one does.
    // DS_SETFONT is the bit that says font fields are present, which the typeface, size and
    // charset checks below rely on.
    EXPECT_EQ(t.style, DWORD{WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT});
    // Position and size are in dialog units, not pixels. Comparing them as vectors prints the four
    // numbers together when one differs.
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
    // Entries stand in template order, since the loop pairs them by index; that order also decides
    // the tab order, here 8593 before 2. The styles are complete apart from WS_CHILD: the group
    // box 951 has no WS_VISIBLE and so must be hidden. Captions such as IDS_ALIGN are literal text
    // in the template.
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
    // This must stop the test on a mismatch, because the loop indexes expected by the template's
    // item count and would run past its end if the template had more items.
    ASSERT_EQ(t.items.size(), std::size(expected));
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        const auto& item = t.items[i];
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.window_class, expected[i].kind) << item.id;
        // WS_CHILD is added here for each item, so item 982 must equal WS_CHILD | WS_VISIBLE |
        // WS_GROUP | SS_LEFT exactly.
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
        // Comparing two booleans checks both directions: the picture must have WS_VISIBLE, and a
        // text or button must not.
        EXPECT_EQ((item.style & WS_VISIBLE) != 0, picture) << item.id;  // the picture draws only when visible
    }
    // This fixes the controls and their order, and it also catches an empty template, for which
    // the loop above would check nothing. The extra parentheses keep the macro from splitting the
    // list at its commas.
    EXPECT_EQ(ids, (std::vector<DWORD>{7401, 7501, 7502, 7503, 7420, 7421, 7422}));
}

TEST_F(ToolsResources, PicturesLoad) {
    for (int id : {IDB_CLEAN_START, IDB_CLEAN_RESULT, IDB_ALIGN_PRINTHEADS, IDB_CALIBRATE_COLOR,
                   IDB_CALIBRATE_LINEFEED, IDB_CONFIGURATION_PAGE, IDB_PQ_DIAGNOSTIC_PAGE,
                   IDB_WIRELESS_TEST_PAGE, IDB_LOGO}) {
        HBITMAP bitmap = LoadBitmapA(plugin, MAKEINTRESOURCEA(id));
        ASSERT_NE(bitmap, nullptr) << id;
        // Zeroed first, so a GetObject call that fills nothing leaves the width at 0 and the check
        // below fails.
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        EXPECT_GT(info.bmWidth, 0) << id;
        // The bitmap belongs to the caller, so each one is deleted before the next is loaded.
        DeleteObject(bitmap);
    }
}

TEST_F(ToolsResources, TheServicesTextsAreTheirOwnWordForWord) {
    struct Text {
        UINT id;
        const char* text;
    };
    // The double blanks after some full stops are part of the texts.
    const Text quoted[] = {
        {1051u, "No print cartridges have been detected."},
        {3652u, "If your printed documents are streaked like the example on the left, the printheads need to be cleaned.  This process takes about 2 minutes and uses one sheet of paper."},
        {3653u, "If your printed documents are streaked like the example on the left, the ink cartridges need to be cleaned.  This process takes about 2 minutes and uses one sheet of paper."},
        {3654u, "Click Clean to clean the printheads now."},
        {3655u, "Click Clean to clean the ink cartridges now."},
        {3656u, "&Intermediate Clean"},
        {3657u, "A page is printing that shows the results of this stage of cleaning."},
        {3658u, "If the print quality looks good, click Done."},
        {3659u, "Otherwise, click Intermediate Clean to do a more thorough cleaning.  This takes about 3.5 minutes and uses one sheet of paper."},
        {3660u, "&Clean Again"},
        {3662u, "Otherwise, click Clean Again to clean the printheads again.  If this does not fix the problem, replace the printheads."},
        {3663u, "Otherwise, click Clean Again to clean the print cartridges again.  If this does not fix the problem, replace the print cartridges."},
        {3665u, "Otherwise, click Prime to prime the ink cartridges. This takes about two minutes, uses one sheet of paper, and uses a lot of ink."},
        {3668u, "Clean the Print Cartridge(s)."},
        {3671u, "A page is printing that shows the results of the priming."},
        {3743u, "Otherwise, click Advanced Clean to do another, more thorough cleaning. This takes about 5 minutes and uses one sheet of paper."},
        {5521u, "Print a Wireless Test Page."},
        {5522u, "If the device supports wireless (802.11) connections, print a wireless test page to obtain information on the wireless configuration settings and condition of your wireless printer."},
        {5523u, "Click Print Page to Print the Wireless test page."},
        {5524u, "&Print Page"},
        {5526u, "&Advanced Clean"},
        {5527u, "Note: Ink from the ink cartridges is used during the cleaning and servicing process."},
        {5528u, "&Prime"},
        {7505u, "&Print"},
        {7506u, "&Align"},
        {7507u, "Cle&an"},
        {7508u, "Calibr&ate"},
        {7509u, "&Cancel"},
        {7527u, "Print a page to help you to decide if you need to run any print quality tools to improve the print quality of your output."},
        {7531u, "Print the Configuration Page to obtain information on the condition of your device."},
        {7532u, "Click Print to print the Configuration Page"},
        {7594u, "The computer is unable to establish two-way communication with the device."},
        {7604u, "Print the Self Test Diagnostic Page to obtain information on the condition of your device."},
        {7605u, "Click Print to print the Self Test Diagnostic Page."},
        {9008u, "&Done"},
        {9011u, "Workbay"},
        {9053u, "Print a Self Test &Diagnostic Page"},
    };
    // A missing id gives "", which matches none of the quoted texts, so it fails too. EXPECT lets
    // the loop go on and report each wrong text by its id.
    for (const Text& t : quoted) EXPECT_EQ(String(t.id), t.text) << t.id;
    // The texts this system words itself.
    for (UINT id : {7511u, 7512u, 7513u, 7519u, 7520u, 7523u, 7524u, 7525u})
        EXPECT_FALSE(String(id).empty()) << id;
}

}  // namespace
