// Printing through a device context: the printer's settings, the context's page geometry, and
// the pages that reach the printer as pictures in one job.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/faults.h"
#include "machine/print_queues.h"
#include "machine/user.h"
#include "platform/test_printer.h"
#include "win/error.h"
#include "win/gdi.h"
#include "win/global_memory.h"
#include "win/print_dialog.h"
#include "win/print_document.h"
#include "win/spooler.h"

namespace {

// Prints through device contexts on a simulated machine and checks the settings, page sizes, jobs
// and error codes that come back. The base fixture adds a queue named Draft that shares the
// endpoint of Office, so finished output is read from machine_.office->jobs. A document has to
// pass StartDocA, a StartPage and EndPage pair for each page, and EndDoc before that list grows.
// The dialog fixture builds on the same queues: a scripted person answers PrintDlgA, and the
// context it returns is printed on in the same way.
static_assert(sizeof(DEVMODEA) == 156, "the fixed settings record the tools test against");

// A PNG picture's width and height, from its header.
std::pair<int, int> png_size(const machine::Bytes& png) {
    // The signature takes 8 bytes and the first chunk's length and type 8 more, so width lies at
    // 16 and height at 20, both big-endian, and 24 bytes are the least that hold them. A shorter
    // picture fails the test without stopping it and yields 0 x 0.
    if (png.size() < 24) {
        ADD_FAILURE() << "no PNG header in " << png.size() << " bytes";
        return {0, 0};
    }
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const auto be32 = [&](std::size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    return {be32(16), be32(20)};
}

// The TwoPrinters member installs the machine when it is constructed, so it must exist before the
// constructor body looks up the current printers. Draft has to be added before OpenPrinterA can
// find it by name. The destructor closes the handle while the member is still alive.
class SpoolerPrinting : public testing::Test {
protected:
    testing_printer::TwoPrinters machine_;
    HANDLE printer = nullptr;

    SpoolerPrinting() {
        // A coarse printer keeps the pictures small.
        auto& printers = machine::current().part<machine::Printers>();
        machine::PrinterDescription coarse;
        coarse.name = "Draft";
        coarse.port = "USB001";
        coarse.driver = "Kestrel Draft";
        coarse.dpi = 100;
        printers.add_printer(coarse, machine_.office);
        EXPECT_TRUE(OpenPrinterA("Draft", &printer, nullptr));
    }
    ~SpoolerPrinting() override { ClosePrinter(printer); }

    // Asks twice, as callers of DocumentPropertiesA do: mode 0 with no buffers returns the bytes
    // needed, then DM_OUT_BUFFER fills the record and returns 1 (IDOK). Tests change the copy they
    // get, not the printer.
    DEVMODEA settings() {
        const LONG size = DocumentPropertiesA(nullptr, printer, const_cast<LPSTR>("Draft"), nullptr,
                                              nullptr, 0);
        EXPECT_EQ(size, static_cast<LONG>(sizeof(DEVMODEA)));
        DEVMODEA dm{};
        EXPECT_EQ(DocumentPropertiesA(nullptr, printer, const_cast<LPSTR>("Draft"), &dm, nullptr,
                                      DM_OUT_BUFFER),
                  1);
        return dm;
    }
};

TEST_F(SpoolerPrinting, SettingsOfThePrinterAndChangesToThem) {
    DEVMODEA dm = settings();
    EXPECT_STREQ(reinterpret_cast<const char*>(dm.dmDeviceName), "Draft");
    EXPECT_EQ(dm.dmSize, sizeof(DEVMODEA));
    EXPECT_EQ(dm.dmPrintQuality, 100);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_LETTER);

    // The input record is merged into the printer's own settings field by field, and dmFields says
    // which fields count. Only the media type is marked, so the 1200 is ignored and the result
    // still reads 100.
    DEVMODEA changes{};
    changes.dmSize = sizeof changes;
    changes.dmFields = DM_MEDIATYPE;
    changes.dmMediaType = DMMEDIA_GLOSSY;
    changes.dmPrintQuality = 1200;  // not marked in dmFields: stays as it was
    DEVMODEA out{};
    EXPECT_EQ(DocumentPropertiesA(nullptr, printer, nullptr, &out, &changes,
                                  DM_IN_BUFFER | DM_OUT_BUFFER),
              1);
    EXPECT_EQ(out.dmMediaType, DMMEDIA_GLOSSY);
    EXPECT_EQ(out.dmPrintQuality, 100);
    EXPECT_LT(DocumentPropertiesA(nullptr, printer, nullptr, &out, nullptr, DM_IN_PROMPT), 0);
}

// Expected sizes cover the printable area only. A4 at 200 dpi is 210 x 297 mm, or 1654 x 2339
// dots; a quarter inch is 50 dots, so 100 come off each dimension, leaving 1554 x 2239. Back in
// millimetres, 1554 / 200 * 25.4 is 197.4, rounded to 197.
struct GeometryCase {
    const char* name;
    SHORT paper;
    SHORT orientation;
    SHORT quality;
    int horz_res, vert_res, horz_mm, vert_mm, dpi;
};

class SpoolerPageGeometry : public SpoolerPrinting,
                            public testing::WithParamInterface<GeometryCase> {};

TEST_P(SpoolerPageGeometry, CapsOfThePrintableArea) {
    const auto& c = GetParam();
    DEVMODEA dm = settings();
    dm.dmPaperSize = c.paper;
    dm.dmOrientation = c.orientation;
    dm.dmPrintQuality = c.quality;
    HDC dc = CreateDCA("WINSPOOL", "Draft", nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horz_res);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.vert_res);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.horz_mm);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), c.vert_mm);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpi);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_TRUE(DeleteDC(dc));
}

