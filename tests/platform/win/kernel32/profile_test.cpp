// Profile files: values, lists of sections and keys, truncation, and the text-mode append.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/test_machine.h"
#include "win/error.h"
#include "win/kernel32/profile.h"

namespace {

// Each odd line feeds an expectation below: entries without '=', outer blanks, blanks around '=',
// a quoted value, an empty one and a negative number. The expected counts are worked out from
// these bytes, so a changed name or value here means counting again.
constexpr const char* kProfile =
    "; written by the installer\r\n"
    "[Ports]\r\n"
    "LPTPorts\r\n"
    "  USBPorts  \r\n"
    "[LPTPorts]\r\n"
    "PortName = LPT\r\n"
    "PortType=\"LPT\"\r\n"
    "[usbports]\r\n"
    "PortName=USB\r\n"
    "PortMonitorDLLName = usbmon.dll\r\n"
    "Empty=\r\n"
    "Count = 42\r\n"
    "Negative=-3\r\n";

constexpr const char* kFile = R"(C:\Host\workbay.ini)";

class Profile : public testing::Test {
protected:
    // The machine's drive_c folder is what kFile reaches as C:. Each test gets a fixture of its
    // own, so tests that rewrite, delete or lock the file still start from kProfile.
    void SetUp() override { m_.write("drive_c/Host/workbay.ini", kProfile); }
    pt_test::TestMachine m_;
};

struct ValueCase {
    const char* section;  // null: the list of sections
    const char* key;      // null: the list of keys
    const char* fallback;
    DWORD size;
    std::string stored;  // the bytes the call stores, NULs included
    // Characters stored without the closing NUL: a cut value gives size - 1, a cut list size - 2,
    // as a list ends in two NULs.
    DWORD result;
};

// gtest finds this by its name to describe a failing case. Null names are replaced because
// streaming a null char pointer is undefined.
void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << (c.section ? c.section : "(sections)") << "/" << (c.key ? c.key : "(keys)") << " in "
         << c.size;
}

class ProfileValues : public Profile, public testing::WithParamInterface<ValueCase> {};

TEST_P(ProfileValues, AsWindowsStoresThem) {
    const auto& c = GetParam();
    // Four marks beyond the stated size show a write past the end; with size 0 the whole buffer is
    // marks.
    std::string buffer(c.size + 4, '#');
    const DWORD result =
        GetPrivateProfileStringA(c.section, c.key, c.fallback, buffer.data(), c.size, kFile);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(buffer.substr(0, c.stored.size()), c.stored);
    EXPECT_EQ(buffer.substr(c.size), "####");  // nothing past the room
}

using namespace std::string_literals;

// The section list counts 6 + 9 + 9 = 24, each name with its NUL but without the last NUL. In 10
// bytes there is room for 8 characters and two NULs, so the second name is cut to "LP". The
// fallback loses its trailing blanks, a null one acts as empty, and a key that is present but
// empty wins over the fallback.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileValues,
    testing::Values(
        ValueCase{"LPTPorts", "portname", "x", 260, "LPT\0"s, 3},
        ValueCase{"lptports", "PortType", "x", 260, "LPT\0"s, 3},
        ValueCase{"USBPorts", "Missing", "dflt  ", 260, "dflt\0"s, 4},
        ValueCase{"USBPorts", "Missing", nullptr, 260, "\0"s, 0},
        ValueCase{"NoSection", "PortName", "d", 260, "d\0"s, 1},
        ValueCase{"USBPorts", "Empty", "d", 260, "\0"s, 0},
        ValueCase{"USBPorts", "PortMonitorDLLName", "", 5, "usbm\0"s, 4},
        ValueCase{"USBPorts", "PortName", "", 0, "", 0},
        ValueCase{nullptr, nullptr, nullptr, 260, "Ports\0LPTPorts\0usbports\0\0"s, 24},
        ValueCase{nullptr, nullptr, nullptr, 10, "Ports\0LP\0\0"s, 8},
        ValueCase{nullptr, nullptr, nullptr, 1, "\0"s, 0},
        ValueCase{"USBPORTS", nullptr, nullptr, 260,
                  "PortName\0PortMonitorDLLName\0Empty\0Count\0Negative\0\0"s, 49},
        ValueCase{"NoSection", nullptr, nullptr, 260, "\0\0"s, 0}));

