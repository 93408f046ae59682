// The framework's application object: started once through the module entry after static
// initialisation, with its handles, name and thread.
#include <gtest/gtest.h>

#include <thread>

#include "fw/app.h"
#include "win/kernel32/module.h"

namespace {

template <class F>
F entry(HMODULE module, const char* name) {
    return reinterpret_cast<F>(GetProcAddress(module, name));
}

TEST(FrameworkApp, StartsOnceThroughTheModuleEntryWithItsHandles) {
    HMODULE module = LoadLibraryA("fw_app_fixture.dll");
    ASSERT_NE(module, nullptr);
    auto init_calls = entry<int (*)()>(module, "fixture_init_calls");
    auto saw_static = entry<bool (*)()>(module, "fixture_saw_static_data");
    auto resources = entry<HINSTANCE (*)()>(module, "fixture_resource_handle");
    auto set_resources = entry<void (*)(HINSTANCE)>(module, "fixture_set_resource_handle");
    auto instance = entry<HINSTANCE (*)()>(module, "fixture_instance_handle");
    auto name = entry<const char* (*)()>(module, "fixture_app_name");
    auto on_app_thread = entry<bool (*)()>(module, "fixture_on_app_thread");
    auto own = entry<bool (*)()>(module, "fixture_app_is_own");
    ASSERT_TRUE(init_calls && saw_static && resources && set_resources && instance && name && on_app_thread && own);

    EXPECT_EQ(init_calls(), 1);
    EXPECT_TRUE(saw_static());
    EXPECT_TRUE(own());
    EXPECT_EQ(instance(), module);
    EXPECT_EQ(resources(), module);
    EXPECT_STREQ(name(), "fw_app_fixture");
    EXPECT_TRUE(on_app_thread());

    // Loading again runs nothing more.
    HMODULE again = LoadLibraryA("fw_app_fixture.dll");
    EXPECT_EQ(again, module);
    EXPECT_EQ(init_calls(), 1);

    // The resource handle set on one thread is the one every thread sees; the worker has no
    // framework thread of its own.
    HMODULE data = LoadLibraryExA("fixture.dll", nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(data, nullptr);
    bool worker_on_app_thread = true;
    std::thread([&] {
        set_resources(data);
        worker_on_app_thread = on_app_thread();
    }).join();
    EXPECT_EQ(resources(), data);
    EXPECT_FALSE(worker_on_app_thread);
    set_resources(module);

    FreeLibrary(again);
    FreeLibrary(module);
    FreeLibrary(data);
}

}  // namespace