// Letter at 100 dpi is 850 x 1100 dots, a quarter inch of it on every side unprintable.
INSTANTIATE_TEST_SUITE_P(
    Papers, SpoolerPageGeometry,
    testing::Values(GeometryCase{"Letter", DMPAPER_LETTER, DMORIENT_PORTRAIT, DMRES_HIGH, 800,
                                 1050, 203, 267, 100},
                    GeometryCase{"LetterLandscape", DMPAPER_LETTER, 2, DMRES_HIGH, 1050, 800, 267,
                                 203, 100},
                    GeometryCase{"A4At200Dpi", DMPAPER_A4, DMORIENT_PORTRAIT, 200, 1554, 2239,
                                 197, 284, 200}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The first page is left blank and the second gets a black line of 400 dots, so the two pictures
// must differ while sharing one size. Reading the same dot before and after drawing shows that the
// second page started white.
TEST_F(SpoolerPrinting, PagesReachThePrinterAsPicturesOfOneJob) {
    DEVMODEA dm = settings();
    HDC dc = CreateDCA(nullptr, "Draft", nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    DOCINFOA info{sizeof(DOCINFOA), "Colour Calibration", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));  // a fresh page is white
    for (int x = 0; x < 400; ++x) SetPixel(dc, x, 10, RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 0));
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_TRUE(machine_.office->jobs.empty());  // nothing goes before the document ends
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    ASSERT_EQ(machine_.office->jobs.size(), 1u);
    const auto& job = machine_.office->jobs[0];
    EXPECT_EQ(job.document_name, "Colour Calibration");
    EXPECT_EQ(job.datatype, "PAGES");
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(png_size(job.pages[0]), std::make_pair(800, 1050));
    EXPECT_EQ(png_size(job.pages[1]), std::make_pair(800, 1050));
    EXPECT_NE(job.pages[0], job.pages[1]);  // the line is on the second page only
}

// The queue lists the job as soon as the document starts, but the printer has nothing yet.
// Deleting the context without EndDoc must drop the queued job, and the unfinished page must not
// reach the endpoint.
TEST_F(SpoolerPrinting, DocumentNotEndedPrintsNothing) {
    HDC dc = CreateDCA(nullptr, "Draft", nullptr, nullptr);
    DOCINFOA info{sizeof(DOCINFOA), "Doc", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(machine::current().part<machine::PrintQueues>().jobs("Draft").size(), 1u);
    DeleteDC(dc);
    EXPECT_TRUE(machine::current().part<machine::PrintQueues>().jobs("Draft").empty());
    EXPECT_TRUE(machine_.office->jobs.empty());
}

TEST_F(SpoolerPrinting, RefusalsAndFaults) {
    EXPECT_EQ(CreateDCA(nullptr, "Nowhere", nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    HDC dc = CreateDCA(nullptr, "Draft", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document yet
    DOCINFOA to_file{sizeof(DOCINFOA), "Doc", "out.prn", nullptr, 0};
    EXPECT_EQ(StartDocA(dc, &to_file), SP_ERROR);
    // Set only after the output file case, so that the earlier refusal comes from the file name in
    // the record and not from this fault.
    machine::current().part<machine::Faults>().fail({"StartDocA", "Draft", ERROR_PRINTQ_FULL});
    DOCINFOA info{sizeof(DOCINFOA), "Doc", nullptr, nullptr, 0};
    EXPECT_EQ(StartDocA(dc, &info), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_PRINTQ_FULL);
    DeleteDC(dc);
}

}  // namespace

namespace {

// GHND asks for a movable, zero-filled block, which is why the last byte reads 0. GlobalUnlock
// returns FALSE once the lock count reaches zero, so FALSE is the good result here. GlobalFree
// returns null on success and the handle itself on failure, as the second call on the freed block
// shows.
TEST(GlobalMemory, MovableBlocksAreReachedThroughTheirLock) {
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[15], 0);
    bytes[0] = 7;
    EXPECT_FALSE(GlobalUnlock(block));  // no lock left
    EXPECT_EQ(static_cast<BYTE*>(GlobalLock(block))[0], 7);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block);
}

// With no printer marked, Office wins because TwoPrinters adds it before Lab; a marked one wins
// even when added last. The local variable does not hide the machine namespace, since a name
// before :: is looked up only among namespaces, types and templates.
TEST(DefaultPrinter, MarkedOneElseTheFirst) {
    testing_printer::TwoPrinters machine;
    auto& printers = machine::current().part<machine::Printers>();
    EXPECT_EQ(printers.default_printer()->name, "Office");
    machine::PrinterDescription marked;
    marked.name = "Marked";
    marked.port = "USB001";
    marked.driver = "D";
    marked.is_default = true;
    printers.add_printer(marked);
    EXPECT_EQ(printers.default_printer()->name, "Marked");
}

}  // namespace

namespace {

// The base fixture is constructed first, so the user reference is taken from the machine it
// installed. PrintDlgA hands over a context and two memory blocks, which belong to the caller; the
// destructor releases whatever the last call left in the record.
class SpoolerPrintDialog : public SpoolerPrinting {
protected:
    machine::User& user = machine::current().part<machine::User>();
    PRINTDLGA dialog{};

    SpoolerPrintDialog() {
        dialog.lStructSize = sizeof dialog;
        dialog.Flags = PD_RETURNDC | PD_ALLPAGES | PD_NOPAGENUMS | PD_NOSELECTION |
                       PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE;
    }
    ~SpoolerPrintDialog() override {
        if (dialog.hDC != nullptr) DeleteDC(dialog.hDC);
        GlobalFree(dialog.hDevMode);
        GlobalFree(dialog.hDevNames);
    }

    // The block starts with a DEVNAMES header whose fields are offsets from the block's start to
    // zero-terminated texts. The member pointer picks the offset, and the text is copied into a
    // string before the unlock, because the pointer is good only while the block is locked.
    std::string named(WORD DEVNAMES::*field) {
        const auto* block = static_cast<const char*>(GlobalLock(dialog.hDevNames));
        DEVNAMES names;
        std::memcpy(&names, block, sizeof names);
        std::string text = block + names.*field;
        GlobalUnlock(dialog.hDevNames);
        return text;
    }
};

// The script names the printer in lower case and still has to reach Draft. No steps left means the
// dialog used up the whole script.
TEST_F(SpoolerPrintDialog, ChosenPrinterComesWithItsSettingsNamesAndContext) {
    ASSERT_TRUE(user.add_script("choose draft"));
    ASSERT_TRUE(PrintDlgA(&dialog));
    EXPECT_EQ(user.steps_left(), 0u);
    ASSERT_NE(dialog.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(dialog.hDC, HORZRES), 800);
    EXPECT_EQ(dialog.nCopies, 1);
    const auto* settings = static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode));
    EXPECT_STREQ(reinterpret_cast<const char*>(settings->dmDeviceName), "Draft");
    EXPECT_EQ(settings->dmCopies, 1);
    GlobalUnlock(dialog.hDevMode);
    EXPECT_EQ(named(&DEVNAMES::wDeviceOffset), "Draft");
    EXPECT_EQ(named(&DEVNAMES::wOutputOffset), "USB001");

    // The context prints on the chosen printer.
    DOCINFOA info{sizeof(DOCINFOA), "Window", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dialog.hDC, &info), 0);
    ASSERT_GT(StartPage(dialog.hDC), 0);
    ASSERT_GT(EndPage(dialog.hDC), 0);
    ASSERT_GT(EndDoc(dialog.hDC), 0);
    ASSERT_EQ(machine_.office->jobs.size(), 1u);
    EXPECT_EQ(machine_.office->jobs[0].pages.size(), 1u);
}

