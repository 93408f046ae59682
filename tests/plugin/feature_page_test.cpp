// The feature page as the host's sheet makes it: rows read from the configuration, their labels,
// and the group boxes laid out around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "beside_the_program.h"
#include "fake_host.h"
#include "fw/app.h"
#include "machine/machine.h"
#include "plugin/workbay_plugins.h"
#include "res/resource.h"
#include "win/comctl32/property_sheet.h"
#include "win/gdi32/gdi.h"
#include "win/kernel32/module.h"
#include "win/user32/window_picture.h"

namespace {

// Holds one page at a time: the plug-in, the sheet that hosts its page and the page's window are
// made together by open_page and dropped together by close_page.
class FeaturePageTest : public testing::Test {
protected:
    void SetUp() override {
        machine::install(std::make_unique<machine::Machine>());
        resources_ = plugin_test::open_data_module("kavplugin.rsc");
        ASSERT_NE(resources_, nullptr);
        // Must come before a plug-in is made, because dialog templates and strings are looked up
        // in the module set here.
        AfxSetResourceHandle(resources_);
        host_.set_reach("Information", 1);
    }
    void TearDown() override { close_page(); }

    // The sheet goes first because it holds the page that the plug-in made; only then is the
    // plug-in ended. The pointers are cleared, so TearDown may call this again after a test has
    // done so.
    void close_page() {
        sheet_.reset();
        window_ = nullptr;
        if (plugin_ != nullptr) TerminateKAVPlugin(plugin_);
        plugin_ = nullptr;
    }

    // Makes the information page's window as the host's sheet would.
    void open_page() {
        // A test that opens a second page must call close_page first, since this overwrites the
        // plug-in pointer. An ASSERT that fails in here leaves only this helper, not the calling
        // test.
        plugin_ = InitializeKAVPlugin(&host_, "Information");
        ASSERT_NE(plugin_, nullptr);
        sheet_ = std::make_unique<win::PropertySheet>(nullptr, "Printer");
        sheet_->add_page(plugin_->CreatePage());
        window_ = sheet_->open_page(0);
        ASSERT_NE(window_, nullptr);
    }

    std::string text_of(int id) const {
        // Starts empty, so a control that is not there reads as "". Longer texts are cut at 255
        // characters.
        char text[256] = "";
        GetWindowTextA(GetDlgItem(window_, id), text, sizeof text);
        return text;
    }
    // IsWindowVisible also needs every parent to be visible, so this holds only while the page
    // itself is shown.
    bool visible(int id) const { return IsWindowVisible(GetDlgItem(window_, id)) != FALSE; }
    RECT rect_of(int id) const {
        RECT rect{};
        GetWindowRect(GetDlgItem(window_, id), &rect);
        // Turns the screen rectangle into the page's client coordinates. The count 2 makes the
        // call treat the RECT as its two corner points.
        MapWindowPoints(nullptr, window_, reinterpret_cast<LPPOINT>(&rect), 2);
        return rect;
    }
    // The rows the page shows, as their labels.
    std::vector<std::string> shown_rows() const {
        std::vector<std::string> rows;
        // The nine label ids follow one another, and hidden rows are left out, so the result's
        // size is the number of rows shown.
        for (int k = 0; k < 9; ++k)
            if (visible(IDC_FEATURE_LABEL1 + k)) rows.push_back(text_of(IDC_FEATURE_LABEL1 + k));
        return rows;
    }

