// The cartridge dialogs against a simulated printer: the shop-online library's call and its
// failures, the entry points' refusal of a second call while their dialog is open, the printed
// image's place on the page, and the pictures the person sees (the screenshots of both dialogs
// are left in the test's temporary folder).
#include "tools/cartridge_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "devaccess/device_machine.h"
#include "kvolink.h"
#include "machine/call_log.h"
#include "machine/faults.h"
#include "machine/user.h"
#include "platform/png_reader.h"
#include "plugin/fake_host.h"
#include "plugin/ui_helpers.h"
#include "res/cartridge_resource.h"
#include "tools/cartridge_entry_points.h"
#include "tools/shop_online.h"
#include "win/controls.h"
#include "win/gdi.h"
#include "win/module.h"
#include "win/print_document.h"
#include "win/window.h"
#include "win/window_picture.h"

namespace {

// Each place's picture a colour of its own, 32 x 32 pixels.
const COLORREF kPictureColours[] = {RGB(200, 30, 30), RGB(30, 160, 40), RGB(40, 60, 210),
                                    RGB(230, 180, 20)};

// A 32 x 32 picture, its left half in one colour and its right half in another.
HBITMAP Picture(COLORREF left, COLORREF right) {
    // The bitmap is made from the screen's DC because a new memory DC holds a one-pixel monochrome
    // bitmap, and a bitmap compatible with that would lose the colours.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, 32, 32);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, picture);
    // FillRect leaves out a rectangle's right and bottom edges, so the halves cover x 0 to 15 and
    // 16 to 31 with no gap or overlap.
    for (const auto& [half, colour] :
         {std::pair{RECT{0, 0, 16, 32}, left}, std::pair{RECT{16, 0, 32, 32}, right}}) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &half, brush);
        DeleteObject(brush);
    }
    // The bitmap is taken out of the DC before the DC goes, as a bitmap still selected cannot be
    // used freely elsewhere. It is not deleted here: the handle passes to the caller.
    SelectObject(dc, old);
    DeleteDC(dc);
    return picture;
}

// A host that hands out a picture for every "BitmapID": "i" in colour i, "i/j" with a left half
// in colour i and a right half in colour j.
class PictureHost : public FakeHost {
  public:
    // The picture depends only on the "BitmapID" text found for this section and key. A place
    // without one gets a null bitmap, which lets a test leave a picture out by not setting the
    // key.
    HBITMAP ReadBitmap(const char* section, const char* key, const char* file) override {
        char value[16] = "";
        if (ReadString(section, key, "", value, sizeof value, file) == 0) return nullptr;
        const std::string text = value;
        const auto slash = text.find('/');
        // std::stoi stops at the slash, so "0/1" gives 0 here and the text after the slash gives
        // 1; a plain "2" uses 2 for both halves. Text that does not begin with a number would
        // throw.
        const int left = std::stoi(text);
        const int right = slash == std::string::npos ? left : std::stoi(text.substr(slash + 1));
        // The remainder keeps the index inside the table of four colours, so an ID of 5 would be
        // drawn in colour 1.
        return Picture(kPictureColours[left % 4], kPictureColours[right % 4]);
    }
};

// The person at the screen, who does what `act` says with each dialog (its window at hand) and
// answers it with the step `act` returns.
class ActingPerson final : public machine::Person {
  public:
    using Act = std::function<std::string(HWND dialog, const machine::UserQuestion&)>;
    explicit ActingPerson(Act act) : act_(std::move(act)) {}
    // The printer choice and message boxes are answered here without calling `act_`, so the step
    // counters in the tests count only the cartridge dialogs. The dialog's window is taken as the
    // active window at the moment of the question, which holds as the modal dialog has just come
    // up.
    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        if (question.kind == machine::UserQuestion::Kind::common_dialog) return "choose P";
        if (question.kind == machine::UserQuestion::Kind::message_box) return "answer ok";
        return act_(GetActiveWindow(), question);
    }

  private:
    Act act_;
};