TEST_F(SpoolerPrintDialog, EnterTakesThePrinterOfferedAndDefaultAsksNoOne) {
    ASSERT_TRUE(user.add_script("enter"));
    ASSERT_TRUE(PrintDlgA(&dialog));
    EXPECT_EQ(named(&DEVNAMES::wDeviceOffset), "Office");  // the machine's default printer

    // Offered again with its names, the same printer stays chosen.
    ASSERT_TRUE(user.add_script("answer ok"));
    // The next call writes a new context into the record, so the old one must be deleted first or
    // its handle is lost. The two memory blocks stay, because they carry the earlier choice into
    // the dialog.
    DeleteDC(dialog.hDC);
    ASSERT_TRUE(PrintDlgA(&dialog));
    EXPECT_EQ(named(&DEVNAMES::wDeviceOffset), "Office");

    // Both memory handles start out null, as PD_RETURNDEFAULT requires. No context is asked for,
    // so hDC stays null. The fixture frees only its own record, so these blocks are freed here.
    PRINTDLGA quiet{};
    quiet.lStructSize = sizeof quiet;
    quiet.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlgA(&quiet));
    EXPECT_EQ(quiet.hDC, nullptr);
    EXPECT_NE(quiet.hDevNames, nullptr);
    GlobalFree(quiet.hDevMode);
    GlobalFree(quiet.hDevNames);
}

