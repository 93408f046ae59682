// Loading libraries: the search rule, the module entry, entries by name, reference counts, file
// names and the built-in system modules.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "machine/machine.h"
#include "machine/modules.h"
#include "platform/fixtures/module_fixture.h"
#include "platform/program_folder.h"
#include "platform/test_machine.h"
#include "win/error.h"
#include "win/kernel32/module.h"

// Lives in a library linked to the test program. Its address also serves below to say which
// library is to be registered.
extern "C" int linked_fixture_attach_count();

namespace {

namespace fs = std::filesystem;

// The function type cannot be deduced and must be named by the caller. An unknown name gives a
// null pointer, so check the result before calling it where the lookup may fail.
template <class Function>
Function entry(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(GetProcAddress(module, name));
}

// Copies a fixture library into a folder of its own under another name.
std::string copy_fixture(const std::string& folder, const std::string& name) {
    // A copy is a separate file, so the loader maps it as a library of its own, with counters that
    // start at 0.
    fs::create_directories(folder);
    const std::string target = folder + "/" + name;
    fs::copy_file(pt_test::program_folder() + "/fixture.dll", target, fs::copy_options::overwrite_existing);
    return target;
}

bool loaded_in_process(const std::string& path) {
    // RTLD_NOLOAD maps nothing and yields a handle only if the library is already in the process.
    // That handle adds a reference, which dlclose gives back.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) ::dlclose(handle);
    return handle != nullptr;
}

TEST(LoadLibrary, BareNameFromTheAskingModulesFolderRunsTheEntryOnce) {
    // A machine of its own, whose module table knows nothing yet; the library's counter is read
    // before it loads (the loader alone runs no module entry), since other tests of the process
    // may have run its entry on their machines.
    pt_test::TestMachine m;
    // This reference also keeps the library mapped through both FreeLibrary calls, so the counter
    // stays readable until dlclose.
    void* raw = ::dlopen((pt_test::program_folder() + "/fixture.dll").c_str(), RTLD_NOW);
    ASSERT_NE(raw, nullptr);
    auto attaches = reinterpret_cast<FixtureCount>(::dlsym(raw, "fixture_attach_count"));
    ASSERT_NE(attaches, nullptr);
    const int before = attaches();

    HMODULE module = LoadLibraryA("fixture.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_EQ(attaches(), before + 1);
    // The same address through both routes shows that LoadLibraryA uses the mapping already there
    // and not a second copy.
    EXPECT_EQ(entry<FixtureCount>(module, "fixture_attach_count"), attaches);
    // The entry was given the very handle that the load returns.
    EXPECT_EQ(entry<FixtureInstance>(module, "fixture_instance")(), module);

    // A second load, in another case, is the same module with one more reference.
    EXPECT_EQ(LoadLibraryA("FIXTURE.DLL"), module);
    EXPECT_EQ(attaches(), before + 1);

    // The decorated name stands for three 4-byte arguments, 12 bytes, and leads to the plain
    // export Sum3.
    auto sum = entry<FixtureSum3>(module, "_Sum3@12");
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum(1, 2, 39), 42);
    EXPECT_EQ(entry<FixtureSum3>(module, "Sum3"), sum);
    // Two loads were counted, so two releases are needed.
    FreeLibrary(module);
    FreeLibrary(module);
    ::dlclose(raw);
}

TEST(LoadLibrary, LooksBesideTheLibraryThatAsksNotBesideTheProgram) {
    pt_test::TestMachine m;
    const std::string folder = m.path("vendor");
    const std::string library = copy_fixture(folder, "asker.dll");
    // Stored in another case than the one asked for, so finding it also needs a match without
    // regard to case.
    copy_fixture(folder, "Sibling.DLL");

    HMODULE asker = LoadLibraryA(library.c_str());
    ASSERT_NE(asker, nullptr);
    // This call comes from the test program, so its folder is searched, and the sibling does not
    // lie there.
    EXPECT_EQ(LoadLibraryA("sibling.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    HMODULE sibling = nullptr;
    // The same request, now made by code inside asker.dll, searches the vendor folder. Which
    // module calls decides the result, so a wrapper in another library would change it.
    entry<FixtureLoad>(asker, "fixture_load")("sibling.dll", &sibling);
    ASSERT_NE(sibling, nullptr);
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(sibling, path, sizeof path), 0u);
    // The path carries the spelling on disk, not the name that was asked for.
    EXPECT_EQ(std::string(path), folder + "/Sibling.DLL");
}

TEST(LoadLibrary, NeverLooksInTheCurrentDirectory) {
    pt_test::TestMachine m;
    const std::string folder = m.path("work");
    const std::string library = copy_fixture(folder, "here.dll");
    const auto previous = fs::current_path();
    // The current directory belongs to the whole process, so it is restored before the first check
    // that could fail.
    fs::current_path(folder);
    SetLastError(ERROR_SUCCESS);
    HMODULE module = LoadLibraryA("here.dll");
    // Saved at once, before the calls that follow can change it.
    const DWORD error = GetLastError();
    fs::current_path(previous);
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(error, ERROR_MOD_NOT_FOUND);
    // A null result alone would not show that the library was left unmapped.
    EXPECT_FALSE(loaded_in_process(library));
}

TEST(LoadLibrary, ARelativeFolderLiesInTheAskingModulesFolderNeverInTheCurrentOne) {
    pt_test::TestMachine m;
    const std::string library = copy_fixture(m.path("vendor"), "asker.dll");
    const std::string inner = copy_fixture(m.path("vendor/sub"), "inner.dll");
    // Has the same relative name as the right library but lies under the folder that becomes
    // current, so a search there would pick it up.
    const std::string decoy = copy_fixture(m.path("work/sub"), "inner.dll");
    const auto previous = fs::current_path();
    fs::current_path(m.path("work"));
    HMODULE asker = LoadLibraryA(library.c_str());
    HMODULE found = nullptr;
    // A plain condition and not an ASSERT, which would leave the test with the current directory
    // still changed. The backslash in the name must work as a separator on this platform too.
    if (asker != nullptr) entry<FixtureLoad>(asker, "fixture_load")("sub\\inner.dll", &found);
    // The program's own folder holds no such library, and the current folder is never asked.
    HMODULE fromProgram = LoadLibraryA("sub/inner.dll");
    fs::current_path(previous);
    ASSERT_NE(asker, nullptr);
    ASSERT_NE(found, nullptr);
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(found, path, sizeof path), 0u);
    // Both files are copies of one fixture, so only the path tells which was loaded.
    EXPECT_EQ(std::string(path), inner);
    EXPECT_EQ(fromProgram, nullptr);
    EXPECT_FALSE(loaded_in_process(decoy));
}

TEST(LoadLibrary, ThenTheMachinesSystemFolderWithoutRegardToCase) {
    pt_test::TestMachine m;
    // The program's folder has no library of this name, so the search has to go on to the system
    // folder on the machine's drive C.
    copy_fixture(m.path("drive_c/Windows/System32"), "SysOnly.dll");
    HMODULE module = LoadLibraryA("sysonly.DLL");
    ASSERT_NE(module, nullptr) << GetLastError();
    // Exactly 1 can be expected here, without a count taken before, because the copy is new to the
    // process.
    EXPECT_EQ(entry<FixtureCount>(module, "fixture_attach_count")(), 1);
    EXPECT_EQ(GetModuleHandleA("SYSONLY.dll"), module);
}

TEST(LoadLibrary, EntryThatRefusesFailsTheLoad) {
    EXPECT_EQ(LoadLibraryA("refusing.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
    // A load that fails in the entry must also take the module out of the table, or later lookups
    // would hand out a library that never started.
    EXPECT_EQ(GetModuleHandleA("refusing.dll"), nullptr);
}

TEST(LoadLibrary, BadNames) {
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(LoadLibraryA("no-such-library.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // This file exists but is no library, which gives a different error from a name that is not
    // found.
    EXPECT_EQ(LoadLibraryA((pt_test::program_folder() + "/fixture.rsc").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
    int not_null = 0;
    // The second parameter is reserved and must be null, even though the name itself is good.
    EXPECT_EQ(LoadLibraryExA("fixture.dll", &not_null, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(FreeLibrary, CountsReferencesAndDetachesOnTheLast) {
    pt_test::TestMachine m;
    const std::string library = copy_fixture(m.path("lib"), "counted.dll");
    HMODULE module = LoadLibraryA(library.c_str());
    ASSERT_NE(module, nullptr);
    // Keep the code mapped after the last FreeLibrary, to read its counters.
    void* pin = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(pin, nullptr);
    auto detaches = reinterpret_cast<FixtureCount>(::dlsym(pin, "fixture_detach_count"));
    // The second counted load. The pin is the loader's own reference and is unknown to the module
    // table, so two FreeLibrary calls are still enough to detach.
    ASSERT_EQ(LoadLibraryA(library.c_str()), module);

    // Brings the count from 2 to 1: the call succeeds, but the detach entry does not run and the
    // name is still found.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(detaches(), 0);
    EXPECT_EQ(GetModuleHandleA("counted.dll"), module);
    // Brings the count to 0, which runs the detach entry once and removes the name. The handle is
    // stale from here on.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(detaches(), 1);
    EXPECT_EQ(GetModuleHandleA("counted.dll"), nullptr);
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    ::dlclose(pin);
}

TEST(GetProcAddress, OnlyTheModulesOwnEntries) {
    HMODULE module = LoadLibraryA("fixture.dll");
    ASSERT_NE(module, nullptr);
    // LoadLibraryA is in a library the fixture depends on, not in the fixture.
    EXPECT_EQ(GetProcAddress(module, "LoadLibraryA"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetProcAddress(module, "_Missing@4"), nullptr);
    EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
    // An ordinal is a small number in place of a pointer and must be recognised before it is read
    // as text.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(1)), nullptr);
    int not_a_module = 0;
    // Handles are looked up and not followed, so a pointer to something else gives an error and no
    // crash.
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&not_a_module), "Sum3"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

// A switch with skip and times counts each call of a loaded library's entry once, however many
// names the entry goes by.
TEST(GetProcAddress, ASwitchCountsOneUseForEachCall) {
    // With skip = 1 and times = 1 the first lookup passes, the second fails with error 127 and the
    // third passes again. If the decorated and plain names were counted apart, the switch would
    // strike at the wrong call.
    pt_test::TestMachine m("[fault GetProcAddress]\ntarget = Sum3\nerror = 127\nskip = 1\ntimes = 1\n");
    HMODULE module = LoadLibraryA("fixture.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "Sum3"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "Sum3"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_NE(GetProcAddress(module, "Sum3"), nullptr);
    FreeLibrary(module);
}

struct NameCase {
    const char* name;
    const char* undecorated;
};

// A name is shortened only if it has a leading underscore, at least one character after it, and a
// last @ followed by digits alone. So _a@b@8 becomes a@b, while _Name@ has no digits, _@12 has no
// name and Name@12 has no underscore; these stay as they are.
TEST(GetProcAddress, UndecoratedStdcallNames) {
    const NameCase cases[] = {
        {"_Name@12", "Name"},       {"_KVOInitRtlProcs@12", "KVOInitRtlProcs"},
        {"_a@b@8", "a@b"},          {"_X@0", "X"},
        {"Name", "Name"},           {"_Name", "_Name"},
        {"_Name@", "_Name@"},       {"_@12", "_@12"},
        {"Name@12", "Name@12"},     {"_Name@1x", "_Name@1x"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(win::undecorated_stdcall_name(c.name), c.undecorated) << c.name;
}

TEST(GetModuleFileName, FullPathAndWindowsTruncation) {
    HMODULE module = LoadLibraryA("fixture.dll");
    ASSERT_NE(module, nullptr);
    const std::string expected = pt_test::program_folder() + "/fixture.dll";
    const auto length = static_cast<DWORD>(expected.size());
    char buffer[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameA(module, buffer, sizeof buffer), length);
    EXPECT_EQ(std::string(buffer), expected);

    // One byte more than the length is just enough for the NUL, so nothing is cut.
    EXPECT_EQ(GetModuleFileNameA(module, buffer, length + 1), length);
    SetLastError(ERROR_SUCCESS);
    // On truncation the return value is the buffer size. For a path of 20 characters a buffer of
    // 21 and one of 20 both return 20, but the second holds only 19 characters and a NUL, so the
    // last error is what tells them apart. It is cleared first for that reason.
    EXPECT_EQ(GetModuleFileNameA(module, buffer, length), length);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(buffer), expected.substr(0, length - 1));
    // A buffer of 1 has space for the NUL alone and counts as truncated; with size 0 the result is
    // 0.
    EXPECT_EQ(GetModuleFileNameA(module, buffer, 1), 1u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(GetModuleFileNameA(module, buffer, 0), 0u);

    // A null module stands for the program itself.
    ASSERT_GT(GetModuleFileNameA(nullptr, buffer, sizeof buffer), 0u);
    EXPECT_EQ(std::string(buffer), fs::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));
}

TEST(RegisterLinkedModule, RunsTheEntryOnceAndNamesTheFile) {
    // The library came in with the program, but its module entry does not run until the library is
    // registered.
    EXPECT_EQ(linked_fixture_attach_count(), 0);
    // An address inside the library is enough to find it; no name or path is passed.
    HMODULE module = win::register_linked_module(reinterpret_cast<const void*>(&linked_fixture_attach_count));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(linked_fixture_attach_count(), 1);
    EXPECT_EQ(win::register_linked_module(reinterpret_cast<const void*>(&linked_fixture_attach_count)), module);
    EXPECT_EQ(linked_fixture_attach_count(), 1);
    EXPECT_EQ(GetModuleHandleA("liblinked_fixture.so"), module);
    // Loading a registered library by name returns the same module and does not run its entry
    // again.
    EXPECT_EQ(LoadLibraryA("liblinked_fixture.so"), module);
    EXPECT_EQ(linked_fixture_attach_count(), 1);
}

// These are never called here; the tests use only their addresses.
void probe() {}
void other_probe() {}

TEST(SystemModules, BuiltInEntriesAndWhatTheMachineHides) {
    // Entries registered under one module name gather in one module, which exists from the first
    // of them.
    win::register_system_module_entry("TESTSYS.DLL", "Probe", &probe);
    win::register_system_module_entry("TESTSYS.DLL", "Other", &other_probe);
    HMODULE module = GetModuleHandleA("testsys.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadLibraryA("TestSys.dll"), module);
    EXPECT_EQ(GetProcAddress(module, "Probe"), &probe);
    EXPECT_EQ(GetProcAddress(module, "_Probe@8"), &probe);
    // Module names ignore case, entry names do not, though a decorated form still finds its plain
    // entry.
    EXPECT_EQ(GetProcAddress(module, "probe"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    // A system module stays after FreeLibrary, unlike a loaded library on its last reference.
    EXPECT_EQ(GetModuleHandleA("testsys.dll"), module);

    auto& modules = machine::current().part<machine::Modules>();
    // Hiding works on the current machine and takes effect at the next lookup, even through a
    // handle obtained before. The other entry of the module is still found.
    modules.hide_system_entry("testsys.dll", "Probe");
    EXPECT_EQ(GetProcAddress(module, "Probe"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetProcAddress(module, "Other"), &other_probe);
    // Without an entry name the whole module is hidden, so neither GetModuleHandleA nor
    // LoadLibraryA finds it.
    modules.hide_system_entry("TESTSYS.DLL");
    EXPECT_EQ(GetModuleHandleA("testsys.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA("testsys.dll"), nullptr);
}

TEST(SystemModules, HiddenByTheMachineDescription) {
    win::register_system_module_entry("TESTSYS.DLL", "Probe", &probe);
    win::register_system_module_entry("OTHER.DRV", "Entry", &other_probe);
    // The list is separated by commas: module!entry hides one entry and leaves the module visible,
    // while a module name alone hides all of it. Case does not matter in the module names.
    pt_test::TestMachine m("[modules]\nhide = TestSys.dll!Probe, other.drv\n");
    HMODULE module = GetModuleHandleA("TESTSYS.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "Probe"), nullptr);
    EXPECT_EQ(GetModuleHandleA("OTHER.DRV"), nullptr);
}

// The machine being made folds the names it hides in its own code page, whichever machine runs
// meanwhile: 0xE0 is a trail byte on code page 932, a small letter on 1252.
TEST(SystemModules, HiddenNamesAreFoldedInTheDescribedCodePage) {
    // Folded on 1252, the byte 0xE0 would become 0xC0, and the hidden name would no longer match
    // the module registered below.
    pt_test::TestMachine m("[system]\ncode_page = 932\n[modules]\nhide = \x83\xE0.DLL\n");
    win::register_system_module_entry("\x83\xE0.DLL", "Entry", &other_probe);
    // Differs from the hidden name only in its trail byte and must stay visible, so the bytes of a
    // double-byte character are compared as they are.
    win::register_system_module_entry("\x83\xE1.DLL", "Entry", &other_probe);
    EXPECT_EQ(GetModuleHandleA("\x83\xE0.DLL"), nullptr);
    EXPECT_NE(GetModuleHandleA("\x83\xE1.DLL"), nullptr);
}

TEST(SystemModules, BadDescriptionNamesTheLine) {
    // In order: an entry without a module, a module with an empty entry after the mark, an empty
    // folder, and a key that is not known. Each mistake stands on the second line, which is why
    // the message must begin its position with 2.
    const char* bad[] = {"[modules]\nhide = !Probe\n", "[modules]\nhide = A.DLL!\n",
                         "[modules]\nsystem_folder =\n", "[modules]\nfolder = x\n"};
    for (const char* ini : bad) {
        pt_test::TestMachine m;
        m.write("machine.ini", ini);
        try {
            machine::Machine::from_folder(m.folder());
            // Reached only if the description was accepted, which would otherwise let the case
            // pass without a check.
            ADD_FAILURE() << ini;
        } catch (const machine::DescriptionError& e) {
            EXPECT_NE(std::string(e.what()).find("machine.ini:2: "), std::string::npos) << e.what();
        }
    }
}

}  // namespace