TEST_F(Profile, SectionLinesWhole) {
    char buffer[64];
    // Two trimmed lines of 8 characters and a NUL each make 18; the list's second closing NUL is
    // the 19th byte.
    EXPECT_EQ(GetPrivateProfileSectionA("ports", buffer, sizeof buffer, kFile), 18u);
    EXPECT_EQ(std::string(buffer, 19), "LPTPorts\0USBPorts\0\0"s);
    // Blanks inside a line stay, unlike in a value read by key: 12 bytes hold the first 10
    // characters and two NULs.
    EXPECT_EQ(GetPrivateProfileSectionA("LPTPorts", buffer, 12, kFile), 10u);
    EXPECT_EQ(std::string(buffer, 12), "PortName =\0\0"s);
}

TEST_F(Profile, Integers) {
    EXPECT_EQ(GetPrivateProfileIntA("USBPorts", "Count", 7, kFile), 42u);
    // The call returns an unsigned number, so -3 arrives as its 32-bit wraparound.
    EXPECT_EQ(GetPrivateProfileIntA("USBPorts", "Negative", 7, kFile), static_cast<UINT>(-3));
    // A value without digits is 0; the default is for a key that is not there.
    EXPECT_EQ(GetPrivateProfileIntA("USBPorts", "PortName", 7, kFile), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("USBPorts", "Missing", 7, kFile), 7u);
}

TEST_F(Profile, MissingFileGivesTheDefault) {
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileStringA("a", "b", "none", buffer, sizeof buffer, R"(C:\no.ini)"), 4u);
    EXPECT_STREQ(buffer, "none");
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, R"(C:\no.ini)"),
              0u);
    EXPECT_EQ(buffer[0], '\0');
}

// A host reads its file value by value; each read must see what was written before it, also a
// change that keeps the file's size, an append, and a file replaced by another.
TEST_F(Profile, EveryReadSeesTheFileAsItIsNow) {
    // Read once first, so that anything remembered from this read would show in the ones below.
    EXPECT_EQ(GetPrivateProfileIntA("usbports", "Count", 0, kFile), 42u);
    m_.write("drive_c/Host/workbay.ini", std::string(kProfile).replace(std::string(kProfile).find("42"), 2, "43"));
    EXPECT_EQ(GetPrivateProfileIntA("usbports", "Count", 0, kFile), 43u);
    ASSERT_TRUE(win::append_text_file(kFile, "[Added]\nKey=7\n"));
    EXPECT_EQ(GetPrivateProfileIntA("Added", "Key", 0, kFile), 7u);
    m_.write("drive_c/Host/replacement.ini", "[usbports]\r\nCount=5\r\n");
    // The rename puts a different file under the same path, without writing to the old one.
    ASSERT_EQ(std::rename(m_.path("drive_c/Host/replacement.ini").c_str(),
                          m_.path("drive_c/Host/workbay.ini").c_str()), 0);
    EXPECT_EQ(GetPrivateProfileIntA("usbports", "Count", 0, kFile), 5u);
    std::remove(m_.path("drive_c/Host/workbay.ini").c_str());
    EXPECT_EQ(GetPrivateProfileIntA("usbports", "Count", 9, kFile), 9u);
}

TEST_F(Profile, AppendWritesCarriageReturnLineFeed) {
    EXPECT_TRUE(win::append_text_file(kFile, "\n\n[InkOrderParts]\nBlackPrintPart\n"));
    EXPECT_EQ(m_.read("drive_c/Host/workbay.ini"),
              std::string(kProfile) + "\r\n\r\n[InkOrderParts]\r\nBlackPrintPart\r\n");

    ::chmod(m_.path("drive_c/Host/workbay.ini").c_str(), 0444);
    // With the write permission gone, the append has to fail and say why through the last error.
    EXPECT_FALSE(win::append_text_file(kFile, "more\n"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // A missing file is created, but a missing folder is not, as the last case shows.
    EXPECT_TRUE(win::append_text_file(R"(C:\Host\new.ini)", "[a]\n"));
    EXPECT_EQ(m_.read("drive_c/Host/new.ini"), "[a]\r\n");
    EXPECT_FALSE(win::append_text_file(R"(C:\NoFolder\x.ini)", "x"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
