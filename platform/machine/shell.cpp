// The machine's record of what the shell opened, and the processes it started.
#include "machine/shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include "machine/description_values.h"
#include "machine/machine.h"

// Records what was opened, keeps the browser command and the switch for running programs, and
// starts host processes. start() notes each child's pid in started_, from which wait_for_started()
// or the destructor collects it. The settings are only stored here: start() does not consult them,
// so that decision lies with its caller. After construction, the public methods reach the shared
// fields under lock_.
extern char** environ;

namespace machine {

Shell::Shell(Machine& machine) {
    const IniFile& ini = machine.description();
    const IniSection* section = ini.section("shell");
    if (section == nullptr) return;
    for (const IniEntry& e : section->entries) {
        if (equal_no_case(e.key, "browser")) {
            browser_ = split_command_line(e.value);
            if (browser_.empty()) ini.fail(e, "names no browser command");
        } else if (equal_no_case(e.key, "run programs")) {
            run_programs_ = optional_flag(ini, *section, e.key, false);
        } else {
            ini.fail(e, "unknown key of [shell]");
        }
    }
}

PT_MACHINE_PART(Shell);

Shell::~Shell() {
    // Collect what has ended already; a browser left open by a person keeps running.
    for (pid_t pid : started_) ::waitpid(pid, nullptr, WNOHANG);
}

void Shell::add(ShellOpening opening) {
    std::lock_guard guard(lock_);
    openings_.push_back(std::move(opening));
}

std::vector<ShellOpening> Shell::openings() const {
    std::lock_guard guard(lock_);
    return openings_;
}

void Shell::clear() {
    std::lock_guard guard(lock_);
    openings_.clear();
}

std::vector<std::string> Shell::browser() const {
    std::lock_guard guard(lock_);
    return browser_;
}

void Shell::set_browser(std::vector<std::string> command) {
    std::lock_guard guard(lock_);
    browser_ = std::move(command);
}

bool Shell::run_programs() const {
    std::lock_guard guard(lock_);
    return run_programs_;
}

void Shell::set_run_programs(bool on) {
    std::lock_guard guard(lock_);
    run_programs_ = on;
}

bool Shell::start(const std::vector<std::string>& command) {
    if (command.empty()) return false;
    std::vector<char*> argv;
    // The pointers borrow the strings of `command`, which outlive the call; argv must end with a
    // null.
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    std::lock_guard guard(lock_);
    started_.push_back(pid);
    return true;
}

std::vector<int> Shell::wait_for_started() {
    std::vector<pid_t> started;
    {
        std::lock_guard guard(lock_);
        // Taking the list out under the lock lets other threads go on during the waits, and no pid
        // is waited for twice.
        started.swap(started_);
    }
    std::vector<int> codes;
    for (pid_t pid : started) {
        int status = 0;
        // A child ended by a signal has no exit code and yields -1, as does a failed wait.
        const bool ended = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status);
        codes.push_back(ended ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

std::vector<std::string> split_command_line(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from `word` so that a pair of quotes with nothing inside still makes an empty
    // word: `a "b c" ""` gives three words.
    bool in_word = false;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_word) words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is cleared before reuse.
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    // The last word has no blank after it; an unclosed quote runs to the end of the line.
    if (in_word) words.push_back(std::move(word));
    return words;
}

}  // namespace machine
