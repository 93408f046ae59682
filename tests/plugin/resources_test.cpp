// The plug-in's resources as the library and its resource module carry them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "res/resource.h"
#include "win/kernel32/module.h"
#include "win/kernel32/resource.h"

namespace {

// The build's libraries lie beside the test program.
std::string program_folder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

std::string load_string(HMODULE module, UINT id) {
    char buffer[256] = "";
    LoadStringA(module, id, buffer, sizeof buffer);
    return buffer;
}

TEST(PluginResources, ModuleCarriesTheLibrarysStringsAndItsOwn) {
    HMODULE library = LoadLibraryExA((program_folder() + "/kavplugin.dll").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE);
    HMODULE module = LoadLibraryExA((program_folder() + "/kavplugin.rsc").c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(library, nullptr);
    ASSERT_NE(module, nullptr);
    for (HMODULE m : {library, module}) {
        EXPECT_EQ(load_string(m, 6505), "&Clean the Printheads");
        EXPECT_NE(FindResourceA(m, MAKEINTRESOURCEA(IDD_FEATURE_PAGE), RT_DIALOG), nullptr);
    }
    EXPECT_EQ(load_string(library, 9056), "");
    EXPECT_EQ(load_string(module, 9056), "Print a &Wireless Test Page");
    EXPECT_EQ(load_string(module, IDS_READING_ORDER), "");
    FreeLibrary(library);
    FreeLibrary(module);
}

}  // namespace