    FakeHost host_;
    HMODULE resources_ = nullptr;
    // A plain pointer, because the object must be given back through TerminateKAVPlugin and not
    // deleted.
    AWorkbayPlugin* plugin_ = nullptr;
    std::unique_ptr<win::PropertySheet> sheet_;
    HWND window_ = nullptr;
};

TEST_F(FeaturePageTest, ThreeGroupsMoveDownThirtyPixelsEachAndGetTheirBoxes) {
    const char* nine = "CLEAN|ALIGN|CONFIG|PQDIAG|COLORCAL|DPOF|POWERSTATUS|HARDWAREINFO|LINEFEEDCAL";
    host_.set("InformationPage", "SupportedFeatures", nine);
    open_page();
    std::vector<LONG> template_tops;
    // With a single group no row is moved, so these tops are the baseline for the second pass with
    // three groups.
    for (int row = 0; row < 9; ++row) template_tops.push_back(rect_of(IDC_FEATURE_BUTTON1 + row).top);
    close_page();

    // The page's own list is emptied so that the rows come from the group sections alone. The same
    // nine features in the same order make row k comparable in both passes.
    host_.set("InformationPage", "SupportedFeatures", "");
    host_.set("InformationPage", "Groupboxes", "1");
    host_.set("InformationPage", "NumOfGroupboxes", "3");
    host_.set("InformationPage.Groupboxes.0", "SupportedFeatures", "CLEAN|ALIGN|CONFIG");
    host_.set("InformationPage.Groupboxes.0", "GroupBoxName", "Quality");
    host_.set("InformationPage.Groupboxes.1", "SupportedFeatures", "PQDIAG|COLORCAL");
    host_.set("InformationPage.Groupboxes.1", "GroupBoxName", "Pages");
    host_.set("InformationPage.Groupboxes.2", "SupportedFeatures",
              "DPOF|POWERSTATUS|HARDWAREINFO|LINEFEEDCAL");
    host_.set("InformationPage.Groupboxes.2", "GroupBoxName", "Settings");
    open_page();

    ASSERT_EQ(shown_rows().size(), 9u);
    for (int row = 0; row < 9; ++row) {
        // Groups of 3, 2 and 4 rows: rows 0 to 2 stay, rows 3 and 4 move by 30, and rows 5 to 8 by
        // 60.
        const int shift = row < 3 ? 0 : row < 5 ? 30 : 60;
        EXPECT_EQ(rect_of(IDC_FEATURE_BUTTON1 + row).top, template_tops[row] + shift) << row;
        // The label must keep the distance to its button that the first, unmoved row has, which
        // shows that both were moved by the same amount.
        EXPECT_EQ(rect_of(IDC_FEATURE_LABEL1 + row).top - rect_of(IDC_FEATURE_BUTTON1 + row).top,
                  rect_of(IDC_FEATURE_LABEL1).top - rect_of(IDC_FEATURE_BUTTON1).top) << row;
    }
    // Each box with the first and last row it must enclose.
    const std::vector<std::pair<int, std::pair<int, int>>> boxes = {
        {IDC_GROUPBOX1, {0, 2}}, {IDC_GROUPBOX2, {3, 4}}, {IDC_GROUPBOX3, {5, 8}}};
    const std::vector<std::string> names = {"Quality", "Pages", "Settings"};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int box = boxes[i].first;
        EXPECT_TRUE(visible(box));
        EXPECT_EQ(text_of(box), names[i]);
        // A box reaches 20 above its first button and 10 below its last. Together that is the 30
        // pixels each further group moves down, so neighbouring boxes keep the gap the template
        // has between two rows.
        EXPECT_EQ(rect_of(box).top, rect_of(IDC_FEATURE_BUTTON1 + boxes[i].second.first).top - 20);
        EXPECT_EQ(rect_of(box).bottom,
                  rect_of(IDC_FEATURE_BUTTON1 + boxes[i].second.second).bottom + 10);
    }
}

