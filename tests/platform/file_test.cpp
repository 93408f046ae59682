// Files and devices through CreateFileA, ReadFile and WriteFile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "machine/faults.h"
#include "platform/test_machine.h"
#include "win/error.h"
#include "win/file.h"
#include "win/file_system.h"
#include "win/profile.h"

namespace {

// Reads until a read fails or returns no bytes, so a caller cannot tell an error from the end of
// the file. The buffer is small so that ordinary test text needs several reads: "hello, page"
// arrives as 4, 4 and 3 bytes, and a fourth read returning 0 ends the loop.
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
    // Makes only the folder; the same CreateFileA call then succeeds because CREATE_ALWAYS makes
    // the file itself.
    std::filesystem::create_directories(m.path("drive_c/Out"));
    h = CreateFileA(R"(C:\Out\page.html)", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(h, "hello, page", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    // A value that no read here would give, so the zero below proves that even a refused read
    // resets the count.
    DWORD got = 7;
    char c;
    EXPECT_FALSE(ReadFile(h, &c, 1, &got, nullptr));  // opened for writing only
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(m.read("drive_c/Out/page.html"), "hello, page");

    // Names the same file with other slashes, another drive letter case and another file name
    // case, and must still find it.
    h = CreateFileA("c:/out/PAGE.HTML", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                    nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(read_all(h), "hello, page");
    EXPECT_TRUE(ReadFile(h, &c, 1, &got, nullptr));  // at the end: success with no bytes
    EXPECT_EQ(got, 0u);
    CloseHandle(h);
}

// One row of the disposition table: whether the file is there beforehand, how it is opened and
// what must hold afterwards.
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
    // A marker for the last error. Rows that expect ERROR_SUCCESS pass only if a successful open
    // clears the last error, not if it merely leaves it alone.
    SetLastError(12345);
    HANDLE h = CreateFileA(R"(C:\f.txt)", GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                           0, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    // Closed before the content is read back, and only when the open gave a real handle.
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    EXPECT_EQ(m.read("drive_c/f.txt"), c.content);
}

// ERROR_ALREADY_EXISTS goes with a successful open: CREATE_ALWAYS and OPEN_ALWAYS use it to say
// that the file was there before, while a refused CREATE_NEW gives ERROR_FILE_EXISTS.
// TRUNCATE_EXISTING also empties an existing file but reports plain success. A disposition of 0 is
// refused and must leave "old" untouched.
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
    // The same file still opens for reading, so the refusal above comes from the access asked for
    // and not from the path.
    HANDLE h = CreateFileA(R"(C:\ro.ini)", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST(Files, LinkInPlaceOfANewFileIsNotFollowed) {
    pt_test::TestMachine m;
    // The link's target lies outside drive_c, so following the link would change a file beyond the
    // emulated drive.
    m.write("target.txt", "keep");
    std::filesystem::create_directories(m.path("drive_c"));
    std::filesystem::create_symlink(m.path("target.txt"), m.path("drive_c/page.html"));
    // These are the dispositions that can create or empty a file. CREATE_ALWAYS or
    // TRUNCATE_EXISTING would wipe "keep" if either went through the link, and the single check
    // after the loop covers all four attempts.
    for (DWORD disposition : {CREATE_ALWAYS, CREATE_NEW, OPEN_ALWAYS, TRUNCATE_EXISTING}) {
        EXPECT_EQ(CreateFileA(R"(C:\page.html)", GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr),
                  INVALID_HANDLE_VALUE)
            << disposition;
    }
    EXPECT_EQ(m.read("target.txt"), "keep");
}

TEST(Files, BadHandlesAndArguments) {
    // Non-zero at the start, so the failing read must be what sets it to 0.
    DWORD got = 9;
    char c;
    EXPECT_FALSE(ReadFile(nullptr, &c, 1, &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(WriteFile(INVALID_HANDLE_VALUE, "x", 1, &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // A device name that no opener claims is reported like a missing file.
    EXPECT_EQ(CreateFileA(R"(\\.\NOSUCHDEVICE)", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A device that counts the bytes written to it.
struct CountingDevice : win::FileObject {
    // Not owned: the counter must outlive every handle to the device, which is why the test below
    // passes a static one.
    std::atomic<DWORD>* total;
    explicit CountingDevice(std::atomic<DWORD>* t) : total(t) {}
    // Takes everything at once and reports the full size as done. Reading is not overridden, so
    // ReadFile on such a handle gets the base class's answer, which the test below expects to be
    // ERROR_INVALID_FUNCTION.
    bool write(const void*, DWORD size, DWORD& done) override {
        *total += size;
        done = size;
        return true;
    }
};

// What each way of writing a file stores under one fault switch, and whether it says it succeeded.
TEST(Files, FaultSwitchesReachEveryWriteOfAFile) {
    struct Case {
        const char* what;
        std::function<void(machine::Faults&, const std::string& file, const std::string& folder)> arm;
        std::size_t stored;  // of the ten bytes written
        bool succeeds;        // WriteFile's answer; the other two need all ten bytes
        DWORD error;          // the last error when it fails
    };
    // A short write and a full disk both store part of the data but answer differently: the short
    // write stores 4 bytes and still succeeds, so only the count reveals the loss, while the full
    // disk stores 6 and fails. The last case shows that a name which merely begins with the file's
    // path does not match.
    const Case cases[] = {
        {"no switch", [](machine::Faults&, const std::string&, const std::string&) {}, 10, true, 0},
        {"a failing write of the file",
         [](machine::Faults& f, const std::string& file, const std::string&) {
             f.fail({"WriteFile", file, ERROR_WRITE_FAULT});
         },
         0, false, ERROR_WRITE_FAULT},
        {"a short write in the folder",
         [](machine::Faults& f, const std::string&, const std::string& folder) {
             f.limit_writes(folder, 4);
         },
         4, true, 0},
        {"a full disk",
         [](machine::Faults& f, const std::string&, const std::string& folder) {
             f.fill_disk(folder, 6);
         },
         6, false, ERROR_HANDLE_DISK_FULL},
        {"a switch of another file",
         [](machine::Faults& f, const std::string& file, const std::string&) {
             f.fail({"WriteFile", file + ".other", ERROR_WRITE_FAULT});
         },
         10, true, 0},
    };
    const std::string bytes = "0123456789";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new machine for each case, so neither files nor switches carry over from the case
        // before.
        pt_test::TestMachine m;
        std::filesystem::create_directories(m.path("drive_c/Out"));
        const std::string file = m.path("drive_c/Out/f.txt");
        const std::string folder = m.path("drive_c/Out");
        // Taken after the machine is made, since the switches belong to that machine and the
        // reference must not outlive it.
        auto& faults = machine::current().part<machine::Faults>();

        // Armed before the file is opened, yet the open must succeed: these switches act on the
        // writing alone.
        c.arm(faults, file, folder);
        HANDLE h = CreateFileA(R"(C:\Out\f.txt)", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        // A value no case expects, so the count is shown to be set on failure too: 0 for the
        // failing write and 6 for the full disk.
        DWORD written = 99;
        EXPECT_EQ(WriteFile(h, bytes.data(), 10, &written, nullptr) != FALSE, c.succeeds);
        // The last error is compared only after a failure; the zeros in the succeeding rows are
        // never checked.
        if (!c.succeeds) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        EXPECT_EQ(written, c.stored);
        CloseHandle(h);
        // The stored bytes are the leading ones: the full disk leaves "012345".
        EXPECT_EQ(m.read("drive_c/Out/f.txt"), bytes.substr(0, c.stored));

        // An append stores what the switch lets through and fails unless it took everything.
        faults.clear();
        // Armed again after the clear, so the append meets a fresh allowance. On the full disk it
        // adds six more bytes to the six already there, giving "012345012345"; the short write
        // gives "01230123", so the append does not go on with the rest after a short write.
        c.arm(faults, file, folder);
        EXPECT_EQ(win::append_text_file(R"(C:\Out\f.txt)", bytes), c.stored == 10);
        EXPECT_EQ(m.read("drive_c/Out/f.txt"), bytes.substr(0, c.stored) + bytes.substr(0, c.stored));

        // A replacement is all or nothing.
        faults.clear();
        c.arm(faults, file, folder);
        // Kept because a replacement that cannot store all ten bytes must leave exactly this
        // content, including what the append added.
        const std::string before = m.read("drive_c/Out/f.txt");
        EXPECT_EQ(win::replace_file_bytes(R"(C:\Out\f.txt)", "9876543210"), c.stored == 10);
        EXPECT_EQ(m.read("drive_c/Out/f.txt"), c.stored == 10 ? "9876543210" : before);
        // Counts the entries in the folder: one means that no temporary file stays behind, whether
        // the replacement succeeded or not.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(Files, AReplacementFollowsALinkAndRefusesWhatItMayNotWrite) {
    pt_test::TestMachine m;
    m.write("drive_c/real/a.ini", "old");
    std::filesystem::create_directories(m.path("drive_c/links"));
    std::filesystem::create_symlink(m.path("drive_c/real/a.ini"), m.path("drive_c/links/a.ini"));
    // Gives the file a particular mode so that the check below can see whether it survives. A
    // replacement that puts a new file in the old one's place has to carry the mode over.
    ASSERT_EQ(::chmod(m.path("drive_c/real/a.ini").c_str(), 0640), 0);
    EXPECT_TRUE(win::replace_file_bytes(R"(C:\links\a.ini)", "new"));
    // The link must still be a link: the new bytes go to the file it points to, and moving a new
    // file over the link itself would break this.
    EXPECT_TRUE(std::filesystem::is_symlink(m.path("drive_c/links/a.ini")));
    EXPECT_EQ(m.read("drive_c/real/a.ini"), "new");
    struct stat info {};
    ASSERT_EQ(::stat(m.path("drive_c/real/a.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // A missing file is made; a read-only one, a folder and a link to nothing are refused.
    EXPECT_TRUE(win::replace_file_bytes(R"(C:\real\b.ini)", "made"));
    EXPECT_EQ(m.read("drive_c/real/b.ini"), "made");
    // Makes the file just created read-only through the Windows call, so the attribute set there
    // must be honoured by the replacement.
    ASSERT_TRUE(SetFileAttributesA(R"(C:\real\b.ini)", FILE_ATTRIBUTE_READONLY));
    std::filesystem::create_symlink(m.path("drive_c/real/none.ini"), m.path("drive_c/links/none.ini"));
    for (const char* refused : {R"(C:\real\b.ini)", R"(C:\real)", R"(C:\links\none.ini)"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(win::replace_file_bytes(refused, "x"));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(m.read("drive_c/real/b.ini"), "made");
    // The refused link must not have brought its target into being.
    EXPECT_FALSE(std::filesystem::exists(m.path("drive_c/real/none.ini")));
}

TEST(Devices, OpenerAnswersItsNamesAndOthersStayFiles) {
    // Both values are static because the registered opener uses them without capturing them and
    // stays registered after this test's body ends.
    static std::atomic<DWORD> total{0};
    static std::atomic<DWORD> seen_share{0};
    // A static initialiser runs once in the process, so the opener is registered a single time
    // even if the body runs again.
    static const bool registered = [] {
        // An opener has three answers: a handle when it opens the name, INVALID_HANDLE_VALUE with
        // the last error set when the name is its own but refused, and nullopt when the name is
        // not its own and the search should go on.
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
    // Nine bytes: the escape character and the eight characters of "%-12345X". The hex escape ends
    // at '%', which is not a hex digit.
    EXPECT_TRUE(WriteFile(port, "\x1b%-12345X", 9, &written, nullptr));
    EXPECT_EQ(written, 9u);
    EXPECT_EQ(total, 9u);
    DWORD got = 5;
    char c;
    EXPECT_FALSE(ReadFile(port, &c, 1, &got, nullptr));  // the device does not read
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
    CloseHandle(port);

    // The opener's refusal is final: its last error must reach the caller and not be replaced by a
    // file-not-found from trying the name as a file.
    EXPECT_EQ(CreateFileA(R"(\\?\test#refused)", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);

    // The opener answers nullopt for this name, so it must open as an ordinary file.
    m.write("drive_c/notaport.txt", "file");
    HANDLE file = CreateFileA(R"(C:\notaport.txt)", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(read_all(file), "file");
    CloseHandle(file);
}

}  // namespace