// Sets up one simulated printer as queue "P" and a host whose settings describe four cartridges,
// K, C, M and Y. The tests change single settings on `host`, install a person through Act and then
// open a dialog, which returns only after that person has closed it.
class CartridgeDialogTest : public testing::Test {
  protected:
    CartridgeDialogTest() {
        // A printer of coarse pages, so the printed page is quick to read back.
        printer = std::make_shared<sim::SimulatedPrinter>(sim::default_printer_state());
        machine::PrinterDescription queue;
        // The name ties several places together: the person answers the printer choice with
        // "choose P", the host reports it as its printer, and the print test opens a DC on it to
        // learn the page size.
        queue.name = "P";
        queue.port = "USB001";
        queue.driver = "Inkjet 5000 Series";
        queue.dpi = 72;
        devtest::DeviceMachine::Printers().add_printer(queue, printer);
        host.printer = "P";
        host.port = "USB001";
        host.set("KAVCartridgeDetails", "ExpirationDates", "1");
        // The default section names four cartridges and the printer's own section two. The list
        // test relies on the shorter one and expects just the rows for K and C, while the
        // information test looks at the picture of each place.
        host.set("KAVCartridgeDetails.Default", "SupportedCartridges", "K|C|M|Y");
        host.set("KAVCartridgeDetails", "SupportedCartridges", "K|C");
        const char* names[] = {"K", "C", "M", "Y"};
        // The index ties colour, name and number together: for i = 2 the place
        // "KAVCartridgeDetails.Default.M" gets BitmapID "2", the description "M cartridge" and
        // part number "62", and the section "M.Region1" gets the same three values.
        for (int i = 0; i < 4; ++i) {
            const std::string place = std::string("KAVCartridgeDetails.Default.") + names[i];
            host.set(place, "BitmapID", std::to_string(i));
            host.set(place, "PartDesc", std::string(names[i]) + " cartridge");
            host.set(place, "PartNumber", std::to_string(60 + i));
            // The default printheads carry the region codes 1 and 17.
            host.set(std::string(names[i]) + ".Region1", "BitmapID", std::to_string(i));
            host.set(std::string(names[i]) + ".Region1", "PartDesc",
                     std::string(names[i]) + " cartridge");
            host.set(std::string(names[i]) + ".Region1", "PartNumber", std::to_string(60 + i));
        }
    }
    // Replaces the person for the dialogs that follow. The tests pass lambdas that capture their
    // locals by reference, so the person must be replaced before another dialog opens once those
    // locals are gone; the loops do this by calling Act in each round.
    void Act(ActingPerson::Act act) {
        machine::current().part<machine::User>().set_person(
            std::make_shared<ActingPerson>(std::move(act)));
    }

    // Members are constructed in this order and destroyed in reverse, so the simulated machine
    // exists before the printer and host are made and outlives both.
    devtest::DeviceMachine devices;
    std::shared_ptr<sim::SimulatedPrinter> printer;
    PictureHost host;
};

// The second calls are made from inside the person's answer, while the first dialog is still
// waiting for it. The refusal concerns one entry point only: the list dialog opens on top of the
// information dialog.
TEST_F(CartridgeDialogTest, ASecondCallWhileItsDialogIsOpenIsRefused) {
    std::vector<std::string> seen;
    Act([&](HWND, const machine::UserQuestion& question) {
        seen.push_back(question.caption.empty() ? "dialog" : question.caption);
        // Only the first question makes the nested calls; without this test the list dialog's own
        // question would make them again. Each call finishes before its outcome is pushed, so
        // "List", pushed by the nested question, comes before "list: shown". The refused call asks
        // nothing and leaves just its outcome.
        if (seen.size() == 1) {
            seen.push_back(CustomCartridgeInfo(&host, 0, 0, "CustomCartridgeInfo")
                               ? "again: shown"
                               : "again: refused");
            seen.push_back(CustomCartridgeInfo2(&host, 0, 0, "CustomCartridgeInfo2")
                               ? "list: shown"
                               : "list: refused");
        }
        // This button closes the dialog, for the outer and the nested one alike.
        return std::string("press 7422");
    });
    host.set("CustomCartridgeInfo", "Name", "Information");
    host.set("CustomCartridgeInfo2", "Name", "List");
    EXPECT_TRUE(CustomCartridgeInfo(&host, 0, 0, "CustomCartridgeInfo"));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Information", "again: refused", "List", "list: shown"}));
    // Once the dialog closed, the entry point opens it again.
    EXPECT_TRUE(CustomCartridgeInfo(&host, 0, 0, "CustomCartridgeInfo"));
    EXPECT_EQ(seen.back(), "Information");
    // Without a host there are no settings to read, and the entry point answers false instead of
    // opening a dialog.
    EXPECT_FALSE(CustomCartridgeInfo(nullptr, 0, 0, "CustomCartridgeInfo"));
}