// The longest label fits its control in the dialog face and shows whole, up to its last letter.
TEST_F(FeaturePageTest, TheLongestLabelShowsWhole) {
    host_.set("InformationPage", "SupportedFeatures", "PQDIAG");
    open_page();
    // The single ampersand marks the shortcut letter and is not drawn, so the text measured below
    // leaves it out.
    ASSERT_EQ(text_of(IDC_FEATURE_LABEL1), "Print a P&Q (Print Quality) Diagnostic Page");
    const HWND label = GetDlgItem(window_, IDC_FEATURE_LABEL1);
    const HDC measuring = CreateCompatibleDC(nullptr);
    // A new device context starts with the system font, so the label's own font is selected for
    // the width to be the real one.
    const HGDIOBJ kept_font =
        SelectObject(measuring, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    const std::string shown = "Print a PQ (Print Quality) Diagnostic Page";
    SIZE extent{};
    GetTextExtentPoint32A(measuring, shown.c_str(), static_cast<int>(shown.size()), &extent);
    // The font belongs to the label, so it is taken out of the context before the context is
    // deleted.
    SelectObject(measuring, kept_font);
    DeleteDC(measuring);
    const RECT place = rect_of(IDC_FEATURE_LABEL1);
    EXPECT_LT(extent.cx, place.right - place.left);

    const HBITMAP picture = win::picture_of_window(window_);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ kept = SelectObject(dc, picture);
    // The edges start crossed over. If no dark pixel is found they stay so, and both the left and
    // the right check fail.
    LONG ink_left = place.right, ink_right = place.left;
    for (LONG y = place.top; y < place.bottom; ++y)
        for (LONG x = place.left; x < place.right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            // Counts as ink only where all three channels are dark, which leaves out the lighter
            // pixels of the background.
            if (GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64) {
                ink_left = std::min(ink_left, x);
                // One past the pixel, so that the right edge compares directly with the left edge
                // plus the measured width.
                ink_right = std::max(ink_right, x + 1);
            }
        }
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(dc, kept);
    DeleteDC(dc);
    DeleteObject(picture);
    EXPECT_LE(ink_left, place.left + 1);
    EXPECT_GE(ink_right, place.left + extent.cx - 2);  // the final "e" of "Page" is drawn
    EXPECT_LE(ink_right, place.left + extent.cx);
}

TEST_F(FeaturePageTest, TheTabShowsThePageNameOrTheTemplatesCaptionAndThePlugInsIcon) {
    struct Case {
        bool services;
        const char* pageName;  // in the plug-in's title section; null for none
        const char* title;
    };
    const Case cases[] = {
        {false, nullptr, "Services"},
        {false, "Printer Tools", "Printer Tools"},
        {true, nullptr, "Services"},
        {true, "Toolbox", "Toolbox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        FakeHost host;
        // Without a page name the section stays untouched, and the tab falls back to the
        // template's caption, "Services" for both plug-ins.
        if (c.pageName != nullptr)
            host.set(c.services ? "KAVServicesPage" : "InformationPage", "PageName", c.pageName);
        AWorkbayPlugin* plugin = c.services ? InitializeKAVServicesPlugin(&host, "Services")
                                            : InitializeKAVPlugin(&host, "Information");
        ASSERT_NE(plugin, nullptr);
        {
            // The inner block destroys the sheet, and with it its hold on the page, before the
            // plug-in is ended.
            win::PropertySheet sheet(nullptr, "Printer");
            sheet.add_page(plugin->CreatePage());
            EXPECT_EQ(sheet.title(0), c.title);
            EXPECT_NE(sheet.icon(0), nullptr);
        }
        // Each plug-in has to be ended by the function that belongs to the one that made it.
        if (c.services) TerminateKAVServicesPlugin(plugin);
        else TerminateKAVPlugin(plugin);
    }
}

TEST_F(FeaturePageTest, TitleAndGroupNamesEndInsideTheirBuffersWhateverTheHostLeaves) {
    // Makes the host leave out the closing zero, so the plug-in has to end the strings itself. The
    // 300 letters are more than either buffer takes.
    host_.displayStringsWithoutNul = true;
    host_.set("InformationPage", "PageName", std::string(300, 'T'));
    host_.set("InformationPage", "Groupboxes", "1");
    host_.set("InformationPage", "NumOfGroupboxes", "1");
    host_.set("InformationPage.Groupboxes.0", "SupportedFeatures", "CLEAN");
    host_.set("InformationPage.Groupboxes.0", "GroupBoxName", std::string(300, 'G'));
    // Built directly and not through InitializeKAVPlugin, which gives access to the title buffer
    // and the page. No window is needed: LoadFeatures is called by hand.
    CKAVWorkbayPlugin plugin(&host_, "Information");
    // The last byte is kept for the closing zero, so the title is one letter shorter than its
    // buffer.
    EXPECT_EQ(std::string(plugin.pageTitle), std::string(sizeof plugin.pageTitle - 1, 'T'));
    ASSERT_TRUE(plugin.page.LoadFeatures());
    ASSERT_EQ(plugin.page.Groups().GetSize(), 1);
    EXPECT_EQ(plugin.page.Groups()[0].name.str(), std::string(259, 'G'));
}

TEST_F(FeaturePageTest, KeywordsAreMatchedAfterUpperCaseAndBlanksAndKeepTheirOrder) {
    // Six entries give four rows: the unknown word and the empty entry are dropped, while the
    // repeated ALIGN and CLEAN each get a row again.
    host_.set("InformationPage", "SupportedFeatures", " align | Clean |ALIGN|nothing||CLEAN ");
    // A count of 2 makes the labels say "Printheads"; with no count set, CLEAN reads "Print
    // Cartridges", as a later test shows.
    host_.set("PRINTHEADHEALTH", "NumOfPrintheads", "2");
    open_page();
    EXPECT_EQ(shown_rows(), (std::vector<std::string>{"&Align the Printheads",
                                                      "&Clean the Printheads",
                                                      "&Align the Printheads",
                                                      "&Clean the Printheads"}));
    EXPECT_TRUE(visible(IDC_GROUPBOX1));
    EXPECT_FALSE(visible(IDC_GROUPBOX2));
}

TEST_F(FeaturePageTest, LabelsFollowThePrintheadCount) {
    struct Case {
        const char* printheads;
        std::vector<std::string> rows;
    };
    // The count changes the wording of both rows: with 2, CONFIG is a self test page and ALIGN
    // names printheads; with 0, they are a configuration page and print cartridges.
    for (const Case& c :
         {Case{"2", {"Print a Self Test &Diagnostic Page", "&Align the Printheads"}},
          Case{"0", {"Print a Con&figuration Page", "&Align the Print Cartridges"}}}) {
        host_.set("InformationPage", "SupportedFeatures", "CONFIG|ALIGN");
        host_.set("PRINTHEADHEALTH", "NumOfPrintheads", c.printheads);
        open_page();
        EXPECT_EQ(shown_rows(), c.rows) << c.printheads;
        close_page();
    }
}

TEST_F(FeaturePageTest, NineRowsAtMostAndTheNextGroupIsNotRead) {
    host_.set("InformationPage", "Groupboxes", "1");
    host_.set("InformationPage", "NumOfGroupboxes", "2");
    // Twelve features for nine rows: the list ends with LINEFEEDCAL and the last three are
    // dropped. Although group boxes are on, this page-level list fills the first group, and no row
    // is left for the second.
    host_.set("InformationPage", "SupportedFeatures",
              "CLEAN|ALIGN|CONFIG|PQDIAG|COLORCAL|DPOF|POWERSTATUS|HARDWAREINFO|LINEFEEDCAL|"
              "PAPERHANDLING|TRAVELINGINFO|POWERSETTINGS");
    host_.set("InformationPage.Groupboxes.1", "SupportedFeatures", "CONTROLPANELLANG");
    host_.set("InformationPage.Groupboxes.1", "GroupBoxName", "Never");
    open_page();
    EXPECT_EQ(shown_rows().size(), 9u);
    EXPECT_FALSE(visible(IDC_GROUPBOX2));
    // The first box closes around the ninth row, so it holds all that is shown.
    EXPECT_EQ(rect_of(IDC_GROUPBOX1).bottom, rect_of(IDC_FEATURE_BUTTON1 + 8).bottom + 10);
}

TEST_F(FeaturePageTest, UsageAndNetworkFeaturesNeedTheirService) {
    // Of the three, only CLEAN has no need of a service or a network port, and it moves up into
    // the first row.
    host_.set("InformationPage", "SupportedFeatures", "USAGETALLY|NETWORKDIAGNOSTIC|CLEAN");
    open_page();  // no usage service in the registry, a USB port
    EXPECT_EQ(shown_rows(), (std::vector<std::string>{"&Clean the Print Cartridges"}));
}

TEST_F(FeaturePageTest, NoFeatureLeavesTheFirstBoxInItsPlaceWithoutCaption) {
    // No feature list is set at all; the page must still open.
    open_page();
    EXPECT_TRUE(shown_rows().empty());
    EXPECT_TRUE(visible(IDC_GROUPBOX1));
    EXPECT_EQ(text_of(IDC_GROUPBOX1), "");
}

}  // namespace
