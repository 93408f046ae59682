// The management library's interface header: the entry table keeps its slot order and the
// values callers and the library agree on.
#include <cstddef>

#include <gtest/gtest.h>

#include "kvolink.h"

namespace {

// Pins the binary contract of the header at run time: the table's size, the position of the named
// entries, and the numeric constants. Offsets are counted in pointers, so the checks hold for 32
// and 64 bit builds; slot 6 is at byte 24 or 48.
TEST(KvoSdk, EntryTableHasSeventeenSlotsInOrder) {
    EXPECT_EQ(sizeof(KvoRtlProcs), 17 * sizeof(void*));
    const std::size_t slot = sizeof(void*);
    EXPECT_EQ(offsetof(KvoRtlProcs, KvoOpen), 0 * slot);
    EXPECT_EQ(offsetof(KvoRtlProcs, KvoClose), 1 * slot);
    EXPECT_EQ(offsetof(KvoRtlProcs, KvoOpenChannel), 3 * slot);
    EXPECT_EQ(offsetof(KvoRtlProcs, KvoCloseChannel), 4 * slot);
    EXPECT_EQ(offsetof(KvoRtlProcs, KvoGetObject), 6 * slot);
    EXPECT_EQ(offsetof(KvoRtlProcs, KvoSetObject), 9 * slot);
    EXPECT_EQ(offsetof(KvoRtlProcs, KvoGetDeviceId), 15 * slot);
}

// Renumbering a constant would break callers already built against the old value, even though
// everything recompiled together would still pass.
TEST(KvoSdk, StatusesAndTypesKeepTheirValues) {
    EXPECT_EQ(KVO_E_CONNECTION, 0x80000000u);
    EXPECT_EQ(KVO_E_NOENTRY, 0x80000007u);
    EXPECT_EQ(KVO_E_INVALIDARG, 0xF0000004u);
    EXPECT_EQ(KVO_E_TYPE, 0xC0000004u);
    EXPECT_EQ(KvoTypeEnum, 1);
    EXPECT_EQ(KvoTypeSignedInt, 2);
    EXPECT_EQ(KvoTypeString, 4);
    EXPECT_EQ(KvoTypeByte, 5);
    EXPECT_EQ(KvoTypeBinary, 8);
    EXPECT_EQ(KVO_TARGET_PORT_NAME, 3u);
    EXPECT_EQ(KVO_TARGET_HOST_ADDRESS, 4u);
}

}  // namespace
