// The message box of every tool: right to left only when the resource module says "RTOL".
#include <gtest/gtest.h>

#include "beside_the_program.h"
#include "fw/app.h"
#include "machine/machine.h"
#include "machine/user.h"
#include "plugin/ui_helpers.h"
#include "win/kernel32/module.h"
#include "win/user32/message_box.h"

namespace {


// Shows boxes through ShowMessage on a simulated machine and reads them back, each time installing
// a fresh machine and setting the resource module first, since the text and the reading order come
// from that module.
TEST(ShowMessage, ReadingOrderFollowsTheResourceModule) {
    struct Case {
        const char* module;
        UINT added;
    };
    for (const Case c : {Case{"right_to_left.rsc", MB_RTLREADING | MB_RIGHT},
                         Case{"kavplugin.rsc", 0u}}) {
        // A new machine for each case drops the box of the case before, so exactly one is counted
        // below.
        machine::install(std::make_unique<machine::Machine>());
        HMODULE module = plugin_test::open_data_module(c.module);
        ASSERT_NE(module, nullptr) << c.module;
        AfxSetResourceHandle(module);
        EXPECT_EQ(ShowMessage(nullptr, 7594, "Kestrel 5400 Series", MB_OK | MB_ICONSTOP), IDOK);
        const auto boxes = machine::current().part<machine::User>().message_boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.module;
        // Where nothing is added, the equality also proves that neither right-to-left flag slipped
        // in.
        EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONSTOP | c.added) << c.module;
        EXPECT_EQ(boxes[0].caption, "Kestrel 5400 Series");
        EXPECT_EQ(boxes[0].text,
                  "The computer is unable to establish two-way communication with the device.");
        FreeLibrary(module);
    }
}

TEST(ShowMessage, MissingTextIsEmpty) {
    machine::install(std::make_unique<machine::Machine>());
    AfxSetResourceHandle(plugin_test::open_data_module("kavplugin.rsc"));
    ShowMessage(nullptr, 65000u, "caption", MB_OK);
    const auto boxes = machine::current().part<machine::User>().message_boxes();
    // An id without a string still shows a box, with empty text.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "");
}

}  // namespace
