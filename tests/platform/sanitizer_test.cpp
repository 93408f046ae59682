// The sanitizer trees must really be sanitized: CI runs this test there and fails without it.
// PT_EXPECT_SANITIZER says which: "1" the address and undefined-behaviour tree, "thread" the
// thread tree.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string sanitizer_expected() {
    const char* flag = std::getenv("PT_EXPECT_SANITIZER");
    return flag == nullptr ? std::string() : std::string(flag);
}

bool compiled_with_address_sanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

bool compiled_with_thread_sanitizer() {
#if defined(__SANITIZE_THREAD__)
    return true;
#else
    return false;
#endif
}

TEST(Build, SanitizerIsOn) {
    const std::string expected = sanitizer_expected();
    if (expected == "thread") {
        EXPECT_TRUE(compiled_with_thread_sanitizer());
        EXPECT_NE(dlsym(RTLD_DEFAULT, "__tsan_init"), nullptr) << "the TSan runtime is not loaded";
        return;
    }
    if (expected != "1") GTEST_SKIP() << "not a sanitizer tree";
    EXPECT_TRUE(compiled_with_address_sanitizer());
    EXPECT_NE(dlsym(RTLD_DEFAULT, "__asan_init"), nullptr) << "the ASan runtime is not loaded";
    EXPECT_NE(dlsym(RTLD_DEFAULT, "__ubsan_handle_add_overflow"), nullptr)
        << "the UBSan runtime is not loaded";
}

}  // namespace
