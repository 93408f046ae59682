// Property-sheet pages from their descriptions, opened and closed by the host's sheet.
#include <gtest/gtest.h>

#include "platform/test_windows.h"
#include "win/comctl32/property_sheet.h"
#include "win/error.h"
#include "win/gdi32/gdi.h"
#include "win/user32/window_picture.h"

namespace {

// Creates property-sheet pages from descriptions and lets a host sheet open, show and close them.
// SetUp compiles this script and an icon into a module and fills a description that points at
// them; the tests alter that description before they create pages from it. The dialog procedure
// writes what it receives to a global log, from which a test learns which description reached the
// page and how often its window was destroyed.
constexpr char kScriptHead[] = R"(
STRINGTABLE
BEGIN
    300 "Services from the table"
END

7101 DIALOGEX 0, 0, 324, 270
STYLE WS_CHILD | WS_CAPTION | DS_SETFONT | DS_FIXEDSYS
CAPTION "Services"
FONT 8, "MS Shell Dlg"
BEGIN
    GROUPBOX        "", 1010, 13, 10, 290, 234
    PUSHBUTTON      "", 3317, 26, 20, 12, 12, NOT WS_VISIBLE
END
)";

// The descriptions are kept as the pointers received, not as copies, so a test may look through
// one only while the page behind it still exists.
struct PageLog {
    std::vector<const PROPSHEETPAGEA*> descriptions;  // what WM_INITDIALOG carried
    int destroyed = 0;
};
// Global because the dialog procedure is a plain function with no way to reach the fixture.
PageLog page_log;

