// What the shell and the help viewer were asked to open, and how the machine opens it: every
// request is recorded; a page can be handed to a real browser and a program really run, when
// the machine says so. The [shell] section of machine.ini:
//   browser = chromium --headless     a command (words split as on a command line) that is given
//                                     each page the shell opens, as one more argument (its host
//                                     path); without it no browser runs
//   run programs = yes                programs the shell opens really run (default no)
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

#include "win/types.h"

namespace machine {

class Machine;

struct ShellOpening {
    enum class Kind {
        refused,  // not opened: `result` says why
        page,     // a web page, opened in the browser
        help,     // a help file, opened in the help viewer
        program,  // a program, started with `arguments`
    };
    std::string function;                // "ShellExecuteA" or "HtmlHelpA"
    std::string verb;                    // the shell's verb ("open"); "" for the help viewer
    std::string path;                    // the file as the caller named it
    std::string host_path;               // where it lies on the host; "" when refused
    std::string parameters;              // the parameters as given
    std::vector<std::string> arguments;  // the parameters a program gets, one per argument
    std::string directory;
    int show = 0;
    UINT help_command = 0;
    DWORD_PTR help_data = 0;  // the help viewer's context number
    Kind kind = Kind::refused;
    int result = 0;        // ShellExecuteA's error (2 file not found, 31 no association); 0 when opened
    bool started = false;  // handed to the real browser, or run
};

class Shell {
public:
    explicit Shell(Machine& machine);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    void add(ShellOpening opening);
    std::vector<ShellOpening> openings() const;
    void clear();

    // The browser command; empty: pages are only recorded.
    std::vector<std::string> browser() const;
    void set_browser(std::vector<std::string> command);
    bool run_programs() const;
    void set_run_programs(bool on);

    // Starts `command` (the program, by path or looked up in PATH, then its arguments) with no
    // shell in between; false when it does not start.
    bool start(const std::vector<std::string>& command);
    // Waits for every process started so far to end; their exit codes in the order they started
    // (-1 for one that did not end normally). The list is then empty.
    std::vector<int> wait_for_started();

private:
    mutable std::mutex lock_;
    std::vector<ShellOpening> openings_;
    std::vector<std::string> browser_;
    bool run_programs_ = false;
    std::vector<pid_t> started_;
};

// A command line cut into its words: blanks and tabs separate, double quotes group (and are
// dropped); nothing else is special.
std::vector<std::string> split_command_line(const std::string& line);

}  // namespace machine
