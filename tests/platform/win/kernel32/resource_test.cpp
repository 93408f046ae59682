// Resources read back through a library's own handle and through its tables opened as data: the
// compiled ".rsc" file and the library file itself.
#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/fixtures/fixture_ids.h"
#include "platform/program_folder.h"
#include "platform/test_machine.h"
#include "win/error.h"
#include "win/kernel32/module.h"
#include "win/kernel32/resource.h"
#include "win/user32/dialog_template.h"
#include "win/user32/window_styles.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as stored, which the comparisons and the patched tables below rely
// on.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The files the fixture's resources were made from, so the tests can compare what comes back with
// its source.
std::string fixture_source(const std::string& name) {
    return std::string(PT_SOURCE_TREE) + "/tests/platform/fixtures/" + name;
}

// Takes the usual path of find, load, lock and size, and copies the bytes out. A resource that is
// not found gives a marker text, so the comparison fails with a readable message instead of
// reading through null.
std::string resource_bytes(HMODULE module, LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(module, name, type);
    if (found == nullptr) return "<missing>";
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(data, SizeofResource(module, found));
}

// How the fixture's tables are reached: the loaded library, or a file opened as data.
enum class Source { library, rsc_as_data, library_file_as_data };

// Each test below runs once per Source with the same expectations, so the three ways of reaching
// the tables have to agree. SetUp opens the module and the tests only read from it.
class FixtureResources : public testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        switch (GetParam()) {
            case Source::library: module_ = LoadLibraryA("fixture.dll"); break;
            case Source::rsc_as_data:
                module_ = LoadLibraryExA((pt_test::program_folder() + "/fixture.rsc").c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE);
                break;
            case Source::library_file_as_data:
                module_ = LoadLibraryExA("fixture.dll", nullptr, DONT_RESOLVE_DLL_REFERENCES);
                break;
        }
        // A fatal failure in SetUp keeps gtest from running the test body, so the bodies use
        // module_ without checking it.
        ASSERT_NE(module_, nullptr) << GetLastError();
    }
    HMODULE module_ = nullptr;
};