TEST_F(CartridgeDialogTest, ShopOnlineHandsTheLibraryTheDialogsSection) {
    for (const auto entry : {&CustomCartridgeInfo, &CustomCartridgeInfo2}) {
        // Both entry points run on the same machine, so the log is emptied first; otherwise the
        // second round would count four calls instead of two.
        machine::current().part<machine::CallLog>().clear();
        int step = 0;
        Act([&](HWND, const machine::UserQuestion&) {
            // Steps 0 and 1 press Shop Online and step 2 closes the dialog. A dialog that closed
            // itself after the first press would end with a step count of 1.
            return std::string(step++ < 2 ? "press 7421" : "press 7422");
        });
        ASSERT_TRUE(entry(&host, 0, 0, "Cartridges"));
        EXPECT_EQ(step, 3);  // Shop Online leaves the dialog open
        const auto calls = machine::current().part<machine::CallLog>().calls_to("ShowShopOnline");
        ASSERT_EQ(calls.size(), 2u);
        for (const auto& call : calls) {
            // The section name given to the entry point must come back as the library call's
            // target, whichever dialog made the call.
            EXPECT_EQ(call.target, "Cartridges");
            EXPECT_EQ(call.detail, "host; /nonexistent/workbay.ini; ShopOnlineOption");
        }
    }
}

// The non-white rectangle of a page, where the dialog's image landed.
RECT InkedArea(const png_test::Picture& page) {
    // The rectangle starts inside out, so the first inked pixel sets all four sides: a single
    // pixel at (3, 5) gives {3, 5, 4, 6}, right and bottom being exclusive. A blank page keeps the
    // starting values, with right and bottom at -1, which no real placement matches.
    RECT area{page.width, page.height, -1, -1};
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) != RGB(255, 255, 255)) {
                area.left = std::min<LONG>(area.left, x);
                area.top = std::min<LONG>(area.top, y);
                area.right = std::max<LONG>(area.right, x + 1);
                area.bottom = std::max<LONG>(area.bottom, y + 1);
            }
    return area;
}

TEST_F(CartridgeDialogTest, PrintPutsTheDialogsImageOnOnePageAtTheHelpersPlace) {
    for (const auto entry : {&CustomCartridgeInfo, &CustomCartridgeInfo2}) {
        // The printer keeps its pages across both rounds, so each round checks for one page more
        // than it found.
        const std::size_t before = printer->pages().size();
        RECT window{};
        int step = 0;
        Act([&](HWND dialog, const machine::UserQuestion&) {
            // The rectangle has to be read while the dialog is up, since the window is gone once
            // the entry point returns. The expected placement is worked out from this size.
            GetWindowRect(dialog, &window);
            // The first question prints and the next one closes. The printer choice that printing
            // may bring up is answered by the person without reaching this counter.
            return std::string(step++ == 0 ? "press 7420" : "press 7422");
        });
        ASSERT_TRUE(entry(&host, 0, 0, "Cartridges"));
        const auto pages = printer->pages();
        ASSERT_EQ(pages.size(), before + 1);
        // The page size comes from the same queue the dialog printed to, so the expected rectangle
        // and the picture read back share one pixel grid.
        HDC dc = CreateDCA(nullptr, "P", nullptr, nullptr);
        const int pageWidth = GetDeviceCaps(dc, HORZRES);
        const int pageHeight = GetDeviceCaps(dc, VERTRES);
        DeleteDC(dc);
        const png_test::Picture page = png_test::read_png(pages.back());
        ASSERT_EQ(page.width, pageWidth);
        ASSERT_EQ(page.height, pageHeight);
        // The expectation uses the same helper the test is named for, so this checks that the
        // printed image lands where the helper says, not the helper's own arithmetic.
        const RECT expected = PrintImagePlacement(pageWidth, pageHeight, window.right - window.left,
                                                  window.bottom - window.top);
        const RECT inked = InkedArea(page);
        // One pixel of play on each side allows for rounding when the image is scaled to the page.
        EXPECT_NEAR(inked.left, expected.left, 1);
        EXPECT_NEAR(inked.top, expected.top, 1);
        EXPECT_NEAR(inked.right, expected.right, 1);
        EXPECT_NEAR(inked.bottom, expected.bottom, 1);
    }
    EXPECT_EQ(printer->log().back(), "printed \"Cartridge Details\" (1 page)");
}

