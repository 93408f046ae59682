// Attributes, deletion, enumeration and the temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/system.h"
#include "platform/test_machine.h"
#include "win/error.h"
#include "win/kernel32/file_system.h"

namespace {

mode_t mode_of(const std::string& path) {
    // The zeroed structure makes the result 0 when stat fails, and the mask drops the file type so
    // that only the permission bits are compared.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(FileAttributes, ReadOnlyIsTheOwnersWriteBit) {
    pt_test::TestMachine m;
    m.write("drive_c/Host/config.ini", "[a]\n");
    ::chmod(m.path("drive_c/Host/config.ini").c_str(), 0664);
    // The file was written as Host/config.ini, so each call with this path also relies on names
    // being matched without regard to case.
    const char* file = R"(C:\host\CONFIG.ini)";
    EXPECT_EQ(GetFileAttributesA(file), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA(R"(C:\Host)"), FILE_ATTRIBUTE_DIRECTORY);

    EXPECT_TRUE(SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY));
    // Setting read-only takes the write bit from owner, group and others alike: 0664 becomes 0444.
    EXPECT_EQ(mode_of(m.path("drive_c/Host/config.ini")), 0444u);
    EXPECT_EQ(GetFileAttributesA(file), FILE_ATTRIBUTE_READONLY);
    // Unix would allow this deletion, since it goes by the folder's permissions; the Windows rule
    // has to be applied by the call itself.
    EXPECT_FALSE(DeleteFileA(file));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // The file's only attribute is read-only, so the value passed is 0, which must be accepted as
    // an ordinary file.
    EXPECT_TRUE(SetFileAttributesA(file, GetFileAttributesA(file) & ~FILE_ATTRIBUTE_READONLY));
    // Only the owner gets the write bit back. The group's bit from 0664 is not remembered, so 0444
    // becomes 0644.
    EXPECT_EQ(mode_of(m.path("drive_c/Host/config.ini")), 0644u);
    EXPECT_TRUE(DeleteFileA(file));
    EXPECT_EQ(GetFileAttributesA(file), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA(file));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(SetFileAttributesA(file, FILE_ATTRIBUTE_READONLY));
    // The folder exists, so the error is ERROR_ACCESS_DENIED and not ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(DeleteFileA(R"(C:\Host)"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// Collects the matches in the order they are reported, with a slash after folders. An empty result
// means that the first call failed, and its error goes to first_error if the caller passed one;
// otherwise that variable is left alone.
std::vector<std::string> find_all(const char* pattern, DWORD* first_error = nullptr) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) {
        if (first_error) *first_error = GetLastError();
        return names;
    }
    do {
        names.push_back(std::string(data.cFileName) +
                        ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "/" : ""));
    } while (FindNextFileA(find, &data));
    // Checked before FindClose, which could set an error of its own. Another code here would mean
    // that the listing broke off early.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    return names;
}

struct FindCase {
    const char* pattern;
    std::vector<std::string> names;
    DWORD error;  // when nothing is found
};

// gtest finds this by the argument's namespace and names a failing case by its pattern.
void PrintTo(const FindCase& c, std::ostream* out) { *out << c.pattern; }

class Find : public testing::TestWithParam<FindCase> {};

TEST_P(Find, ListsMatchesInNameOrder) {
    pt_test::TestMachine m;
    m.write("drive_c/Usage/PrinterA/Data/tvusage/SN1/50.ini", "1");
    m.write("drive_c/Usage/PrinterA/readme.txt", "text");
    m.write("drive_c/Usage/PrinterA/beta/x", "");
    // Stays 0 when something is found, which is what the successful cases expect.
    DWORD error = 0;
    EXPECT_EQ(find_all(GetParam().pattern, &error), GetParam().names);
    EXPECT_EQ(error, GetParam().error);
}

// The order ignores case, so beta comes before Data, and names are reported as stored, not as
// asked for. The pattern *.* also matches names without a dot, such as Data. A folder that exists
// without a match gives ERROR_FILE_NOT_FOUND; a folder that does not exist gives
// ERROR_PATH_NOT_FOUND.
INSTANTIATE_TEST_SUITE_P(
    Cases, Find,
    testing::Values(
        FindCase{R"(C:\Usage\PrinterA\*.*)", {"./", "../", "beta/", "Data/", "readme.txt"}, 0},
        FindCase{"c:/usage/printera/*", {"./", "../", "beta/", "Data/", "readme.txt"}, 0},
        FindCase{R"(C:\Usage\PrinterA\*.TXT)", {"readme.txt"}, 0},
        FindCase{R"(C:\Usage\PrinterA\?ata)", {"Data/"}, 0},
        FindCase{R"(C:\Usage\PrinterA\data\tvusage\sn1\50.INI)", {"50.ini"}, 0},
        FindCase{R"(C:\Usage\PrinterA\*.doc)", {}, ERROR_FILE_NOT_FOUND},
        FindCase{R"(C:\Usage\Missing\*.*)", {}, ERROR_PATH_NOT_FOUND}));

TEST(Find, SizesAndBadHandles) {
    pt_test::TestMachine m;
    m.write("drive_c/f.bin", std::string(1234, 'x'));
    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA(R"(C:\f.bin)", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 1234u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_GT(data.ftLastWriteTime.dwHighDateTime, 0x01D00000u);  // after 2015
    FindClose(find);
    // A closed search handle is refused by both calls, like other handles.
    EXPECT_FALSE(FindNextFileA(find, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(find));
}

class TempPath : public testing::Test {
protected:
    void SetUp() override {
        // Puts the temporary root inside the test's own folder, so the real one is not touched and
        // other runs cannot interfere.
        machine::current().part<machine::System>().set_temp_root(m_.path("tmp"));
        std::filesystem::create_directories(m_.path("tmp"));
        // The folder name carries the effective user id, which gives each user a separate folder
        // under a shared root.
        expected_ = m_.path("tmp") + "/workbay-" + std::to_string(::geteuid()) + "/";
    }
    pt_test::TestMachine m_;
    std::string expected_;
};

TEST_F(TempPath, PrivateFolderWithTrailingSeparator) {
    char buffer[MAX_PATH] = "unchanged";
    // The size needed counts the NUL, the length returned on success does not. For a path of 20
    // characters a room of 20 returns 21 and writes nothing, while a large room returns 20.
    const DWORD needed = static_cast<DWORD>(expected_.size() + 1);
    EXPECT_EQ(GetTempPathA(needed - 1, buffer), needed);
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), needed - 1);
    EXPECT_EQ(buffer, expected_);
    EXPECT_EQ(mode_of(expected_), 0700u);

    // A folder that others may enter is closed to them again.
    ::chmod(expected_.c_str(), 0755);
    // The folder exists already this time, so its mode is corrected on a later call too and not
    // just when it is made.
    EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), needed - 1);
    EXPECT_EQ(mode_of(expected_), 0700u);
}

TEST_F(TempPath, ALinkInItsPlaceIsRefused) {
    std::filesystem::create_directories(m_.path("elsewhere"));
    // The trailing slash is cut off because the link has to bear the folder's own name.
    std::filesystem::create_directory_symlink(m_.path("elsewhere"),
                                              expected_.substr(0, expected_.size() - 1));
    char buffer[MAX_PATH] = "";
    // Following the link would put private files into a folder chosen by whoever made it, so the
    // call returns 0.
    EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
