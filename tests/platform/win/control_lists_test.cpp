// Combo boxes (drop-down lists), list views in report view and their image lists.
#include <gtest/gtest.h>

#include "platform/test_windows.h"
#include "win/gdi32/gdi.h"
#include "win/user32/control_actions.h"

namespace {

// Drives combo boxes and report-view lists through the messages a program would send, and checks
// both the answers and the state left behind. The controls are children of a recording parent,
// which keeps the notifications it receives as texts of control id and code, so a test can tell
// silent changes from reported ones. A user's pick is played by a helper instead of a plain
// message. The last test follows an image list from its creation to its end with the list view
// that owns it.
class Lists : public testing::Test {
  protected:
    // Answers the index at which the entry landed, which in a sorted box need not be the end.
    LRESULT add(HWND combo, const char* text) {
        return SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // CB_GETLBTEXT is not told the buffer's size, so entries read this way must fit in 64 bytes
    // with their closing zero. The buffer starts empty, so a refused index gives an empty string.
    std::string entry(HWND combo, int index) {
        char buffer[64] = "";
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    // Declared before the parent, so the machine exists when the parent is built and outlives it
    // at the end.
    pt_test::TestMachine machine_;
    pt_test::RecordingParent parent_;
};

TEST_F(Lists, DropDownListHoldsEntriesDataAndOneSelection) {
    const HWND combo =
        parent_.add(WC_COMBOBOXA, 1021, CBS_DROPDOWNLIST, "", RECT{10, 10, 150, 200});
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(add(combo, "English"), 0);
    EXPECT_EQ(add(combo, "Deutsch"), 1);
    // Inserting at 1 moves Deutsch to 2. The order English, Dansk, Deutsch is what the indexes
    // below rely on.
    EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("Dansk")), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(combo, CB_SETITEMDATA, 2, 23), CB_OKAY);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 2, 0), 23);
    // With three entries the last index is 2, so 3 is the first one refused.
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 3, 0), CB_ERR);

    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(pt_test::text_of(combo), "Deutsch");
    EXPECT_EQ(entry(combo, 1), "Dansk");
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 0, 0), 7);
    // A start of -1 searches from the first entry. The exact search ignores case but needs the
    // whole text; CB_FINDSTRING below is content with the beginning, so Da finds Dansk.
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("deutsch")),
              2);
    EXPECT_EQ(
        SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Da")),
        1);

    // A text that is no entry leaves nothing selected; an entry's text selects it.
    SetWindowTextA(combo, "Choose");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(pt_test::text_of(combo), "");
    SetWindowTextA(combo, "Dansk");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    // Deleting entries keeps the selection on its entry, or drops it with the entry.
    EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 0, 0), 2);
    // Dansk was selected at 1 and has moved to 0 now that English is gone.
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    // An index past the end is answered with an error and also clears the selection that was
    // there.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    // Programs changing the list hear nothing of it.
    EXPECT_TRUE(parent_.commands.empty());
    // The window is the selection field; the template's height is the dropped list's.
    RECT field;
    GetClientRect(combo, &field);
    EXPECT_EQ(field.bottom, 21);
}

TEST_F(Lists, SortedComboBoxesInsertInOrder) {
    const HWND combo = parent_.add(WC_COMBOBOXA, 1, CBS_DROPDOWNLIST | CBS_SORT);
    add(combo, "b");
    add(combo, "C");
    // The order ignores case. By character codes C would come before b, but the expected result is
    // a, b, C.
    EXPECT_EQ(add(combo, "a"), 0);
    EXPECT_EQ(entry(combo, 2), "C");
}

TEST_F(Lists, PickSendsTheNotificationsOfAMousePick) {
    const HWND combo = parent_.add(WC_COMBOBOXA, 450, CBS_DROPDOWNLIST);
    add(combo, "A1");
    add(combo, "A2");
    // The helper answers an empty text when the pick worked and otherwise the reason it did not.
    EXPECT_EQ(win::ui::combo_pick(combo, 1), "");
    // The whole list is compared, so the order of the notifications counts as well as their
    // number.
    EXPECT_EQ(parent_.commands,
              (std::vector<std::string>{"450:3", "450:7", "450:1", "450:8", "450:9"}));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(win::ui::combo_pick(combo, 2), "it has 2 entries");
}

