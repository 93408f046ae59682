// Windows paths mapped onto the machine folder.
#include <gtest/gtest.h>

#include "machine/paths.h"
#include "platform/test_machine.h"

namespace {

// Checks how to_host_path turns Windows paths into host paths. Each case gets its own machine
// folder holding three files of known spelling, and the result must be a path under that folder, a
// host path, or nothing.
struct PathCase {
    const char* path;
    const char* expected;  // relative to the machine folder when it starts with "drive_"; "" = none
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class MachinePaths : public testing::TestWithParam<PathCase> {};

TEST_P(MachinePaths, MapOntoTheFolder) {
    pt_test::TestMachine m;
    m.write("drive_c/Data/File.txt", "x");
    m.write("drive_c/Twin/A.TXT", "upper");
    m.write("drive_c/Twin/a.txt", "lower");
    const std::string expected = GetParam().expected;
    const auto host = machine::to_host_path(GetParam().path);
    if (expected.empty()) {
        EXPECT_FALSE(host) << *host;
    } else {
        ASSERT_TRUE(host);
        EXPECT_EQ(*host, expected.starts_with("drive_") ? m.path(expected) : expected);
    }
}

// An exact spelling wins: A.TXT and a.txt each find their own file, while a.Txt equals neither and
// gives A.TXT. Parts that do not exist keep the spelling asked for, so data becomes Data but
// new/x.txt stays as it is. Going up from the root stays at the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, MachinePaths,
    testing::Values(PathCase{R"(C:\Data\File.txt)", "drive_c/Data/File.txt"},
                    PathCase{"c:/data/FILE.TXT", "drive_c/Data/File.txt"},
                    PathCase{R"(C:\data\new\x.txt)", "drive_c/Data/new/x.txt"},
                    PathCase{R"(C:\Data\)", "drive_c/Data/"},
                    PathCase{R"(C:\..\..\Data\.\File.txt)", "drive_c/Data/File.txt"},
                    PathCase{R"(D:\x)", "drive_d/x"},
                    PathCase{R"(C:\Twin\A.TXT)", "drive_c/Twin/A.TXT"},
                    PathCase{R"(C:\Twin\a.txt)", "drive_c/Twin/a.txt"},
                    PathCase{R"(C:\Twin\a.Txt)", "drive_c/Twin/A.TXT"},
                    PathCase{"/no/such/linux/path", "/no/such/linux/path"},
                    PathCase{"/../etc//hosts", "/etc/hosts"},
                    PathCase{R"(\\.\LPT1)", ""},
                    PathCase{R"(\\?\usb#vid_1)", ""},
                    PathCase{R"(\\server\share\f)", ""},
                    PathCase{"LPT1:", ""},
                    PathCase{"", ""}));

TEST(MachinePaths, DrivePathNeedsAMachineFolder) {
    machine::Machine bare;
    // This machine was given no folder, so C: maps to nothing, while an absolute host path still
    // passes through.
    EXPECT_FALSE(machine::to_host_path(bare, R"(C:\x)"));
    EXPECT_EQ(machine::to_host_path(bare, "/tmp/x"), "/tmp/x");
}

}  // namespace
