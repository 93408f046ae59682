// The read-only registry over machine.ini.
#include <gtest/gtest.h>

#include <string>

#include "machine/registry.h"
#include "platform/test_machine.h"
#include "win/advapi32/registry.h"
#include "win/error.h"

namespace {

// Gives a machine a small registry as ini text and reads it back through the Reg calls. The
// fixture builds the machine from this text, and the tests open keys by root, path, access and
// view, then query values by name. Most keys come from the text; the last test changes the
// machine's registry part in code and expects the same calls to see the change.
constexpr const char* kMachine =
    "[system]\n"
    "wow64 = yes\n"
    "[registry HKLM\\SOFTWARE\\Torvane\\Pictavo]\n"
    "InstallFolder = C:\\Suite\\\n"
    "[registry 64 HKLM\\Software\\Torvane\\Models]\n"
    "Torvane X100 Series = C:\\Models\\X100\n"
    "[registry HKEY_CURRENT_USER\\Software\\Workbay]\n"
    "@ = the default\n"
    "Quoted = \"dword:7\"\n"
    "[registry HKLM\\SYSTEM\\DeviceClasses\\{28D78FAD}\\##?#USB#VID_1#SN1\\#\\Device Parameters]\n"
    "Base Name = USB\n"
    "Port Number = dword:0x2\n";

class Registry : public testing::Test {
protected:
    // googletest makes a new fixture object for each test, so the text is loaded afresh and
    // changes made by one test do not reach the next.
    pt_test::TestMachine m_{kMachine};
};

// One open and its expected answer. The desired field carries both the access rights and the flag
// that picks the 32-bit or 64-bit view.
struct OpenCase {
    bool current_user;
    const char* path;
    REGSAM desired;
    LONG result;
};

// The access mask is printed in hex because some cases share root and path and differ only there.
void PrintTo(const OpenCase& c, std::ostream* out) {
    *out << (c.current_user ? "HKCU\\" : "HKLM\\") << c.path << " 0x" << std::hex << c.desired;
}

class RegistryOpen : public Registry, public testing::WithParamInterface<OpenCase> {};

TEST_P(RegistryOpen, KeysAndViews) {
    const auto& c = GetParam();
    // Starts as a non-null marker, so finding nullptr after a failed open proves that the call
    // cleared it.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(c.current_user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, c.path, 0,
                            c.desired, &key),
              c.result);
    if (c.result == static_cast<LONG>(ERROR_SUCCESS)) {
        EXPECT_EQ(RegCloseKey(key), static_cast<LONG>(ERROR_SUCCESS));
    } else {
        EXPECT_EQ(key, nullptr);
    }
}

// Typed as LONG like the answers of the Reg calls, so the comparisons are between equal types.
constexpr LONG kOk = static_cast<LONG>(ERROR_SUCCESS);
constexpr LONG kMissing = static_cast<LONG>(ERROR_FILE_NOT_FOUND);
constexpr LONG kDenied = static_cast<LONG>(ERROR_ACCESS_DENIED);

// Models is in a section marked 64, so it opens with KEY_WOW64_64KEY but is missing with
// KEY_WOW64_32KEY or no view flag. Software\Torvane has no section of its own and exists as the
// parent of others. Pict is just the start of a key's name, which is not enough to match. Asking
// for write access is denied even where the key exists, and an empty path opens the root itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryOpen,
    testing::Values(OpenCase{false, "SOFTWARE\\Torvane\\Pictavo", KEY_READ, kOk},
                    OpenCase{false, "software\\TORVANE\\pictavo", KEY_READ | KEY_WOW64_64KEY, kOk},
                    OpenCase{false, "Software\\Torvane", KEY_READ, kOk},
                    OpenCase{false, "Software\\Torvane\\Models", KEY_READ | KEY_WOW64_64KEY, kOk},
                    OpenCase{false, "Software\\Torvane\\Models", KEY_READ, kMissing},
                    OpenCase{false, "Software\\Torvane\\Models", KEY_READ | KEY_WOW64_32KEY, kMissing},
                    OpenCase{false, "Software\\Torvane\\Pict", KEY_READ, kMissing},
                    OpenCase{false, "Software\\Nobody", KEY_READ, kMissing},
                    OpenCase{false, "SOFTWARE\\Torvane\\Pictavo", KEY_WRITE, kDenied},
                    OpenCase{false, "SOFTWARE\\Torvane\\Pictavo", KEY_ALL_ACCESS, kDenied},
                    OpenCase{true, "Software\\Workbay", KEY_READ, kOk},
                    OpenCase{true, "SOFTWARE\\Torvane\\Pictavo", KEY_READ, kMissing},
                    OpenCase{false, "", KEY_READ, kOk}));