TEST_F(Lists, ReportViewColumnsItemsAndSubItems) {
    const HWND list =
        parent_.add(WC_LISTVIEWA, 1003, LVS_REPORT | LVS_SINGLESEL, "", RECT{0, 0, 400, 200});
    // Answers the style before the change, which is 0 for a new list.
    EXPECT_EQ(SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                           LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT),
              0);
    EXPECT_EQ(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0),
              static_cast<LRESULT>(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
    LVCOLUMNA column{};
    // The mask names the fields that the control is to read from the structure.
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = 240;
    // The structure is also used for reading texts back, so its pointer is not const. Inserting
    // does not write through it.
    column.pszText = const_cast<LPSTR>("Cartridge");
    EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column)), 0);
    // The mask and format carry over from the first column; only width and text differ.
    column.cx = 200;
    column.pszText = const_cast<LPSTR>("Part Number(s)");
    EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column)), 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), 200);

    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = 100;  // past the end: appended
    item.pszText = const_cast<LPSTR>("Black");
    item.iImage = 0;
    EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
    // iItem is still 100, so this item is appended too and lands at 1.
    item.pszText = const_cast<LPSTR>("Colour");
    item.iImage = 1;
    EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 1);
    // This message takes the row from wparam and the column from iSubItem, so no mask is needed.
    LVITEMA sub{};
    sub.iSubItem = 1;
    sub.pszText = const_cast<LPSTR>("Torvane 56, 57");
    EXPECT_TRUE(SendMessageA(list, LVM_SETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&sub)));
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);

    char buffer[64];
    LVITEMA read{};
    read.iSubItem = 1;
    read.pszText = buffer;
    read.cchTextMax = sizeof buffer;
    // The answer is the text's length without the closing zero: Torvane 56, 57 has 14 characters.
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&read)), 14);
    EXPECT_STREQ(buffer, "Torvane 56, 57");
    // LVM_GETITEMA finds its item through the structure, not wparam, so row and column are set
    // here. Column 0 replaces the 1 left from the read before.
    read.mask = LVIF_TEXT | LVIF_IMAGE;
    read.iItem = 1;
    read.iSubItem = 0;
    ASSERT_TRUE(SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_STREQ(buffer, "Colour");
    EXPECT_EQ(read.iImage, 1);
    // Row 0 comes from wparam although iItem still says 1, so the answer is the length of Black.
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&read)), 5);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 400);
}

TEST_F(Lists, ImageListsCutPicturesAndBelongToTheirList) {
    const HIMAGELIST images = ImageList_Create(16, 12, ILC_COLOR24, 5, 5);
    ASSERT_NE(images, nullptr);
    // The strip is 32 wide and the images are 16, so one call adds two. The answer is the index of
    // the first new image: 0, then 2, with 4 images in the end.
    const HBITMAP strip = CreateBitmap(32, 12, 1, 32, nullptr);
    EXPECT_EQ(ImageList_Add(images, strip, nullptr), 0);
    EXPECT_EQ(ImageList_Add(images, strip, nullptr), 2);
    EXPECT_EQ(ImageList_GetImageCount(images), 4);
    // Answers the colour before, and CLR_NONE means that none was set.
    EXPECT_EQ(ImageList_SetBkColor(images, RGB(1, 2, 3)), CLR_NONE);
    EXPECT_EQ(ImageList_GetBkColor(images), RGB(1, 2, 3));
    int width = 0, height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(images, &width, &height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 12);
    // The image list has its own copy of the pictures, so the strip can go.
    DeleteObject(strip);

    // Without LVS_SHAREIMAGELISTS the list view takes over the image list it is given and destroys
    // it with itself.
    const HWND list = parent_.add(WC_LISTVIEWA, 1003, LVS_REPORT);
    EXPECT_EQ(SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)),
              0);
    EXPECT_EQ(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0),
              reinterpret_cast<LRESULT>(images));
    DestroyWindow(list);
    EXPECT_EQ(ImageList_GetImageCount(images), 0);  // destroyed with its list
    // The handle is dead by now, so destroying it again must fail.
    EXPECT_FALSE(ImageList_Destroy(images));
}

}  // namespace
