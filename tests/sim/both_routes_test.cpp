// One simulated printer read by the device library over both routes, the device id and counters
// (device kind 1) and the management library (kind 2): they answer alike.
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "devaccess/device.h"
#include "machine_with_printers.h"

namespace sim {
namespace {

using DevicePtr = std::unique_ptr<ADevice, void (*)(ADevice*)>;

// What varies between the runs: the command set the printer names in its identity and the version
// of its status.
struct Route {
    const char* command_set;
    int status_version;
};

class BothRoutes : public test::MachineWithPrinters, public testing::WithParamInterface<Route> {
protected:
    void SetUp() override {
        MachineWithPrinters::SetUp();
        machine::UsbInterfaceDescription usb;
        usb.base_name = "USB";
        usb.port_number = 1;
        machine::current().part<machine::Printers>().add_usb_interface(usb);
        // The printer is set up here, before a test creates its devices, so both routes read the
        // same state.
        usb_printer->update([](PrinterState& s) {
            s.identity.command_set = GetParam().command_set;
            s.status_version = GetParam().status_version;
            s.pens[1].status = 2;  // the second printhead needs replacing
            const int statuses[] = {0, 1, 4, 10};
            // The first two pens are the printheads, so supply i is pen 2 + i. The levels become
            // 3, 23, 43 and 63, all different, so that mixed-up supplies would show.
            for (int i = 0; i < 4; ++i) {
                s.pens[2 + static_cast<std::size_t>(i)].status = statuses[i];
                s.pens[2 + static_cast<std::size_t>(i)].level = 3 + 20 * i;
            }
        });
    }

    // The pointer hands the device back through DestroyDevice. When CreateDevice returns null the
    // deleter isn't called.
    DevicePtr device(int kind) {
        return DevicePtr(CreateDevice(kind, "Kestrel 5400 Series", 2, DeviceOptions{}, INVALID_HANDLE_VALUE),
                         DestroyDevice);
    }
};

TEST_P(BothRoutes, AnswerTheSameIdentityPensAndPrintheads) {
    auto by_id = device(1);
    auto by_library = device(2);
    ASSERT_NE(by_id, nullptr);
    ASSERT_NE(by_library, nullptr);
    // Pointers to members let the same five getters run on both devices.
    for (auto read : {&ADevice::GetModelName, &ADevice::GetSerialNumber, &ADevice::GetProductNumber,
                      &ADevice::GetFirmwareVersion, &ADevice::GetDateCode}) {
        std::string a, b;
        EXPECT_TRUE(((*by_id).*read)(a));
        EXPECT_TRUE(((*by_library).*read)(b));
        EXPECT_EQ(a, b);
        // Two empty answers would also be equal, so the text must hold something.
        EXPECT_FALSE(a.empty());
    }
    std::vector<CPenSupply> supplies_a, supplies_b;
    // The device-id route reads the level only when it is asked for (4); the management route always.
    ASSERT_TRUE(by_id->GetPenSupplies(&supplies_a, 3 | 4));
    ASSERT_TRUE(by_library->GetPenSupplies(&supplies_b, 3));
    ASSERT_EQ(supplies_a.size(), 4u);
    // The loop below uses one index for both lists, so their sizes must agree first.
    ASSERT_EQ(supplies_b.size(), supplies_a.size());
    for (std::size_t i = 0; i < supplies_a.size(); ++i) {
        SCOPED_TRACE("supply " + std::to_string(i + 1));
        EXPECT_EQ(supplies_a[i].status, supplies_b[i].status);
        EXPECT_EQ(supplies_a[i].colorMask, supplies_b[i].colorMask);
        EXPECT_EQ(supplies_a[i].level, supplies_b[i].level);
        EXPECT_EQ(supplies_a[i].flag3, supplies_b[i].flag3);
        EXPECT_EQ(supplies_a[i].flag4, supplies_b[i].flag4);
    }
    EXPECT_EQ(supplies_a[1].status, 1);
    // The third supply was given status 4 and level 43, so the 0 comes from its status and not
    // from an empty cartridge.
    EXPECT_EQ(supplies_a[2].level, 0);  // a failed supply shows no level
    std::vector<CPrintHead> heads_a, heads_b;
    ASSERT_TRUE(by_id->GetPrintheads(&heads_a));
    ASSERT_TRUE(by_library->GetPrintheads(&heads_b));
    ASSERT_EQ(heads_a.size(), 2u);
    ASSERT_EQ(heads_b.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(heads_a[i].state, heads_b[i].state);
        EXPECT_EQ(heads_a[i].colorMask, heads_b[i].colorMask);
    }
    // Pen 1 was given status 2 in SetUp, and both routes must report it as the state of the second
    // printhead.
    EXPECT_EQ(heads_a[1].state, 2);
}

// The versions 3, 4 and 0 each come with a different command set, so the routes are compared three
// times.
INSTANTIATE_TEST_SUITE_P(Languages, BothRoutes,
                         testing::Values(Route{"DYN,PCL,PJL", 3}, Route{"DYN,VRY", 4}, Route{"DYN,PCL", 0}));

}  // namespace
}  // namespace sim