// The colour at a point of a window's picture, the point given in the client area of `control`.
COLORREF ColourIn(HDC picture, HWND dialog, HWND control, int x, int y) {
    // The picture covers the whole window with its frame, so the point goes from client to screen
    // coordinates and then has the window's corner taken off. With the window at (100, 50) and the
    // control's client area at (120, 90), the point (2, 2) becomes (122, 92) on the screen and
    // (22, 42) in the picture.
    RECT outer{};
    GetWindowRect(dialog, &outer);
    POINT at{x, y};
    ClientToScreen(control, &at);
    return GetPixel(picture, at.x - outer.left, at.y - outer.top);
}

// Looks at the dialog as the person sees it, then closes it.
void LookAt(HWND dialog, const char* screenshot, const std::function<void(HDC)>& look) {
    HBITMAP picture = win::picture_of_window(dialog);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    // The DC is valid only during this call, so `look` must read its pixels here and keep no
    // handle.
    look(dc);
    // The picture must leave the DC before it is deleted, because GDI does not delete a bitmap
    // that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    // The screenshot is written after the checks, by a call of its own, and a failure to save it
    // is reported without stopping the test.
    EXPECT_TRUE(win::save_window_picture(
        dialog, (std::filesystem::path(testing::TempDir()) / screenshot).string()));
}

TEST_F(CartridgeDialogTest, InformationShowsEachPlacesPictureOnWhite) {
    Act([&](HWND dialog, const machine::UserQuestion&) {
        LookAt(dialog, "cartridge_information.png", [&](HDC picture) {
            for (int i = 0; i < CARTRIDGE_PLACES; ++i) {
                // The picture controls have consecutive IDs, so a place's index is simply added to
                // the first one.
                HWND place = GetDlgItem(dialog, IDC_CARTRIDGE_PICTURE + i);
                // Points (2, 2) and (31, 31) lie near opposite corners of the 32 x 32 picture and
                // (33, 33) just beyond it. Together they show that the picture is drawn from the
                // control's corner at its own size: a stretched one would colour the third point
                // too.
                EXPECT_EQ(ColourIn(picture, dialog, place, 2, 2), kPictureColours[i]) << i;
                EXPECT_EQ(ColourIn(picture, dialog, place, 31, 31), kPictureColours[i]) << i;
                EXPECT_EQ(ColourIn(picture, dialog, place, 33, 33), RGB(255, 255, 255)) << i;
            }
            // The dialog itself and its texts draw on white.
            EXPECT_EQ(ColourIn(picture, dialog, dialog, 2, 2), RGB(255, 255, 255));
            EXPECT_EQ(ColourIn(picture, dialog, GetDlgItem(dialog, IDC_CARTRIDGE_PART), 1, 1),
                      RGB(255, 255, 255));
        });
        return std::string("press 7422");
    });
    ASSERT_TRUE(CustomCartridgeInfo(&host, 0, 0, "CustomCartridgeInfo"));
}

TEST_F(CartridgeDialogTest, ListShowsEachRowsPictureFromItsImageList) {
    Act([&](HWND dialog, const machine::UserQuestion&) {
        HWND list = GetDlgItem(dialog, IDC_CARTRIDGE_LIST);
        RECT client{};
        GetClientRect(list, &client);
        // The widths are shares of the list's client width in whole pixels, so a client width of
        // 301 gives 180 and 150. The two shares add up to 110 percent, more than the visible
        // width.
        EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), client.right * 60 / 100);
        EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), client.right * 50 / 100);
        // The mask leaves out other extended styles, so the check fails only when one of these two
        // is missing.
        EXPECT_EQ(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) &
                      (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT),
                  LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        LookAt(dialog, "cartridge_list.png", [&](HDC picture) {
            // Each row's picture shows at the row's left, in its own colour, one below the other.
            std::vector<COLORREF> rows;
            // Walks down one pixel column near the left edge and notes a colour only when it
            // differs from the last one noted. The many pixels of one picture thus count once, and
            // background and grid lines are passed over. Two neighbouring rows of the same colour
            // would count as one, which is why the rows need different colours.
            for (int y = 0; y < client.bottom; ++y) {
                const COLORREF colour = ColourIn(picture, dialog, list, 4, y);
                if ((colour == kPictureColours[0] || colour == kPictureColours[1]) &&
                    (rows.empty() || rows.back() != colour))
                    rows.push_back(colour);
            }
            EXPECT_EQ(rows, (std::vector<COLORREF>{kPictureColours[0], kPictureColours[1]}));
            // The list dialog keeps the ordinary dialog colour.
            EXPECT_NE(ColourIn(picture, dialog, dialog, 2, 2), RGB(255, 255, 255));
        });
        return std::string("press 7422");
    });
    ASSERT_TRUE(CustomCartridgeInfo2(&host, 0, 0, "CustomCartridgeInfo2"));
}