// An error of 0 means the person dismissed the dialog; another value means the dialog itself
// failed. PrintDlgA returns FALSE for both, so only CommDlgExtendedError tells them apart.
struct DialogEnd {
    const char* script;
    DWORD error;
};

class SpoolerPrintDialogEnds : public SpoolerPrintDialog,
                               public testing::WithParamInterface<DialogEnd> {};

TEST_P(SpoolerPrintDialogEnds, NoPrinterAndTheReason) {
    // A handler that does nothing keeps a report about the script from deciding the outcome; the
    // return value and error code are what count.
    user.set_failure_handler([](const std::string&) {});
    ASSERT_TRUE(user.add_script(GetParam().script));
    EXPECT_FALSE(PrintDlgA(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), GetParam().error);
    EXPECT_EQ(dialog.hDC, nullptr);
    EXPECT_TRUE(machine_.office->jobs.empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, SpoolerPrintDialogEnds,
                         testing::Values(DialogEnd{"escape", 0}, DialogEnd{"close", 0},
                                         DialogEnd{"answer cancel", 0},
                                         DialogEnd{"choose Nowhere", PDERR_PRINTERNOTFOUND},
                                         DialogEnd{"", CDERR_DIALOGFAILURE}));

TEST_F(SpoolerPrintDialog, WrongRecordSize) {
    dialog.lStructSize = 66;  // a 32-bit caller's record
    EXPECT_FALSE(PrintDlgA(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

}  // namespace
