// The shell's "open" and the help viewer: what opens, how it is recorded, and what really runs
// when the machine says so.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "machine/machine.h"
#include "machine/shell.h"
#include "platform/test_machine.h"
#include "win/shell32/shell.h"

namespace {

using machine::ShellOpening;

// Calls to ShellExecuteA and HtmlHelpA leave a record in the current machine's shell part, and the
// tests compare those records with what the calls returned. The fixture first writes a page, a
// help file, a program and a text file into the machine's drive_c folder, which the calls see as
// drive C. Records accumulate until they are cleared, so a test that opens several things reads
// them by index. Programs start only after a browser is set or running programs is switched on,
// and their exit codes are then collected by waiting.
machine::Shell& shell() { return machine::current().part<machine::Shell>(); }

// ShellExecuteA returns a number dressed as an instance handle: above 32 means success, and lower
// values are error codes.
INT_PTR answer(HINSTANCE instance) { return reinterpret_cast<INT_PTR>(instance); }

class ShellTest : public testing::Test {
protected:
    // The default argument lets the test framework construct the fixture without arguments, while
    // a derived fixture can pass machine settings.
    explicit ShellTest(const std::string& machine_ini = "") : machine_(machine_ini) {
        machine_.write("drive_c/Pages/UsageTally.html", "<HTML></HTML>");
        machine_.write("drive_c/Help/guide.chm", "help");
        machine_.write("drive_c/Models/Inkjet/tvstub.exe", "");
        machine_.write("drive_c/Notes/readme.txt", "text");
    }
    pt_test::TestMachine machine_;
};

TEST_F(ShellTest, OpensByKindAndRefusesTheRest) {
    // A result of 0 stands for success: the record must hold exactly 0, while the call itself must
    // return more than 32. For a refusal both hold the same error code.
    struct Case {
        const char* verb;
        const char* file;
        ShellOpening::Kind kind;
        INT_PTR result;
    };
    // Kept in a named string because the table stores only its character pointer, which must stay
    // valid through the loop.
    const std::string linux_page = machine_.path("drive_c/Pages/UsageTally.html");
    const Case cases[] = {
        {"open", "C:\\Pages\\UsageTally.html", ShellOpening::Kind::page, 0},
        {nullptr, "c:/pages/usagetally.HTML", ShellOpening::Kind::page, 0},
        {"open", linux_page.c_str(), ShellOpening::Kind::page, 0},
        {"open", "C:\\Help\\guide.chm", ShellOpening::Kind::help, 0},
        // A program named without its extension is found, as the shell finds one.
        {"open", "C:\\Models\\Inkjet\\tvstub", ShellOpening::Kind::program, 0},
        {"open", "C:\\Models\\Inkjet\\tvstub.exe", ShellOpening::Kind::program, 0},
        {"open", "C:\\Notes\\readme.txt", ShellOpening::Kind::refused, SE_ERR_NOASSOC},
        {"open", "C:\\Pages", ShellOpening::Kind::refused, SE_ERR_NOASSOC},
        {"print", "C:\\Pages\\UsageTally.html", ShellOpening::Kind::refused, SE_ERR_NOASSOC},
        {"open", "C:\\Pages\\Missing.html", ShellOpening::Kind::refused, SE_ERR_FNF},
        {"open", "", ShellOpening::Kind::refused, SE_ERR_FNF},
        {"open", nullptr, ShellOpening::Kind::refused, SE_ERR_FNF},
        // Relative paths never open, whatever the current folder holds.
        {"open", "Pages\\UsageTally.html", ShellOpening::Kind::refused, SE_ERR_FNF},
        {"open", "\\tvstub", ShellOpening::Kind::refused, SE_ERR_FNF},
    };
    for (const Case& c : cases) {
        // A null file pointer cannot be streamed as text, so it gets a label.
        SCOPED_TRACE(c.file == nullptr ? "(null)" : c.file);
        // Clearing per case is what makes the later check for exactly one record meaningful.
        shell().clear();
        const INT_PTR result = answer(ShellExecuteA(nullptr, c.verb, c.file, "", nullptr, SW_SHOWNORMAL));
        if (c.result == 0) EXPECT_GT(result, 32);
        else EXPECT_EQ(result, c.result);
        const auto openings = shell().openings();
        ASSERT_EQ(openings.size(), 1u);
        EXPECT_EQ(openings[0].function, "ShellExecuteA");
        EXPECT_EQ(openings[0].kind, c.kind);
        EXPECT_EQ(openings[0].result, c.result);
        // A host path is recorded for whatever opened and left empty for whatever was refused.
        EXPECT_EQ(openings[0].host_path.empty(), c.kind == ShellOpening::Kind::refused);
        // Nothing runs on a machine that does not ask for it.
        EXPECT_FALSE(openings[0].started);
    }
}

TEST_F(ShellTest, ProgramParametersAreArgumentsNotACommand) {
    ShellExecuteA(nullptr, "open", "C:\\Models\\Inkjet\\tvstub",
                  " - addadevice -usbsetup - wbx - ipaddress10.0.0.7;rm -rf \"$HOME x\"", nullptr,
                  SW_SHOWNORMAL);
    const auto openings = shell().openings();
    ASSERT_EQ(openings.size(), 1u);
    // The record names the file that was found, with the extension the caller left out.
    EXPECT_EQ(openings[0].host_path, machine_.path("drive_c/Models/Inkjet/tvstub.exe"));
    EXPECT_EQ(openings[0].arguments,
              (std::vector<std::string>{"-", "addadevice", "-usbsetup", "-", "wbx", "-",
                                        "ipaddress10.0.0.7;rm", "-rf", "$HOME x"}));
}

TEST_F(ShellTest, HelpViewerOpensAContextOfAnExistingFile) {
    // Doubled separators name the same file.
    HWND viewer = HtmlHelpA(nullptr, "C:\\\\Help\\\\guide.chm", HH_HELP_CONTEXT, 5000);
    EXPECT_NE(viewer, nullptr);
    // The file exists, but this command is not the context one, so no viewer opens. The next three
    // calls fail for a relative path, a missing file and a folder.
    EXPECT_EQ(HtmlHelpA(nullptr, "C:\\Help\\guide.chm", HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_EQ(HtmlHelpA(nullptr, "Help\\guide.chm", HH_HELP_CONTEXT, 1), nullptr);
    EXPECT_EQ(HtmlHelpA(nullptr, "C:\\Help\\missing.chm", HH_HELP_CONTEXT, 1), nullptr);
    EXPECT_EQ(HtmlHelpA(nullptr, "C:\\Help", HH_HELP_CONTEXT, 1), nullptr);
    const auto openings = shell().openings();
    // Refused calls are recorded too, so five calls give five records.
    ASSERT_EQ(openings.size(), 5u);
    EXPECT_EQ(openings[0].function, "HtmlHelpA");
    EXPECT_EQ(openings[0].kind, ShellOpening::Kind::help);
    EXPECT_EQ(openings[0].help_command, HH_HELP_CONTEXT);
    EXPECT_EQ(openings[0].help_data, 5000u);
    EXPECT_EQ(openings[0].host_path, machine_.path("drive_c/Help/guide.chm"));
    // Starts at 1 because record 0 is the one that succeeded.
    for (std::size_t i = 1; i < openings.size(); ++i)
        EXPECT_EQ(openings[i].kind, ShellOpening::Kind::refused) << i;
}

TEST_F(ShellTest, PageGoesToTheConfiguredBrowser) {
    // `test -f <page>` succeeds only when it is given the page's host path.
    shell().set_browser({"test", "-f"});
    ShellExecuteA(nullptr, "open", "C:\\Pages\\UsageTally.html", "", nullptr, SW_SHOWNORMAL);
    // Asserted first, since without a started process the wait below would have no exit code to
    // return.
    ASSERT_TRUE(shell().openings().at(0).started);
    EXPECT_EQ(shell().wait_for_started(), std::vector<int>{0});
    // A help file or a program is not a page.
    ShellExecuteA(nullptr, "open", "C:\\Help\\guide.chm", "", nullptr, SW_SHOWNORMAL);
    // Nothing was cleared, so the help file is the second record.
    EXPECT_FALSE(shell().openings().at(1).started);
    // The browser's exit code was already taken by the earlier wait, so an empty list means
    // nothing new was started.
    EXPECT_TRUE(shell().wait_for_started().empty());
}

TEST_F(ShellTest, ProgramsRunWithTheirArgumentsWhenTheMachineSaysSo) {
    // The program writes its arguments, one per line, beside itself.
    machine_.write("drive_c/Tools/echo.exe",
                   "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.txt\"\n");
    ::chmod(machine_.path("drive_c/Tools/echo.exe").c_str(), 0700);
    // Switched on after the script is written and made executable, which the host needs to run it.
    shell().set_run_programs(true);
    ShellExecuteA(nullptr, "open", "C:\\Tools\\echo", "one \"two words\" $(touch x);three",
                  nullptr, SW_SHOWNORMAL);
    ASSERT_TRUE(shell().openings().at(0).started);
    // The wait must come before the read, because the started program writes the file.
    EXPECT_EQ(shell().wait_for_started(), std::vector<int>{0});
    // Four arguments arrive: the quoted pair stays one, while "$(touch x);three" splits at its
    // blank into two and is not executed.
    EXPECT_EQ(machine_.read("drive_c/Tools/arguments.txt"), "one\ntwo words\n$(touch\nx);three\n");
}

class ShellFromDescription : public ShellTest {
protected:
    // The same two settings as the tests above, but read from the machine's description text when
    // the base is constructed.
    ShellFromDescription() : ShellTest("[shell]\nbrowser = \"test\" -f\nrun programs = yes\n") {}
};

TEST_F(ShellFromDescription, ReadsBrowserAndPrograms) {
    // The quotes around "test" group a word and are not part of it, so the command comes out as
    // two plain words.
    EXPECT_EQ(shell().browser(), (std::vector<std::string>{"test", "-f"}));
    EXPECT_TRUE(shell().run_programs());
}

TEST(ShellDescription, BadEntriesNameTheirLine) {
    EXPECT_EQ(pt_test::description_error("[shell]\nbrowser =\n"),
              "machine.ini:2: browser: names no browser command");
    EXPECT_EQ(pt_test::description_error("[shell]\nrun programs = maybe\n"),
              "machine.ini:2: run programs: expected yes or no, not 'maybe'");
    // A misspelt key is an error instead of being silently ignored.
    EXPECT_EQ(pt_test::description_error("[shell]\nbrowsers = x\n"),
              "machine.ini:2: browsers: unknown key of [shell]");
}

TEST(CommandLines, SplitAtBlanksWithQuotesGrouping) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Blanks alone give no word, but an empty pair of quotes gives one empty word. Quotes may open
    // in the middle of a word and join to it, and an unclosed quote runs to the end of the line.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a  b\tc", {"a", "b", "c"}},
        {"\"two words\" x", {"two words", "x"}},
        {"pre\"fix ed\"", {"prefix ed"}},
        {"\"\"", {""}},
        {"a \"unclosed b", {"a", "unclosed b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(machine::split_command_line(c.line), c.words) << c.line;
}

}  // namespace