// A list dialog laid out right to left, as a right-to-left resource module's template makes it.
class RightToLeftList : public CKAVInkOrderDlg2 {
  public:
    using CKAVInkOrderDlg2::CKAVInkOrderDlg2;

  protected:
    // The style is set before the base class fills the dialog, so that whatever it prepares there,
    // the image list included, already finds a right-to-left window. Setting it afterwards would
    // come too late for the pictures.
    BOOL OnInitDialog() override {
        ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(GetExStyle() | WS_EX_LAYOUTRTL));
        return CKAVInkOrderDlg2::OnInitDialog();
    }
};

TEST_F(CartridgeDialogTest, ARightToLeftListKeepsItsPicturesMirrored) {
    // A picture with two different halves is needed to see mirroring; the fixture's single-colour
    // pictures look the same either way round.
    host.set("K.Region1", "BitmapID", "0/1");
    for (const bool rightToLeft : {false, true}) {
        COLORREF left = 0;
        Act([&](HWND dialog, const machine::UserQuestion&) {
            // The list control hands out its own image list, so the handle is only borrowed: it is
            // read while the dialog is up and not destroyed here.
            auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(
                GetDlgItem(dialog, IDC_CARTRIDGE_LIST), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
            HDC screen = GetDC(nullptr);
            HDC dc = CreateCompatibleDC(screen);
            HBITMAP canvas = CreateCompatibleBitmap(screen, 32, 32);
            ReleaseDC(nullptr, screen);
            HGDIOBJ old = SelectObject(dc, canvas);
            // Draws the first picture into an ordinary left-to-right DC, so the window's own
            // mirroring has no part in the result. The pixel at (2, 2) lies in the left half:
            // colour 0 for the picture as supplied, colour 1 for a mirrored one.
            ImageList_Draw(images, 0, dc, 0, 0, ILD_NORMAL);
            left = GetPixel(dc, 2, 2);
            SelectObject(dc, old);
            DeleteObject(canvas);
            DeleteDC(dc);
            return std::string("press 7422");
        });
        // The entry point takes no dialog class, so the right-to-left variant is constructed and
        // run directly with the same template, host and section name.
        if (rightToLeft) {
            RightToLeftList dialog(IDD_CARTRIDGE_LIST, &host, "CustomCartridgeInfo2", nullptr);
            dialog.DoModal();
        } else {
            ASSERT_TRUE(CustomCartridgeInfo2(&host, 0, 0, "CustomCartridgeInfo2"));
        }
        EXPECT_EQ(left, rightToLeft ? kPictureColours[1] : kPictureColours[0]) << rightToLeft;
    }
}

// The rows of the list as the person reads them.
std::vector<std::string> ListRows(const machine::UserQuestion& question) {
    // Only lines that begin with exactly four blanks and "row " are taken, and the blanks are cut
    // off: "    row 0, picture 0: ..." becomes "row 0, picture 0: ...".
    std::vector<std::string> rows;
    std::istringstream in(question.contents);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("    row ", 0) == 0) rows.push_back(line.substr(4));
    return rows;
}

