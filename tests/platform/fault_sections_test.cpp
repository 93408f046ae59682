// The machine.ini's [fault ...] sections arm the machine's fault switches: a call that fails
// (spooler and device calls, libraries and their entries, components), short writes and broken
// device ids, each for its target and only for the uses its skip and times say.
#include <gtest/gtest.h>

#include "machine/faults.h"
#include "platform/test_machine.h"
#include "win/error.h"
#include "win/kernel32/module.h"
#include "win/ole32/com.h"

namespace {

// Asks the current machine afresh at each call instead of keeping a reference, so a test always
// reaches the switches of the machine it has just set up.
machine::Faults& faults() { return machine::current().part<machine::Faults>(); }

TEST(FaultSections, ACallFailsForItsTargetInItsWindow) {
    // With skip = 1 and times = 2 the first matching use passes, the second and third fail and the
    // fourth passes again. The "Lab" use comes first and must not count, or the sequence below
    // would begin with a failure.
    pt_test::TestMachine m("[fault OpenPrinterA]\ntarget = Office\nerror = 0x5\nskip = 1\ntimes = 2\n");
    EXPECT_FALSE(faults().strike("OpenPrinterA", {"Lab"}));
    const bool struck[] = {false, true, true, false};
    for (bool expected : struck) {
        // Any of the names given may match the target, and case does not matter: "office" meets
        // "Office".
        EXPECT_EQ(faults().strike("OpenPrinterA", {"USB001", "office"}),
                  expected ? std::optional<std::uint32_t>(5) : std::nullopt);
    }
}

TEST(FaultSections, ShortWritesAndBrokenDeviceIdsStrikeTheirUses) {
    // The two device id sections take turns: the first is spent after one answer, and the second,
    // which has no times, answers from then on.
    pt_test::TestMachine m(
        "[fault short writes]\ntarget = Office\nbytes = 3\nskip = 1\ntimes = 1\n"
        "[fault device id]\nanswer = no nul\ntimes = 1\n"
        "[fault device id]\nanswer = MFG:Garbled;;CMD\n");
    EXPECT_FALSE(faults().write_limit({"Office"}));
    EXPECT_EQ(faults().write_limit({"Office"}), 3u);
    EXPECT_FALSE(faults().write_limit({"Office"}));
    EXPECT_EQ(faults().device_id_answer({"Lab"})->kind, machine::DeviceIdAnswer::Kind::NoNul);
    const auto garbled = faults().device_id_answer({"Lab"});
    EXPECT_EQ(garbled->kind, machine::DeviceIdAnswer::Kind::Text);
    EXPECT_EQ(garbled->text, "MFG:Garbled;;CMD");
}

TEST(FaultSections, LibrariesEntriesAndComponentsCanBeMissing) {
    // Only the XcvDataW section has a times, so the same lookup fails once and then finds the
    // entry.
    pt_test::TestMachine m(
        "[fault LoadLibraryA]\ntarget = kvolink12.dll\nerror = 126\n"
        "[fault GetProcAddress]\ntarget = XcvDataW\nerror = 127\ntimes = 1\n"
        "[fault CoCreateInstance]\nerror = 0x80004005\n");
    EXPECT_EQ(LoadLibraryA("kvolink12.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    HMODULE spooler = LoadLibraryA("WINSPOOL.DRV");
    ASSERT_NE(spooler, nullptr);
    EXPECT_EQ(GetProcAddress(spooler, "XcvDataW"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_NE(GetProcAddress(spooler, "XcvDataW"), nullptr);
    FreeLibrary(spooler);
    const GUID clsid{};
    // Starts as a non-null pointer, so the null found afterwards shows that the failing call
    // cleared it.
    void* object = &m;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, 1, clsid, &object), static_cast<HRESULT>(0x80004005));
    EXPECT_EQ(object, nullptr);
}

}  // namespace
