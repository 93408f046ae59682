// The sanitizer tree must really be sanitized: CI runs this test there and fails without it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

bool sanitizer_expected() {
    const char* flag = std::getenv("PT_EXPECT_SANITIZER");
    return flag != nullptr && std::string(flag) == "1";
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

TEST(Build, SanitizerIsOn) {
    if (!sanitizer_expected()) GTEST_SKIP() << "not the sanitizer tree";
    EXPECT_TRUE(compiled_with_address_sanitizer());
    EXPECT_NE(dlsym(RTLD_DEFAULT, "__asan_init"), nullptr) << "the ASan runtime is not loaded";
    EXPECT_NE(dlsym(RTLD_DEFAULT, "__ubsan_handle_add_overflow"), nullptr)
        << "the UBSan runtime is not loaded";
}

}  // namespace
