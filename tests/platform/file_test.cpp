// Files and devices through CreateFileA, ReadFile and WriteFile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/test_machine.h"
#include "win/error.h"
#include "win/file.h"

namespace {

std::string read_all(HANDLE h) {
    std::string text;
    char buffer[4];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
}

TEST(Files, WriteThenReadWithCounts) {
    pt_test::TestMachine m;
    HANDLE h = CreateFileA(R"(C:\Out\page.html)", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // The folder does not exist: Windows does not make it.
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    std::filesystem::create_directories(m.path("drive_c/Out"));
    h = CreateFileA(R"(C:\Out\page.html)", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(h, "hello, page", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    DWORD got = 7;
    char c;
    EXPECT_FALSE(ReadFile(h, &c, 1, &got, nullptr));  // opened for writing only
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(m.read("drive_c/Out/page.html"), "hello, page");

    h = CreateFileA("c:/out/PAGE.HTML", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                    nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(read_all(h), "hello, page");
    EXPECT_TRUE(ReadFile(h, &c, 1, &got, nullptr));  // at the end: success with no bytes
    EXPECT_EQ(got, 0u);
    CloseHandle(h);
}

struct DispositionCase {
    bool exists;
    DWORD disposition;
    bool opens;
    DWORD error;          // the last error after the call
    const char* content;  // the file afterwards ("" also when it does not exist)
};

void PrintTo(const DispositionCase& c, std::ostream* out) {
    *out << (c.exists ? "existing" : "missing") << " file, disposition " << c.disposition;
}

class Dispositions : public testing::TestWithParam<DispositionCase> {};

TEST_P(Dispositions, AsWindowsHasThem) {
    const auto& c = GetParam();
    pt_test::TestMachine m;
    std::filesystem::create_directories(m.path("drive_c"));
    if (c.exists) m.write("drive_c/f.txt", "old");
    SetLastError(12345);
    HANDLE h = CreateFileA(R"(C:\f.txt)", GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                           0, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    EXPECT_EQ(m.read("drive_c/f.txt"), c.content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Dispositions,
    testing::Values(DispositionCase{false, CREATE_NEW, true, ERROR_SUCCESS, ""},
                    DispositionCase{true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
                    DispositionCase{false, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
                    DispositionCase{true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
                    DispositionCase{false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, ""},
                    DispositionCase{true, OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
                    DispositionCase{false, OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
                    DispositionCase{true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
                    DispositionCase{false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, ""},
                    DispositionCase{true, TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
                    DispositionCase{true, 0, false, ERROR_INVALID_PARAMETER, "old"}));

TEST(Files, ReadOnlyFileOpensForReadingOnly) {
    pt_test::TestMachine m;
    m.write("drive_c/ro.ini", "[a]\n");
    ::chmod(m.path("drive_c/ro.ini").c_str(), 0444);
    EXPECT_EQ(CreateFileA(R"(C:\ro.ini)", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE h = CreateFileA(R"(C:\ro.ini)", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST(Files, LinkInPlaceOfANewFileIsNotFollowed) {
    pt_test::TestMachine m;
    m.write("target.txt", "keep");
    std::filesystem::create_directories(m.path("drive_c"));
    std::filesystem::create_symlink(m.path("target.txt"), m.path("drive_c/page.html"));
    for (DWORD disposition : {CREATE_ALWAYS, CREATE_NEW, OPEN_ALWAYS, TRUNCATE_EXISTING}) {
        EXPECT_EQ(CreateFileA(R"(C:\page.html)", GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr),
                  INVALID_HANDLE_VALUE)
            << disposition;
    }
    EXPECT_EQ(m.read("target.txt"), "keep");
}

TEST(Files, BadHandlesAndArguments) {
    DWORD got = 9;
    char c;
    EXPECT_FALSE(ReadFile(nullptr, &c, 1, &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(WriteFile(INVALID_HANDLE_VALUE, "x", 1, &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileA(R"(\\.\NOSUCHDEVICE)", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A device that counts the bytes written to it.
struct CountingDevice : win::FileObject {
    std::atomic<DWORD>* total;
    explicit CountingDevice(std::atomic<DWORD>* t) : total(t) {}
    bool write(const void*, DWORD size, DWORD& done) override {
        *total += size;
        done = size;
        return true;
    }
};

TEST(Devices, OpenerAnswersItsNamesAndOthersStayFiles) {
    static std::atomic<DWORD> total{0};
    static std::atomic<DWORD> seen_share{0};
    static const bool registered = [] {
        win::register_device_opener([](const win::OpenRequest& r) -> std::optional<HANDLE> {
            if (r.name == "TESTPORT1:") {
                seen_share = r.share;
                return win::register_handle(std::make_shared<CountingDevice>(&total));
            }
            if (r.name == R"(\\?\test#refused)") {
                SetLastError(ERROR_SHARING_VIOLATION);
                return INVALID_HANDLE_VALUE;
            }
            return std::nullopt;
        });
        return true;
    }();
    ASSERT_TRUE(registered);
    pt_test::TestMachine m;

    HANDLE port = CreateFileA("TESTPORT1:", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    EXPECT_EQ(seen_share, FILE_SHARE_READ);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(port, "\x1b%-12345X", 9, &written, nullptr));
    EXPECT_EQ(written, 9u);
    EXPECT_EQ(total, 9u);
    DWORD got = 5;
    char c;
    EXPECT_FALSE(ReadFile(port, &c, 1, &got, nullptr));  // the device does not read
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
    CloseHandle(port);

    EXPECT_EQ(CreateFileA(R"(\\?\test#refused)", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);

    m.write("drive_c/notaport.txt", "file");
    HANDLE file = CreateFileA(R"(C:\notaport.txt)", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(read_all(file), "file");
    CloseHandle(file);
}

}  // namespace
