// Printing a picture through the framework's context object on a printer's context: the
// document's name and the page that reaches the printer.
#include <gtest/gtest.h>

#include "fw/gdi.h"
#include "platform/test_printer.h"
#include "png_reader.h"
#include "win/winspool/spooler.h"

namespace {

TEST(FrameworkPrinting, AStretchedPictureOnOnePage) {
    testing_printer::TwoPrinters machine;
    machine::PrinterDescription coarse;
    coarse.name = "Draft";
    coarse.port = "USB001";
    coarse.driver = "Kestrel Draft";
    coarse.dpi = 20;  // a small page keeps the picture small
    // Attached to the office device, so its finished job turns up in machine.office->jobs.
    machine::current().part<machine::Printers>().add_printer(coarse, machine.office);

    CDC printer;
    // An attached context is not deleted by its wrapper, which is why the test later detaches it
    // and calls DeleteDC itself.
    ASSERT_TRUE(printer.Attach(CreateDCA(nullptr, "Draft", nullptr, nullptr)));
    const int width = printer.GetDeviceCaps(HORZRES);
    const int height = printer.GetDeviceCaps(VERTRES);
    ASSERT_GT(width, 20);

    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap picture;
    // One red and one blue pixel, so after stretching each fills half the width and a swapped or
    // shifted copy shows.
    ASSERT_TRUE(picture.CreateBitmap(2, 1, 1, 32, nullptr));
    CBitmap* old = memory.SelectObject(&picture);
    memory.SetPixel(0, 0, RGB(255, 0, 0));
    memory.SetPixel(1, 0, RGB(0, 0, 255));

    ASSERT_GT(printer.StartDoc("Cartridge Details"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    // Covers only the upper half of the page; the lower half stays unpainted for the last check.
    EXPECT_TRUE(printer.StretchBlt(0, 0, width, height / 2, &memory, 0, 0, 2, 1, SRCCOPY));
    EXPECT_GT(printer.EndPage(), 0);
    EXPECT_GT(printer.EndDoc(), 0);
    memory.SelectObject(old);
    DeleteDC(printer.Detach());

    ASSERT_EQ(machine.office->jobs.size(), 1u);
    const machine::PrintJob& job = machine.office->jobs[0];
    EXPECT_EQ(job.document_name, "Cartridge Details");
    ASSERT_EQ(job.pages.size(), 1u);
    // The page reaches the device as PNG bytes, decoded here to compare single pixels.
    const png_test::Picture page = png_test::read_png(std::vector<BYTE>(job.pages[0].begin(), job.pages[0].end()));
    ASSERT_EQ(page.width, width);
    ASSERT_EQ(page.height, height);
    // The samples lie at quarter points, well away from the colour edge: on a page 160 wide, x =
    // 40 is red and x = 120 is blue.
    EXPECT_EQ(page.at(width / 4, height / 4), RGB(255, 0, 0));
    EXPECT_EQ(page.at(width * 3 / 4, height / 4), RGB(0, 0, 255));
    EXPECT_EQ(page.at(width / 2, height * 3 / 4), RGB(255, 255, 255));  // a fresh page is white
}

}  // namespace
