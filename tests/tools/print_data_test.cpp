// Result pages from print data: where the data are looked up, how each type reaches the printer,
// and where a metafile lands on the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devaccess/device_machine.h"
#include "plugin/fake_host.h"
#include "tools/print_data.h"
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
