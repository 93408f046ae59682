// Result pages from print data: where the data are looked up, how each type reaches the printer,
// and where a metafile lands on the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "devaccess/device_machine.h"
#include "platform/png_reader.h"
#include "plugin/fake_host.h"
#include "tools/print_data.h"
#include "win/devmode.h"
#include "win/module.h"

namespace {

using devtest::DeviceMachine;

std::string ProgramFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path().string(); }

class PrintData : public ::testing::Test {
protected:
    void SetUp() override {
        printer = machine.AddPrinter("P", "USB001");
        host.printer = "P";
        host.set("CLEAN", "EMFPrintQuality", "75");  // small pages keep the tests quick
        own = LoadLibraryExA(ModulePath("own").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(own, nullptr);
    }
    void TearDown() override { FreeLibrary(own); }
    static std::string ModulePath(const char* which) {
        return ProgramFolder() + "/tools_print_data_" + which + ".rsc";
    }
    // What the printer took: a raw job's text, or "document of N pages".
    std::vector<std::string> Printed() const {
        std::vector<std::string> out;
        for (const auto& job : printer->jobs) {
            out.push_back(job.datatype == "RAW"
                              ? job.document_name + ": " + std::string(job.data.begin(), job.data.end())
                              : "document of " + std::to_string(job.pages.size()) + " page(s)");
        }
        return out;
    }

    DeviceMachine machine;
    std::shared_ptr<devtest::RecordingPrinter> printer;
    FakeHost host;
    HMODULE own = nullptr;
};

struct LookupCase {
    const char* path;  // null: none; "configured": the configured module; else as given
    int id;
    bool vry;
    bool printed;
    std::string what;
};

TEST_F(PrintData, LookupInTheConfiguredModuleOrTheOwnOne) {
    const LookupCase cases[] = {
        {nullptr, 7, false, true, "Test Page: own PCL page\f"},
        {nullptr, 7, true, true, "Test Page: own VRY page"},
        {nullptr, 8, false, true, "document of 1 page(s)"},
        {nullptr, 8, true, true, "document of 1 page(s)"},
        {nullptr, 10, false, false, ""},
        {"", 7, false, true, "Test Page: own PCL page\f"},
        {"/nonexistent/module.dll", 7, false, true, "Test Page: own PCL page\f"},
        {"configured", 7, false, true, "Test Page: configured PCL page\f"},
        // PCL data is not taken for a VRY printer, and there is no metafile under that id.
        {"configured", 7, true, false, ""},
        {"configured", 9, false, true, "document of 1 page(s)"},
        // Nothing falls back to the own module once the configured one opened.
        {"configured", 8, false, false, ""},
    };
    for (const LookupCase& c : cases) {
        printer->jobs.clear();
        const std::string path =
            c.path != nullptr && std::string(c.path) == "configured" ? ModulePath("configured") : c.path ? c.path : "";
        EXPECT_EQ(PrintDataResourceFrom(&host, "CLEAN", own, c.path != nullptr ? path.c_str() : nullptr, c.id, c.vry),
                  c.printed)
            << (c.path ? c.path : "(none)") << " id " << c.id << " vry " << c.vry;
        EXPECT_EQ(Printed(), c.printed ? std::vector<std::string>{c.what} : std::vector<std::string>{})
            << (c.path ? c.path : "(none)") << " id " << c.id;
    }
}

// A printed page's width in dots, from its PNG header.
std::uint32_t PageWidth(const machine::Bytes& png) {
    if (png.size() < 24) return 0;
    return std::uint32_t{png[16]} << 24 | std::uint32_t{png[17]} << 16 | std::uint32_t{png[18]} << 8 | png[19];
}

TEST_F(PrintData, TheMetafilePageIsPrintedAtTheServicesPrintQuality) {
    std::vector<std::uint32_t> widths;
    for (const char* quality : {"75", "150"}) {
        host.set("CLEAN", "EMFPrintQuality", quality);
        printer->jobs.clear();
        ASSERT_TRUE(PrintDataResourceFrom(&host, "CLEAN", own, nullptr, 8, false)) << quality;
        ASSERT_EQ(printer->jobs.size(), 1u);
        ASSERT_EQ(printer->jobs[0].pages.size(), 1u);
        widths.push_back(PageWidth(printer->jobs[0].pages[0]));
    }
    // The quality is the page's resolution in dots per inch: twice the dots across.
    ASSERT_GT(widths[0], 0u);
    EXPECT_NEAR(static_cast<double>(widths[1]), 2.0 * widths[0], 4.0);  // margins round apart
}

// The metafile page goes with the printer's settings but for the service's print quality and
// the media type 2; the job keeps the settings it was started with while the queue holds it.
TEST_F(PrintData, TheMetafilePageGoesWithTheServicesQualityAndMediaType) {
    machine::PrinterDescription coarse;  // the quality levels print at its own few dots per inch
    coarse.name = "Q";
    coarse.port = "USB002";
    coarse.driver = "Inkjet 5000 Series";
    coarse.dpi = 50;
    DeviceMachine::Printers().add_printer(coarse, std::make_shared<devtest::RecordingPrinter>());
    DeviceMachine::Queues().hold("Q", true);
    const struct {
        const char* configured;  // EMFPrintQuality; null: none
        SHORT quality;
    } cases[] = {{"75", 75}, {"-1", -1}, {nullptr, -4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        FakeHost service;
        service.printer = "Q";
        if (c.configured != nullptr) service.set("CLEAN", "EMFPrintQuality", c.configured);
        DeviceMachine::Queues().cancel_all("Q");
        ASSERT_TRUE(PrintDataResourceFrom(&service, "CLEAN", own, nullptr, 8, false));
        const auto jobs = DeviceMachine::Queues().jobs("Q");
        ASSERT_EQ(jobs.size(), 1u);
        ASSERT_GE(jobs[0].devmode.size(), sizeof(DEVMODEA));
        DEVMODEA settings{};
        std::memcpy(&settings, jobs[0].devmode.data(), sizeof settings);
        EXPECT_EQ(settings.dmPrintQuality, c.quality);
        EXPECT_EQ(settings.dmMediaType, 2);
    }
}

// Where the run of `colour` through (x, y) begins and ends along its row (`across`) or its
// column: [first, last], or -1s when (x, y) has another colour.
std::pair<int, int> RunAround(const png_test::Picture& page, int x, int y, bool across, COLORREF colour) {
    const auto at = [&](int i) { return across ? page.at(i, y) : page.at(x, i); };
    const int size = across ? page.width : page.height;
    int first = across ? x : y;
    int last = first;
    if (at(first) != colour) return {-1, -1};
    while (first > 0 && at(first - 1) == colour) --first;
    while (last + 1 < size && at(last + 1) == colour) ++last;
    return {first, last};
}

// The cleaning result page keeps its physical size at the top left of the printable area: its
// black bar, 36 to 184 mm from the left and 22 to 34 mm from the top of the picture, lands there
// on the page whatever the resolution.
TEST_F(PrintData, TheMetafilePageKeepsItsPhysicalSizeAtTheTopLeft) {
    for (int dpi : {75, 100}) {
        SCOPED_TRACE(dpi);
        host.set("CLEAN", "EMFPrintQuality", std::to_string(dpi));
        printer->jobs.clear();
        ASSERT_TRUE(PrintDataResourceFrom(&host, "CLEAN", own, nullptr, 8, false));
        ASSERT_EQ(printer->jobs.size(), 1u);
        ASSERT_EQ(printer->jobs[0].pages.size(), 1u);
        const png_test::Picture page = png_test::read_png(printer->jobs[0].pages[0]);
        ASSERT_GT(page.width, 0);
        const auto dots = [dpi](double mm) { return static_cast<int>(mm * dpi / 25.4 + 0.5); };
        const auto [left, right] = RunAround(page, dots(110.5), dots(28), true, RGB(0, 0, 0));
        const auto [top, bottom] = RunAround(page, dots(110.5), dots(28), false, RGB(0, 0, 0));
        EXPECT_NEAR(left, dots(36), 2);
        EXPECT_NEAR(right, dots(184), 2);
        EXPECT_NEAR(top, dots(22), 2);
        EXPECT_NEAR(bottom, dots(34), 2);
    }
}

TEST_F(PrintData, APrinterThatDoesNotOpenPrintsNothing) {
    DeviceMachine::Faults().fail({"OpenPrinterA", "P", 1801, 0, 0});
    EXPECT_FALSE(PrintDataResourceFrom(&host, "CLEAN", own, nullptr, 7, false));
    EXPECT_FALSE(PrintDataResourceFrom(&host, "CLEAN", own, nullptr, 8, false));
    EXPECT_TRUE(printer->jobs.empty());
}

TEST_F(PrintData, APageThatDoesNotStartIsNotReportedAsPrinted) {
    DeviceMachine::Faults().fail({"StartPage", "P", 5, 0, 0});
    EXPECT_FALSE(PrintDataResourceFrom(&host, "CLEAN", own, nullptr, 8, false));
    ASSERT_EQ(printer->jobs.size(), 1u);  // the document was ended without a page
    EXPECT_TRUE(printer->jobs[0].pages.empty());
}

TEST_F(PrintData, BytesThatAreNoMetafileAreNotPlayed) {
    const BYTE junk[200] = {1, 2, 3};
    EXPECT_FALSE(PlayEmfOnPrinter(&host, "CLEAN", junk, sizeof junk, "Junk"));
    ASSERT_EQ(printer->jobs.size(), 1u);  // the document was begun and ended with its empty page
    EXPECT_EQ(printer->jobs[0].document_name, "Junk");
}

TEST(EmfTarget, ThePictureKeepsItsPhysicalSize) {
    struct Case {
        RECTL frame;
        int horzRes, vertRes, horzSize, vertSize;
        RECT expected;
    } cases[] = {
        // A frame exactly as wide as the printable area fills it.
        {{0, 0, 20320, 26670}, 4800, 6300, 203, 266, {0, 0, 4805, 6317}},
        {{0, 0, 20300, 26600}, 4800, 6300, 203, 266, {0, 0, 4800, 6300}},
        // Half as wide: half the dots, to the nearest dot.
        {{0, 0, 10150, 13300}, 4801, 6301, 203, 266, {0, 0, 2401, 3151}},
        {{100, 200, 1100, 1200}, 600, 600, 25, 25, {0, 0, 240, 240}},
        // Far-off frames do not overflow.
        {{-2000000000, 0, 2000000000, 100}, 1, 100, 2, 1, {0, 0, 20000000, 100}},
    };
    for (const Case& c : cases) {
        const RECT r = EmfTargetRect(c.frame, c.horzRes, c.vertRes, c.horzSize, c.vertSize);
        EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
                  std::vector<LONG>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
    }
}

}  // namespace
