// The plug-in's resources as the library and its resource module carry them.
#include <gtest/gtest.h>

#include <string>

#include "beside_the_program.h"
#include "res/resource.h"
#include "win/kernel32/module.h"
#include "win/kernel32/resource.h"

namespace {

// Opens the library and its resource module and checks by id what each carries: both hold the same
// string and dialog, and one string is in the module alone.
std::string load_string(HMODULE module, UINT id) {
    char buffer[256] = "";
    LoadStringA(module, id, buffer, sizeof buffer);
    return buffer;
}

TEST(PluginResources, ModuleCarriesTheLibrarysStringsAndItsOwn) {
    HMODULE library = plugin_test::open_data_module("kavplugin.dll");
    HMODULE module = plugin_test::open_data_module("kavplugin.rsc");
    ASSERT_NE(library, nullptr);
    ASSERT_NE(module, nullptr);
    for (HMODULE m : {library, module}) {
        EXPECT_EQ(load_string(m, 6505), "&Clean the Printheads");
        EXPECT_NE(FindResourceA(m, MAKEINTRESOURCEA(IDD_FEATURE_PAGE), RT_DIALOG), nullptr);
    }
    // A missing string reads as empty, because load_string starts its buffer empty and drops
    // LoadStringA's count, so 9056 is absent here.
    EXPECT_EQ(load_string(library, 9056), "");
    EXPECT_EQ(load_string(module, 9056), "Print a &Wireless Test Page");
    EXPECT_EQ(load_string(module, IDS_READING_ORDER), "");
    FreeLibrary(library);
    FreeLibrary(module);
}

}  // namespace