TEST_P(FixtureResources, Strings) {
    char buffer[64];
    // The result counts characters without the NUL.
    EXPECT_EQ(LoadStringA(module_, IDS_TITLE, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Workbay");
    // The system code page (1252) has the accented letter as one byte.
    EXPECT_EQ(LoadStringA(module_, IDS_ACCENTED, buffer, sizeof buffer), 21);
    // The accent counts as one: 4 + 1 + 8 + 1 + 7 = 21, with the quotes and the tab. The blank
    // after \xe9 also ends the hex escape, which would otherwise take in following hex digits.
    EXPECT_STREQ(buffer, "Caf\xe9 \"quoted\"\tand tab");
    // Cut to the buffer, NUL included.
    EXPECT_EQ(LoadStringA(module_, IDS_LONG, buffer, 6), 5);
    EXPECT_STREQ(buffer, "Print");
    // A buffer of one byte has room for the NUL alone, so nothing is copied and the result is 0.
    EXPECT_EQ(LoadStringA(module_, IDS_LONG, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    // Missing: in a block that exists, and in one that does not.
    std::strcpy(buffer, "stale");
    // String resources are stored in blocks of 16 ids, so an unused id can sit in a block that is
    // there. The stale text put in before shows that a failed load empties the buffer.
    EXPECT_EQ(LoadStringA(module_, IDS_TITLE + 2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "stale");
    // Id 40000 belongs to block 40000 / 16 + 1 = 2501, which the fixture does not have.
    EXPECT_EQ(LoadStringA(module_, 40000, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_P(FixtureResources, DialogTemplate) {
    HRSRC found = FindResourceA(module_, MAKEINTRESOURCE(IDD_STEP), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
    // The decoder gets the size along with the pointer, since the template itself does not state
    // its total length.
    auto dlg = win::decode_dialog_template({bytes, SizeofResource(module_, found)});
    ASSERT_TRUE(dlg);
    // DS_SETFONT says that a font follows the title, which is where the point size and typeface
    // below come from.
    EXPECT_EQ(dlg->style, WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dlg->ex_style, WS_EX_CONTROLPARENT);
    EXPECT_EQ(dlg->x, 6);
    EXPECT_EQ(dlg->cy, 205);
    EXPECT_EQ(dlg->title, u"");
    EXPECT_EQ(dlg->point_size, 8);
    EXPECT_EQ(dlg->typeface, u"MS Sans Serif");
    EXPECT_EQ(dlg->charset, 1);
    // Fatal on a mismatch, because the lines below index up to item 6.
    ASSERT_EQ(dlg->items.size(), 7u);
    EXPECT_EQ(dlg->items[1].id, DWORD{IDC_FRAME});
    EXPECT_EQ(dlg->items[1].style, WS_CHILD | BS_GROUPBOX);
    EXPECT_EQ(dlg->items[2].id, DWORD{IDC_PICTURE});
    // A CONTROL item's class is text, as the compiler writes it; the window system reads it
    // without regard to case.
    EXPECT_EQ(dlg->items[2].window_class, (win::NameOrOrdinal{false, 0, u"BUTTON"}));
    EXPECT_EQ(dlg->items[2].style, WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW);
    EXPECT_EQ(dlg->items[3].title.text, u"IDS_ALIGN");
    EXPECT_EQ(dlg->items[3].x, 70);
    EXPECT_EQ(dlg->items[5].window_class.text, u"MSCTLS_UPDOWN32");
    // The title of an icon control is the number of the icon resource, not text.
    EXPECT_EQ(dlg->items[6].title, (win::NameOrOrdinal{true, IDI_FIXTURE, {}}));
    // An id of -1, read as 32 unsigned bits.
    EXPECT_EQ(dlg->items[6].id, 0xFFFFFFFFu);
}

TEST_P(FixtureResources, FilesByTypeIdAndByName) {
    const std::string pcl = read_file(fixture_source("print_job.pcl"));
    EXPECT_EQ(resource_bytes(module_, MAKEINTRESOURCE(IDR_CLEAN_JOB), "PCLDATA"), pcl);
    // Type names are matched without regard to case.
    EXPECT_EQ(resource_bytes(module_, MAKEINTRESOURCE(IDR_CLEAN_JOB), "pcldata"), pcl);
    const std::string page = read_file(fixture_source("page.html"));
    EXPECT_EQ(resource_bytes(module_, MAKEINTRESOURCE(IDR_PAGE), RT_HTML), page);
    EXPECT_EQ(resource_bytes(module_, "named", RT_RCDATA), page);
    // A name written as "#115" means the number 115, and 23 is the number behind RT_HTML, so this
    // reaches the same page by another spelling.
    EXPECT_EQ(resource_bytes(module_, "#115", MAKEINTRESOURCE(23)), page);
    // A bitmap resource leaves out the 14-byte file header that a .bmp file starts with.
    EXPECT_EQ(resource_bytes(module_, MAKEINTRESOURCE(IDB_PICTURE), RT_BITMAP),
              read_file(fixture_source("picture.bmp")).substr(14));
    // An icon is its directory, each entry naming its image, and the images.
    const std::string ico = read_file(fixture_source("icon.ico"));
    const std::string group = resource_bytes(module_, MAKEINTRESOURCE(IDI_FIXTURE), RT_GROUP_ICON);
    // The image count is a 16-bit word at offset 4; its low byte is enough for a small icon. The
    // cast keeps a byte above 127 from turning negative.
    const std::size_t images = static_cast<unsigned char>(ico[4]);
    // A 6-byte header and 14 bytes per image: two images would make 34. Fatal, because the loop
    // reads at offsets worked out from this size.
    ASSERT_EQ(group.size(), 6 + 14 * images);
    EXPECT_EQ(group.substr(0, 6), ico.substr(0, 6));
    // Reads a little-endian 16-bit word: the bytes 34 12 give 0x1234. Going through unsigned char
    // stops sign extension from spilling into the high bits.
    const auto word = [](const std::string& s, std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
    };
    for (std::size_t i = 0; i < images; ++i) {
        // The file's entry has 16 bytes and the group's has 14. The first 12 are the same in both;
        // then the file has a 4-byte offset to the image and the group a 2-byte resource id.
        const std::string entry = ico.substr(6 + 16 * i, 16);
        EXPECT_EQ(group.substr(6 + 14 * i, 12), entry.substr(0, 12));
        // The 32-bit length and offset are each put together from two words, the low one first.
        const std::size_t length = word(entry, 8) | word(entry, 10) << 16;
        const std::size_t offset = word(entry, 12) | word(entry, 14) << 16;
        // Follows the id in the group to its RT_ICON resource, which has to equal the bytes the
        // file's entry points at. For the second image the id is at 6 + 14 + 12 = 32.
        EXPECT_EQ(resource_bytes(module_, MAKEINTRESOURCE(word(group, 6 + 14 * i + 12)), RT_ICON),
                  ico.substr(offset, length));
    }

    // The two errors tell apart a type the module lacks and a known type without that id. Each is
    // read right after its call, before another call can change it.
    EXPECT_EQ(FindResourceA(module_, MAKEINTRESOURCE(IDR_CLEAN_JOB), "VRYDATA"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_EQ(FindResourceA(module_, MAKEINTRESOURCE(1048), "PCLDATA"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

// gtest appends this to the test's name, so it has to be unique per source and made of letters,
// digits or underscores.
std::string source_name(const testing::TestParamInfo<Source>& source) {
    switch (source.param) {
        case Source::library: return "Library";
        case Source::rsc_as_data: return "RscAsData";
        case Source::library_file_as_data: return "LibraryFileAsData";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Sources, FixtureResources,
                         testing::Values(Source::library, Source::rsc_as_data, Source::library_file_as_data),
                         source_name);

TEST(DataModules, RunNothingAndAreNotLoadedModules) {
    pt_test::TestMachine m;
    const std::string copy = m.path("print/data.dll");
    fs::create_directories(m.path("print"));
    // A copy at a path of its own: fixture.dll may already be loaded in this process by other
    // tests, which would spoil the checks that this file is not.
    fs::copy_file(pt_test::program_folder() + "/fixture.dll", copy);
    HMODULE data = LoadLibraryExA(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(data, nullptr);
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is already in the process,
    // so null shows that opening it as data did not load it.
    void* loaded = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(GetModuleHandleA("data.dll"), nullptr);
    // Through a data handle the resources can be reached, but not the functions.
    EXPECT_EQ(GetProcAddress(data, "Sum3"), nullptr);
    EXPECT_NE(FindResourceA(data, MAKEINTRESOURCE(IDR_CLEAN_JOB), "PCLDATA"), nullptr);
    EXPECT_TRUE(FreeLibrary(data));
    // The freed handle is used on purpose: it no longer names a module, so the same lookup that
    // just worked now finds nothing.
    EXPECT_EQ(FindResourceA(data, MAKEINTRESOURCE(IDR_CLEAN_JOB), "PCLDATA"), nullptr);
}

// A file opened as data again, while it is open and unchanged, is the same module counted once
// more, so a host that opens its resource module at every load does not pile up copies; the
// last free closes it, and a changed file is a module of its own.
TEST(DataModules, OneFileOpenTwiceIsOneCountedModule) {
    pt_test::TestMachine m;
    const std::string copy = m.path("print/data.rsc");
    fs::create_directories(m.path("print"));
    fs::copy_file(pt_test::program_folder() + "/fixture.rsc", copy);
    HMODULE first = LoadLibraryExA(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // A different flag, but also one that opens the file as data, so it shares the module.
    HMODULE second = LoadLibraryExA(copy.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    // The count goes from 2 to 1, so the module and its resources stay until `second` is freed
    // below.
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(FindResourceA(second, MAKEINTRESOURCE(IDR_CLEAN_JOB), "PCLDATA"), nullptr);

    // The file replaced by another: opening it now gives a module of the new file.
    const std::string replacement = m.path("print/new.rsc");
    fs::copy_file(pt_test::program_folder() + "/fixture_module.rsc", replacement);
    // The rename puts the other file at the same path while the old module is still open, so the
    // path alone cannot decide whether a module is shared.
    fs::rename(replacement, copy);
    HMODULE changed = LoadLibraryExA(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed, second);
    char buffer[64];
    // This string is only in the new table, so finding it proves that the new content was read.
    EXPECT_GT(LoadStringA(changed, IDS_MODULE_ONLY, buffer, sizeof buffer), 0);
    // The last free of the old module; it closes that one and leaves `changed` open.
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(FindResourceA(second, MAKEINTRESOURCE(IDR_CLEAN_JOB), "PCLDATA"), nullptr);
    EXPECT_TRUE(FreeLibrary(changed));
}

TEST(DataModules, AResourceModuleBuiltOnTheLibrarysScript) {
    HMODULE module = LoadLibraryExA((pt_test::program_folder() + "/fixture_module.rsc").c_str(), nullptr,
                                    DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(module, nullptr);
    char buffer[64];
    EXPECT_GT(LoadStringA(module, IDS_MODULE_ONLY, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Only in the module");
    EXPECT_GT(LoadStringA(module, IDS_TITLE, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Workbay");
    // The library itself lacks the module's extra string, so the text found above came from the
    // module's own table.
    EXPECT_EQ(LoadStringA(LoadLibraryA("fixture.dll"), IDS_MODULE_ONLY, buffer, sizeof buffer), 0);
}

TEST(DataModules, UnknownOrMalformedFilesFailCleanly) {
    pt_test::TestMachine m;
    const std::string library = read_file(pt_test::program_folder() + "/fixture.dll");
    const std::string table = read_file(pt_test::program_folder() + "/fixture.rsc");
    // The first resource after the file's 32-byte mark: its data size, then its header size.
    std::string bad_data_size = table;
    // The sizes are little-endian, so the fourth byte is the highest: 0x70 there makes the size at
    // least 0x70000000.
    bad_data_size[32 + 3] = '\x70';  // its data far past the end
    std::string bad_header_size = table;
    bad_header_size[32 + 4 + 3] = '\x70';  // its header far past the end
    std::string short_header = table;
    // Eight bytes cover the two size fields and nothing more.
    short_header[32 + 4] = '\x08';  // a header that ends before its type and name
    std::string bad_name = table;  // its type a name whose text never ends inside its header
    const std::size_t header_size = static_cast<unsigned char>(table[32 + 4]);
    // Fills the header from behind its two sizes to its end with UTF-16 letters, so no zero word
    // closes the text. The count of 2 takes the literal's own NUL as the high byte. With a 32-byte
    // header this writes 12 letters, at 40 to 63.
    for (std::size_t at = 32 + 8; at + 1 < 32 + header_size; at += 2) bad_name.replace(at, 2, "A", 2);
    std::string bad_section = library;
    bad_section.resize(library.size() / 2);  // section headers cut off
    // Each row breaks one thing: half of the 32-byte mark, a table short of its last byte, a size
    // or name that leaves its bounds, or a library cut right after its 64-byte ELF header.
    const struct {
        const char* name;
        std::string content;
        DWORD error;
    } cases[] = {
        {"text.rsc", "just some text", ERROR_BAD_EXE_FORMAT},
        {"empty.rsc", "", ERROR_BAD_EXE_FORMAT},
        {"half-mark.rsc", table.substr(0, 16), ERROR_BAD_EXE_FORMAT},
        {"short-table.rsc", table.substr(0, table.size() - 1), ERROR_BAD_EXE_FORMAT},
        {"bad-data-size.rsc", bad_data_size, ERROR_BAD_EXE_FORMAT},
        {"bad-header-size.rsc", bad_header_size, ERROR_BAD_EXE_FORMAT},
        {"short-header.rsc", short_header, ERROR_BAD_EXE_FORMAT},
        {"bad-name.rsc", bad_name, ERROR_BAD_EXE_FORMAT},
        {"elf-header-only.dll", library.substr(0, 64), ERROR_BAD_EXE_FORMAT},
        {"cut.dll", bad_section, ERROR_BAD_EXE_FORMAT},
    };
    for (const auto& c : cases) {
        m.write(c.name, c.content);
        // Cleared for each row, so an error left by the row before cannot pass for this one's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(LoadLibraryExA(m.path(c.name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    fs::create_directories(m.path("folder.rsc"));
    EXPECT_EQ(LoadLibraryExA(m.path("folder.rsc").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
    // A file that is not there is reported as a missing module, not as a bad format.
    EXPECT_EQ(LoadLibraryExA(m.path("missing.rsc").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Resources, BadHandlesAndArguments) {
    HMODULE module = LoadLibraryA("fixture.dll");
    ASSERT_NE(module, nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCE(IDR_PAGE), RT_HTML);
    ASSERT_NE(found, nullptr);
    int not_a_module = 0;
    // A non-null pointer that no load call gave out. A function that took it for a module without
    // looking it up would read beyond a single int.
    auto* stranger = reinterpret_cast<HMODULE>(&not_a_module);
    EXPECT_EQ(FindResourceA(stranger, MAKEINTRESOURCE(IDR_PAGE), RT_HTML), nullptr);
    EXPECT_EQ(LoadResource(nullptr, found), nullptr);  // not one of the program's resources
    EXPECT_EQ(SizeofResource(module, reinterpret_cast<HRSRC>(&not_a_module)), 0u);
    EXPECT_EQ(FindResourceA(module, nullptr, RT_HTML), nullptr);
    EXPECT_EQ(FindResourceA(module, "", RT_HTML), nullptr);
    // FreeResource answers FALSE for success.
    EXPECT_FALSE(FreeResource(LoadResource(module, found)));
    // Starts with text, so the check after the failed load shows that the buffer was emptied.
    char buffer[8] = "x";
    EXPECT_EQ(LoadStringA(stranger, IDS_TITLE, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // Without a buffer, or with no room in it, nothing is stored and the result is 0.
    EXPECT_EQ(LoadStringA(module, IDS_TITLE, nullptr, 8), 0);
    EXPECT_EQ(LoadStringA(module, IDS_TITLE, buffer, 0), 0);
}

}  // namespace
