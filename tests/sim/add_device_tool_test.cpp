// The add-device tool as the machine starts it through the shell: a program in the model's
// folder that gets the parameters as its arguments and records them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "machine/machine.h"
#include "machine/shell.h"
#include "platform/program_folder.h"
#include "platform/test_machine.h"
#include "win/shell32/shell.h"

namespace {

namespace fs = std::filesystem;

TEST(AddDeviceTool, StartedThroughTheShellRecordsItsArguments) {
    // The setting lets the shell start the file as a real process.
    pt_test::TestMachine machine("[shell]\nrun programs = yes\n");
    const fs::path tool = fs::path(pt_test::program_folder()) / "tvstub";
    const std::string models = machine.path("drive_c/Program Files/Torvane/Models/Kestrel");
    fs::create_directories(models);
    // The link carries the .exe ending while the call below leaves it out, so the shell has to add
    // it.
    fs::create_symlink(tool, models + "/tvstub.exe");
    const std::string record = machine.path("tvstub.record");
    ::setenv("TVSTUB_RECORD", record.c_str(), 1);

    const INT_PTR answer = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", "C:\\Program Files\\Torvane\\Models\\Kestrel\\tvstub",
                      " - addadevice -usbsetup - wbx - ipaddress10.0.0.7", nullptr, SW_SHOWNORMAL));
    // ShellExecute reports success with a value above 32.
    EXPECT_GT(answer, 32);
    auto& shell = machine::current().part<machine::Shell>();
    // Waits for the program to end, with exit code 0, before its record is read.
    EXPECT_EQ(shell.wait_for_started(), std::vector<int>{0});
    ::unsetenv("TVSTUB_RECORD");
    // One argument to a line. Spaces separate them, so a lone dash is an argument by itself, and
    // the leading space adds none.
    EXPECT_EQ(machine.read("tvstub.record"),
              "-\naddadevice\n-usbsetup\n-\nwbx\n-\nipaddress10.0.0.7\n\n");
    ASSERT_EQ(shell.openings().size(), 1u);
    EXPECT_TRUE(shell.openings()[0].started);
}

}  // namespace
