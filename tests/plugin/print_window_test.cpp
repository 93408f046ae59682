// Printing a window's image on one page: where it lands, and what reaches the printer.
#include <gtest/gtest.h>

#include "../platform/png_reader.h"
#include "../platform/test_printer.h"
#include "machine/user.h"
#include "plugin/ui_helpers.h"
#include "win/global_memory.h"
#include "win/window.h"

namespace {

// Checks where a window's image lands on a page and what arrives at a simulated printer.
// PrintImagePlacement is tested by itself with fixed numbers and then serves as the yardstick for
// a page that was really printed and read back as a picture. Because PrintWindowImage opens a
// print dialog, each test queues the user's answer before the call. Further tests make sure that
// the dialog's memory is released and that a cancelled dialog or an empty window prints nothing.
struct PlacementCase {
    int pageWidth, pageHeight, width, height;
    RECT expected;
};

class PrintImagePlacementCases : public testing::TestWithParam<PlacementCase> {};

// The first case in numbers: three quarters of 4800 is 3600 for the width, and 3600 * 300 / 400
// gives a height of 2700. Half of what remains goes before the image: (4800 - 3600) / 2 = 600 and
// (6400 - 2700) / 2 = 1850.
TEST_P(PrintImagePlacementCases, FillsThreeQuartersOfTheLimitingSideCentred) {
    const auto& c = GetParam();
    const RECT r = PrintImagePlacement(c.pageWidth, c.pageHeight, c.width, c.height);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
}

// In the tie, 450 is three quarters of the height 600, and the width 600 follows from it. In the
// last case 80000 * 40000 is 3200000000, more than a signed 32-bit number holds, so comparing the
// proportions needs a wider type.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintImagePlacementCases,
    testing::Values(
        // Narrower page than the window in proportion: the width limits.
        PlacementCase{4800, 6400, 400, 300, {600, 1850, 600 + 3600, 1850 + 2700}},
        // A tie takes the height's branch.
        PlacementCase{800, 600, 400, 300, {100, 75, 100 + 600, 75 + 450}},
        // A tall window on a wide page: the height limits.
        PlacementCase{6400, 4800, 300, 400, {1850, 600, 1850 + 2700, 600 + 3600}},
        // Large pages and windows do not overflow.
        PlacementCase{60000, 80000, 40000, 30000, {7500, 23125, 7500 + 45000, 23125 + 33750}}));

class PrintWindowTest : public testing::Test {
protected:
    testing_printer::TwoPrinters machine_;
    // Taken from the current machine, so it has to be declared after machine_: members are
    // initialised in the order they are declared.
    machine::User& user = machine::current().part<machine::User>();
};

TEST_F(PrintWindowTest, ChosenPrinterGetsOneDocumentOfOnePage) {
    HWND window = CreateWindowExA(0, "Static", "Cartridges", WS_POPUP | WS_VISIBLE, 10, 10, 400,
                                  300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Queued beforehand, because the dialog is answered while PrintWindowImage is still running.
    ASSERT_TRUE(user.add_script("choose Office"));
    PrintWindowImage(window, "Cartridge Details");
    ASSERT_EQ(machine_.office->jobs.size(), 1u);
    EXPECT_EQ(machine_.office->jobs[0].document_name, "Cartridge Details");
    EXPECT_EQ(machine_.office->jobs[0].pages.size(), 1u);
    DestroyWindow(window);
}

TEST_F(PrintWindowTest, ThePageWidthGoesToTheImagesWidthAndTheHeightToItsHeight) {
    // A wide window on a portrait page: the page's width limits, so the image fills three
    // quarters of it across, centred, and stands at the window's proportions.
    HWND window = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_TRUE(user.add_script("choose Office"));
    PrintWindowImage(window, "Cartridge Details");
    DestroyWindow(window);
    ASSERT_EQ(machine_.office->jobs.size(), 1u);
    ASSERT_EQ(machine_.office->jobs[0].pages.size(), 1u);
    const png_test::Picture page = png_test::read_png(machine_.office->jobs[0].pages[0]);
    ASSERT_GT(page.height, page.width);
    // The bounds start the wrong way round, so a page without a coloured pixel leaves right below
    // left and stops at the assertion after the loops.
    int left = page.width, right = -1, top = page.height, bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) != RGB(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    const RECT expected = PrintImagePlacement(page.width, page.height, 400, 200);
    EXPECT_NEAR(left, expected.left, 2);
    // A RECT ends one past its last pixel, so 1 is added to the last coloured column before the
    // two are compared.
    EXPECT_NEAR(right + 1, expected.right, 2);
    EXPECT_NEAR(top, expected.top, 2);
    EXPECT_NEAR(bottom + 1, expected.bottom, 2);
    // Checked against the page itself as well, so a mistake in PrintImagePlacement could not hide
    // behind its own result.
    EXPECT_NEAR(right + 1 - left, page.width * 3 / 4, 2);
}

// The global blocks made between two probes that are still alive: handles are handed out in order.
std::size_t blocks_alive_between(HGLOBAL before, HGLOBAL after) {
    std::size_t alive = 0;
    // Handles rise in steps of 4. Starting one step after the first probe and stopping before the
    // second leaves both probes out of the count; GlobalSize gives 0 for a handle that is no
    // longer alive.
    for (auto key = reinterpret_cast<ULONG_PTR>(before) + 4; key < reinterpret_cast<ULONG_PTR>(after);
         key += 4)
        alive += GlobalSize(reinterpret_cast<HGLOBAL>(key)) > 0;
    return alive;
}

TEST_F(PrintWindowTest, TheSettingsBlocksOfThePrintDialogAreFreed) {
    HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND flat = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 400, 0, nullptr, nullptr,
                                nullptr, nullptr);
    // The two windows take different ways out of PrintWindowImage: one prints, while the other has
    // no height and is given up after the dialog. The blocks must be freed on both.
    for (HWND printed : {window, flat}) {
        ASSERT_TRUE(user.add_script("choose Office"));
        HGLOBAL before = GlobalAlloc(GMEM_MOVEABLE, 1);
        PrintWindowImage(printed, "Cartridge Details");
        HGLOBAL after = GlobalAlloc(GMEM_MOVEABLE, 1);
        EXPECT_EQ(blocks_alive_between(before, after), 0u);
        GlobalFree(before);
        GlobalFree(after);
    }
    // Only the window with a height produced a job.
    EXPECT_EQ(machine_.office->jobs.size(), 1u);
    DestroyWindow(window);
    DestroyWindow(flat);
}

TEST_F(PrintWindowTest, CancelledDialogZeroSizedOrNoWindowPrintNothing) {
    HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_TRUE(user.add_script("escape"));
    PrintWindowImage(window, "Cartridge Details");
    HWND flat = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 400, 0, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(user.add_script("choose Office"));
    PrintWindowImage(flat, "Cartridge Details");
    PrintWindowImage(nullptr, "Cartridge Details");
    EXPECT_TRUE(machine_.office->jobs.empty());
    // Both queued answers were used, so the dialog did appear for the flat window, and the call
    // without a window needed no answer.
    EXPECT_EQ(user.steps_left(), 0u);
    DestroyWindow(window);
    DestroyWindow(flat);
}

}  // namespace