TEST_F(CartridgeDialogTest, AFailedRegionReadIsSkippedALostConnectionEndsTheReads) {
    // The printer's two printheads carry the region codes 17 and 1.
    host.set("K.Region17", "PartNumber", "K17");
    // This section gets a description but neither a BitmapID nor a part number, unlike K.Region1
    // and K.Region17.
    host.set("K.Region2", "PartDesc", "K cartridge");
    host.set("KAVCartridgeDetails", "SupportedCartridges", "K");
    // With both reads working, the row joins the part numbers of regions 1 and 17. When the first
    // read finds no object, region 17 drops out and 60 remains. When the connection is lost, 60 is
    // missing as well, although only one read was made to fail, so the second printhead was not
    // asked.
    const struct {
        std::optional<DWORD> firstReadFails;
        const char* row;
    } cases[] = {
        {std::nullopt, "row 0, picture 0: \"K cartridge\" | \"Torvane 60, K17\""},
        {KVO_E_NOOBJECT, "row 0, picture 0: \"K cartridge\" | \"Torvane 60\""},
        {KVO_E_CONNECTION,
         "row 0, picture -1: \"K cartridge\" | \"Please see user documentation.\""},
    };
    for (const auto& c : cases) {
        // Faults belong to the machine, which all three cases share, so one left over must not
        // reach the next case.
        machine::current().part<machine::Faults>().clear();
        if (c.firstReadFails)
            machine::current().part<machine::Faults>().fail(
                {"KvoGetObject", "", *c.firstReadFails, 0, 1});
        std::vector<std::string> rows;
        Act([&](HWND, const machine::UserQuestion& question) {
            rows = ListRows(question);
            return std::string("press 7422");
        });
        ASSERT_TRUE(CustomCartridgeInfo2(&host, 0, 0, "CustomCartridgeInfo2"));
        EXPECT_EQ(rows, std::vector<std::string>{c.row});
    }
}

TEST(ShopOnline, CallsTheConfiguredEntryAndSurvivesItsFailures) {
    // The full path of the library beside the test program. Its file name is the same one the
    // working cases use, so the last case differs only in naming a path.
    const std::string library =
        (std::filesystem::canonical("/proc/self/exe").parent_path() / "wbplug01.dll").string();
    const struct {
        const char* what;
        std::optional<std::string> function;  // none: the default
        std::optional<machine::Fault> fault;
        bool answer;
        std::vector<std::string> calls;  // each recorded call: how it ended
    } cases[] = {
        {"the default library and entry", std::nullopt, std::nullopt, true, {"true"}},
        {"blanks around the names",
         " wbplug01.dll , ShowShopOnline ",
         std::nullopt,
         true,
         {"true"}},
        {"the library does not load", std::nullopt, machine::Fault{"wbplug01.dll", ""}, false, {}},
        {"the entry is missing",
         std::nullopt,
         machine::Fault{"GetProcAddress", "ShowShopOnline"},
         false,
         {}},
        {"the entry answers false",
         std::nullopt,
         machine::Fault{"ShowShopOnline", ""},
         false,
         {"false"}},
        {"the entry throws",
         std::nullopt,
         machine::Fault{"ShowShopOnline", "", 5},
         false,
         {"threw 5"}},
        {"no entry named", "wbplug01.dll", std::nullopt, false, {}},
        {"a library by path is not loaded", library + ", ShowShopOnline", std::nullopt, false, {}},
    };
    // Each case has a machine and a host of its own, so neither a fault nor a recorded call
    // carries over to the next.
    for (const auto& c : cases) {
        devtest::DeviceMachine devices;
        FakeHost host;
        // With no function in the case the setting stays absent altogether, which is different
        // from setting it to an empty text.
        if (c.function) host.set("ShopOnlineOption", "Function", *c.function);
        if (c.fault) machine::current().part<machine::Faults>().fail(*c.fault);
        EXPECT_EQ(CallShopOnline(&host, "CustomCartridgeInfo2"), c.answer) << c.what;
        const auto calls = machine::current().part<machine::CallLog>().calls_to("ShowShopOnline");
        std::vector<std::string> answered;
        for (const auto& call : calls) {
            // A recorded call that did not succeed counts as thrown when it carries an error code
            // and as a plain false otherwise. An empty list therefore means that the library's
            // function was never reached, while "false" and "threw 5" mean it was, though
            // CallShopOnline answers false in all of these cases.
            answered.push_back(call.ok           ? "true"
                               : call.error != 0 ? "threw " + std::to_string(call.error)
                                                 : "false");
            EXPECT_EQ(call.target, "CustomCartridgeInfo2") << c.what;
            EXPECT_EQ(call.detail, "host; /nonexistent/workbay.ini; ShopOnlineOption") << c.what;
        }
        EXPECT_EQ(answered, c.calls) << c.what;
    }
}

}  // namespace