// TRUE for WM_INITDIALOG leaves the first focus to the dialog manager; FALSE for the others passes
// them on to the default handling.
INT_PTR CALLBACK page_procedure(HWND, UINT message, WPARAM, LPARAM lparam) {
    if (message == WM_INITDIALOG)
        page_log.descriptions.push_back(reinterpret_cast<const PROPSHEETPAGEA*>(lparam));
    if (message == WM_DESTROY) ++page_log.destroyed;
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class PropertyPages : public testing::Test {
  protected:
    void SetUp() override {
        // The log outlives a single test, so it must be emptied or the counts would include
        // earlier pages.
        page_log = {};
        // The icon's path is known only at run time, so its line is added to the fixed script
        // here. Its id must agree with pszIcon below.
        module_ =
            pt_test::compile_resources(machine_, std::string(kScriptHead) + "32516 ICON \"" +
                                                     pt_test::fixture_path("icon.ico") + "\"\n");
        ASSERT_NE(module_, nullptr);
        description_.dwSize = sizeof(PROPSHEETPAGEA);
        // The flags decide which fields count: without them pszIcon and pszTitle are ignored even
        // when they are set.
        description_.dwFlags = PSP_USEICONID | PSP_USETITLE;
        description_.hInstance = module_;
        description_.pszTemplate = MAKEINTRESOURCEA(7101);
        description_.pszIcon = MAKEINTRESOURCEA(32516);
        description_.pszTitle = "Information";
        description_.pfnDlgProc = page_procedure;
        description_.lParam = 0x1234;
    }
    pt_test::TestMachine machine_;
    HMODULE module_ = nullptr;
    PROPSHEETPAGEA description_{};
};

TEST_F(PropertyPages, TheSheetMakesThePageWindowAndHandsItsCopyOfTheDescription) {
    const HPROPSHEETPAGE page = CreatePropertySheetPageA(&description_);
    ASSERT_NE(page, nullptr);
    description_.lParam = 0;  // the page keeps its own copy
    win::PropertySheet sheet(nullptr, "Workbay");
    EXPECT_EQ(sheet.add_page(page), 0);
    const HWND window = sheet.open_page(0);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(page_log.descriptions.size(), 1u);
    const PROPSHEETPAGEA* copy = page_log.descriptions[0];
    EXPECT_NE(copy, &description_);
    // The test has set its own lParam to 0 since creating the page, so 0x1234 here proves that the
    // copy was made at creation.
    EXPECT_EQ(copy->lParam, 0x1234);
    EXPECT_EQ(copy->dwFlags, PSP_USEICONID | PSP_USETITLE);
    EXPECT_EQ(GetParent(window), sheet.window());
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(sheet.open_page(0), window);  // once open, the same window
    EXPECT_EQ(sheet.title(0), "Information");
    EXPECT_NE(sheet.icon(0), nullptr);
    // The page has no frame of its own, and the sheet grew to hold it.
    RECT page_client, page_window, sheet_client;
    GetClientRect(window, &page_client);
    GetWindowRect(window, &page_window);
    GetClientRect(sheet.window(), &sheet_client);
    // The template's 324 units become 324 * 6 / 4 = 486 pixels. The window is exactly as wide, so
    // the caption style in the template has added no frame.
    EXPECT_EQ(page_client.right, 486);
    EXPECT_EQ(page_window.right - page_window.left, 486);
    EXPECT_GE(sheet_client.right, 486);
    EXPECT_NE(GetDlgItem(window, 1010), nullptr);
    // The sheet's margin around the page shows the dialog colour.
    const HBITMAP picture = win::picture_of_window(sheet.window());
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ kept = SelectObject(dc, picture);
    EXPECT_EQ(GetPixel(dc, 3 + 2, 21 + 2), RGB(212, 208, 200));
    // The bitmap has to leave the device context before it can be deleted, so the earlier object
    // is put back first.
    SelectObject(dc, kept);
    DeleteDC(dc);
    DeleteObject(picture);

    // Closed and opened again: a new window, a new WM_INITDIALOG.
    sheet.close_page(0);
    // The window went, but the page itself stays in the sheet and can be opened again below.
    EXPECT_EQ(page_log.destroyed, 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_NE(sheet.open_page(0), nullptr);
    // Two openings that made a window gave two messages; asking for the page while it was already
    // open added none.
    EXPECT_EQ(page_log.descriptions.size(), 2u);
}

TEST_F(PropertyPages, TitlesFollowTheFlags) {
    // Without PSP_USETITLE the title Information, though still set, gives way to the template's
    // caption, Services.
    description_.dwFlags = PSP_USEICONID;
    const HPROPSHEETPAGE plain = CreatePropertySheetPageA(&description_);
    description_.dwFlags = PSP_USETITLE;
    // A title may also be a string id, here 300 from the string table of the module in hInstance.
    description_.pszTitle = MAKEINTRESOURCEA(300);
    const HPROPSHEETPAGE from_table = CreatePropertySheetPageA(&description_);
    win::PropertySheet sheet(nullptr, "Workbay");
    sheet.add_page(plain);
    sheet.add_page(from_table);
    EXPECT_EQ(sheet.title(0), "Services");
    EXPECT_EQ(sheet.title(1), "Services from the table");
    // pszIcon is still filled in, but this page was made without PSP_USEICONID.
    EXPECT_EQ(sheet.icon(1), nullptr);
}

TEST_F(PropertyPages, DescriptionsThatCannotMakeAPage) {
    PROPSHEETPAGEA short_one = description_;
    // One byte below the size of the first version is refused, while exactly that size is accepted
    // further down.
    short_one.dwSize = PROPSHEETPAGEA_V1_SIZE - 1;
    EXPECT_EQ(CreatePropertySheetPageA(&short_one), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    PROPSHEETPAGEA no_procedure = description_;
    no_procedure.pfnDlgProc = nullptr;
    EXPECT_EQ(CreatePropertySheetPageA(&no_procedure), nullptr);
    PROPSHEETPAGEA first_version = description_;
    first_version.dwSize = PROPSHEETPAGEA_V1_SIZE;
    const HPROPSHEETPAGE page = CreatePropertySheetPageA(&first_version);
    ASSERT_NE(page, nullptr);
    PROPSHEETPAGEA missing = description_;
    // The script has no dialog 9999, so no window can be made. open_page answers null for this, as
    // it does for index 5, where there is no page.
    missing.pszTemplate = MAKEINTRESOURCEA(9999);
    win::PropertySheet sheet(nullptr, "Workbay");
    sheet.add_page(CreatePropertySheetPageA(&missing));
    EXPECT_EQ(sheet.open_page(0), nullptr);
    EXPECT_EQ(sheet.open_page(5), nullptr);
    // This page was never added to a sheet, so the test destroys it itself. Its handle is then no
    // longer known, and a second call answers FALSE.
    EXPECT_TRUE(DestroyPropertySheetPage(page));
    EXPECT_FALSE(DestroyPropertySheetPage(page));
}

}  // namespace