TEST_F(Registry, TextValuesAndTheirSizes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Torvane\\Pictavo", 0, KEY_READ, &key), kOk);
    const std::string expected = "C:\\Suite\\";
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer the call reports type and size. The size counts the closing zero: the 9
    // characters of the folder give 10.
    EXPECT_EQ(RegQueryValueExA(key, "installfolder", nullptr, &type, nullptr, &size), kOk);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, expected.size() + 1);

    // The marker text shows whether a failed read writes anything. Offered 5 bytes for a value of
    // 10, the call reports the 10 it needs and leaves the buffer as it was.
    char buffer[260] = "preset";
    size = 5;
    EXPECT_EQ(RegQueryValueExA(key, "InstallFolder", nullptr, &type, reinterpret_cast<LPBYTE>(buffer),
                               &size),
              static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(size, expected.size() + 1);
    EXPECT_STREQ(buffer, "preset");

    // The size is both input and output, so it must be set to the buffer's capacity again; the
    // failed call left the needed size in it.
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "InstallFolder", nullptr, nullptr,
                               reinterpret_cast<LPBYTE>(buffer), &size),
              kOk);
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(size, expected.size() + 1);

    EXPECT_EQ(RegQueryValueExA(key, "USTInstall", nullptr, &type, reinterpret_cast<LPBYTE>(buffer),
                               &size),
              kMissing);
    // A buffer without a size is refused, since the call could not know how much it may write.
    EXPECT_EQ(RegQueryValueExA(key, "InstallFolder", nullptr, &type,
                               reinterpret_cast<LPBYTE>(buffer), nullptr),
              static_cast<LONG>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegCloseKey(key), kOk);
    // Closing ends the key: a second close and a query through the old handle both answer
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(RegCloseKey(key), static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RegQueryValueExA(key, "InstallFolder", nullptr, &type, nullptr, &size),
              static_cast<LONG>(ERROR_INVALID_HANDLE));
}

TEST_F(Registry, NumbersDefaultValuesAndSubKeys) {
    HKEY classes = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\DeviceClasses", 0, KEY_READ, &classes), kOk);
    HKEY key = nullptr;
    // The path continues from the already opened key, and its lower case still matches the
    // section's capitals. A lone # counts as an ordinary path component.
    ASSERT_EQ(RegOpenKeyExA(classes, "{28d78fad}\\##?#usb#vid_1#sn1\\#\\Device Parameters", 0,
                            KEY_READ, &key),
              kOk);
    DWORD port = 0;
    DWORD type = 0;
    DWORD size = sizeof port;
    EXPECT_EQ(RegQueryValueExA(key, "Port Number", nullptr, &type, reinterpret_cast<LPBYTE>(&port),
                               &size),
              kOk);
    // The text dword:0x2 in the section becomes a four-byte number with the value 2, not a string.
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(port, 2u);
    RegCloseKey(key);
    RegCloseKey(classes);

    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Workbay", 0, KEY_READ, &key), kOk);
    char text[32];
    size = sizeof text;
    // A null name asks for the key's default value, which the section writes as @.
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size),
              kOk);
    EXPECT_STREQ(text, "the default");
    // The last read left 12 here, the 11 characters of the text and the closing zero, so the full
    // capacity is put back first.
    size = sizeof text;
    EXPECT_EQ(RegQueryValueExA(key, "Quoted", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size),
              kOk);
    // The quotes in the section keep the value a text. They are not part of it, and its dword:
    // prefix is not interpreted.
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(text, "dword:7");
    RegCloseKey(key);
}

TEST_F(Registry, TestsChangeItInCode) {
    auto& registry = machine::current().part<machine::Registry>();
    // The key is not in the ini text; setting a value in it is enough to make it open.
    registry.set_value("HKLM\\Software\\Torvane\\Product", "USTInstall",
                       machine::RegistryValue::text("1"));
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Torvane\\Product", 0, KEY_READ, &key), kOk);
    RegCloseKey(key);
    // Removes the key together with what lies below it, and accepts the root's long name where
    // set_value was given the short one. The 64-bit view is checked because Models was under this
    // key there.
    registry.remove_key("HKEY_LOCAL_MACHINE\\Software\\Torvane");
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Torvane", 0, KEY_READ | KEY_WOW64_64KEY,
                            &key),
              kMissing);
}

}  // namespace
