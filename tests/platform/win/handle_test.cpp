// Kernel handles and the per-thread last error.
#include <gtest/gtest.h>

#include <thread>

#include "win/error.h"
#include "win/kernel_object.h"

namespace {

// The flag belongs to the test and must outlive the handle, since on_close writes through the
// pointer.
struct Probe : win::KernelObject {
    bool* closed;
    explicit Probe(bool* c) : closed(c) {}
    void on_close() override { *closed = true; }
};

TEST(Handles, CloseOnceThenInvalid) {
    bool closed = false;
    HANDLE h = win::register_handle(std::make_shared<Probe>(&closed));
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_NE(win::find_handle_as<Probe>(h), nullptr);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_TRUE(closed);
    // The closed value is no longer in the handle table, so a second close fails without reaching
    // the probe.
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(win::find_handle(h), nullptr);
}

TEST(LastError, IsPerThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    // Starting at 1 shows that the 0 checked below was written by the new thread; join completes
    // that write before it is read.
    DWORD seen_there = 1;
    std::thread([&] { seen_there = GetLastError(); }).join();
    EXPECT_EQ(seen_there, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, 122u);
    EXPECT_EQ(ERROR_PRINT_CANCELLED, 63u);
}

}  // namespace
