// The framework's wait cursor: the hourglass for the life of the object, nested waits included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/wait_cursor.h"
#include "machine/machine.h"
#include "machine/user.h"
#include "win/kernel32/time.h"
#include "win/user32/message_box.h"

namespace {

// Reads the cursor changes recorded by the machine's user part as name@milliseconds, so that one
// test can check both which cursor CWaitCursor shows and when, across nesting, Restore and
// destruction.
std::vector<std::string> Cursors() {
    std::vector<std::string> out;
    for (const auto& c : machine::current().part<machine::User>().cursors())
        out.push_back(c.cursor + "@" + std::to_string(c.time_ms));
    return out;
}

TEST(WaitCursor, ShownForItsLifeAndNestedWaitsEndInOrder) {
    machine::install(std::make_unique<machine::Machine>());
    {
        CWaitCursor outer;
        Sleep(100);
        {
            CWaitCursor inner;  // already the hourglass: nothing changes
            Sleep(50);
        }
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        outer.Restore();
        Sleep(10);
    }
    // Leaving the block ends outer and brings the arrow back at 100 + 50 + 10 = 160 ms. The end of
    // inner at 150 adds no entry of its own to the list.
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(Cursors(), (std::vector<std::string>{"wait@0", "arrow@150", "wait@150", "arrow@160"}));
    machine::install(std::make_unique<machine::Machine>());
}

}  // namespace
