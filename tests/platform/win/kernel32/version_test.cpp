// The Windows version and the user's language.
#include <gtest/gtest.h>

#include "machine/machine.h"
#include "machine/system.h"
#include "win/error.h"
#include "win/kernel32/version.h"

namespace {

// One Windows version with what the two calls should say of it: the packed number from GetVersion
// and the platform id from GetVersionExA.
struct VersionCase {
    machine::WindowsVersion version;
    DWORD get_version;
    DWORD platform;
};

void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << (c.version.nt ? "NT " : "9x ") << c.version.major << "." << c.version.minor;
}

class Version : public testing::TestWithParam<VersionCase> {};

TEST_P(Version, BothCallsTellTheFamily) {
    // A new machine, so nothing set by an earlier test remains.
    machine::install(std::make_unique<machine::Machine>());
    machine::current().part<machine::System>().set_version(GetParam().version);
    // The low byte is the major version, the next the minor, the high word the build: 2600 is
    // 0x0A28, so 5.1 gives 0x0A280105. The 9x family also has the top bit set, which turns build
    // 2222, 0x08AE, into 0x88AE.
    EXPECT_EQ(GetVersion(), GetParam().get_version);
    EXPECT_EQ((GetVersion() & 0x80000000u) != 0, !GetParam().version.nt);
    OSVERSIONINFOA info{};
    // The caller states the record's size before the call; one byte less is refused, as the next
    // test shows.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, GetParam().platform);
    EXPECT_EQ(info.dwMajorVersion, GetParam().version.major);
    EXPECT_EQ(info.dwMinorVersion, GetParam().version.minor);
    EXPECT_EQ(info.dwBuildNumber, GetParam().version.build);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Version,
    testing::Values(VersionCase{{true, 5, 1, 2600}, 0x0A280105, VER_PLATFORM_WIN32_NT},
                    VersionCase{{true, 6, 1, 7601}, 0x1DB10106, VER_PLATFORM_WIN32_NT},
                    VersionCase{{false, 4, 10, 2222}, 0x88AE0A04, VER_PLATFORM_WIN32_WINDOWS}));

TEST(Version, WrongRecordSizeFails) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info - 1;
    EXPECT_FALSE(GetVersionExA(&info));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(Language, FromTheMachine) {
    machine::install(std::make_unique<machine::Machine>());
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
    // Sets the user's language and the interface language apart: 0x0D with sublanguage 1 packs to
    // 0x040D.
    machine::current().part<machine::System>().set_languages(MAKELANGID(0x0D, 1), 0x0407);
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), 0x0D);  // Hebrew: the low byte picks the page
    EXPECT_EQ(GetUserDefaultUILanguage(), 0x0407);
}

}  // namespace
