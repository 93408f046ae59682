// Device objects made from the host's settings: the route follows the reach query.
#include <gtest/gtest.h>

#include "devaccess/device_deviceid.h"
#include "devaccess/kvo_device.h"
#include "fake_host.h"
#include "plugin/host_device.h"

namespace {

// Makes devices from a fake host's settings and tells their class by dynamic_cast: reach 2 gives a
// CDeviceKvo, while 0, 1 and 3 give a CDeviceDeviceId. CreateHostDeviceIdDevice gives the latter
// whatever the reach, and each device made goes back through DestroyHostDevice.
TEST(CreateHostDevice, ReachTwoTakesTheManagementLibraryElseTheDeviceId) {
    struct Case {
        int reach;
        bool management;
    };
    for (const Case c : {Case{2, true}, Case{1, false}, Case{0, false}, Case{3, false}}) {
        FakeHost host;
        host.set_reach("CLEAN", c.reach);
        host.set("Device", "KVOLibrary", "kvolink12.dll");
        ADevice* device = CreateHostDevice(&host, "CLEAN");
        ASSERT_NE(device, nullptr) << c.reach;
        EXPECT_EQ(dynamic_cast<CDeviceKvo*>(device) != nullptr, c.management) << c.reach;
        EXPECT_EQ(dynamic_cast<CDeviceDeviceId*>(device) != nullptr, !c.management) << c.reach;
        DestroyHostDevice(device);
        ADevice* deviceId = CreateHostDeviceIdDevice(&host);
        EXPECT_NE(dynamic_cast<CDeviceDeviceId*>(deviceId), nullptr) << c.reach;
        DestroyHostDevice(deviceId);
    }
}

TEST(CreateHostDevice, NoHostGivesNoDevice) {
    EXPECT_EQ(CreateHostDevice(nullptr, "CLEAN"), nullptr);
    EXPECT_EQ(CreateHostDeviceIdDevice(nullptr), nullptr);
    // Destroying no device must do nothing, so a caller can hand back whatever the create calls
    // returned without a check.
    DestroyHostDevice(nullptr);
}

}  // namespace
