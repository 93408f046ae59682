// The resource module's path: only the file name's extension changes.
#include <gtest/gtest.h>

#include "plugin/resource_module.h"

namespace {

// Checks, case by case, that ResourceModulePath turns a final ".dll" in any mix of letter case
// into ".rsc" and gives an empty path for other names.
struct PathCase {
    const char* library;
    const char* module;
};

class ResourceModulePathCases : public testing::TestWithParam<PathCase> {};

TEST_P(ResourceModulePathCases, ReplacesOnlyTheExtension) {
    EXPECT_EQ(ResourceModulePath(GetParam().library), GetParam().module);
}

// A folder such as work.dll keeps its name. The dot is required, so "dll" gives nothing, while
// ".dll" alone becomes ".rsc".
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceModulePathCases,
    testing::Values(PathCase{"C:\\Tools\\Plugin.DLL", "C:\\Tools\\Plugin.rsc"},
                    PathCase{"/opt/work.dll/bin/kavplugin.dll", "/opt/work.dll/bin/kavplugin.rsc"},
                    PathCase{"/opt/bin/kavplugin.Dll", "/opt/bin/kavplugin.rsc"},
                    PathCase{"/opt/bin/kavplugin.so", ""},
                    PathCase{"/opt/x.dll/kavplugin", ""},
                    PathCase{"/opt/bin/.dll", "/opt/bin/.rsc"},
                    PathCase{"dll", ""},
                    PathCase{"", ""}));

}  // namespace
