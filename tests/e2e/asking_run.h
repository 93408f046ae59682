// Runs workbay with --ask, a person of the test's own answering each dialog and box it shows
// through its standard input: for runs whose dialogs cannot be known in advance (faults, every
// feature on every port).
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "workbay_run.h"

extern char** environ;

// What workbay showed before it asked for a step.
struct Question {
    bool box = false;              // a message box; else a dialog
    std::string caption;           // the dialog's caption or the box's caption and text
    std::vector<int> buttons;      // a dialog's push buttons that are shown and enabled
    std::vector<std::string> box_buttons;  // a box's buttons: ok, cancel, yes, no, ...
};

inline Question ParseQuestion(const std::string& text) {
    static const std::regex dialog(R"re((^|your step> )dialog "(.*)")re");
    static const std::regex box(R"re((^|your step> )message box "(.*)$)re");
    static const std::regex button(R"re(^  \[(\d+)\] (default )?button ")re");
    static const std::regex box_buttons(R"(^  buttons:(.*)$)");
    Question question;
    std::istringstream lines(text);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, match, dialog)) {
            question = Question{false, match[2].str(), {}, {}};
        } else if (std::regex_search(line, match, box)) {
            question = Question{true, match[2].str(), {}, {}};
        } else if (!question.box && std::regex_search(line, match, button) &&
                   line.find("(hidden)") == std::string::npos &&
                   line.find("(disabled)") == std::string::npos) {
            question.buttons.push_back(std::stoi(match[1].str()));
        } else if (question.box && std::regex_search(line, match, box_buttons)) {
            std::istringstream names(match[1].str());
            for (std::string name; names >> name;) question.box_buttons.push_back(name);
        }
    }
    return question;
}

struct AskingRun {
    bool exited = false;  // it ended by itself: no crash, no hang
    int exit_code = -1;
    std::string output;
    long peak_rss_kb = 0;
};

// Runs workbay with `arguments` and `tmp` as its TMPDIR; `person` gives the step for each question
// and `on_line` sees each line of output as it comes (with workbay's process id). A run that
// prints nothing for `silence` hangs, and is killed.
inline AskingRun RunWorkbayAsking(const std::vector<std::string>& arguments, const std::string& tmp,
                                  std::chrono::seconds silence,
                                  const std::function<std::string(const Question&)>& person,
                                  const std::function<void(const std::string&, pid_t)>& on_line = {}) {
    AskingRun run;
    int out[2];
    int in[2];
    if (::pipe(out) != 0) return run;
    if (::pipe(in) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    const std::string program = (program_folder() / "workbay").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment{"TMPDIR=" + tmp};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) environment.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(in[0]);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(in[1]);
        return run;
    }
    constexpr std::string_view kPrompt = "your step> ";
    std::string line;
    std::string question;  // what workbay showed since its last prompt
    char chunk[65536];
    for (;;) {
        pollfd ready{out[0], POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(silence.count() * 1000)) <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        run.output.append(chunk, static_cast<std::size_t>(n));
        for (ssize_t i = 0; i < n; ++i) {
            question += chunk[i];
            if (question.ends_with(kPrompt)) {
                const std::string step = person(ParseQuestion(question)) + "\n";
                question.clear();
                if (::write(in[1], step.data(), step.size()) != static_cast<ssize_t>(step.size())) break;
            }
            if (chunk[i] != '\n') {
                line += chunk[i];
            } else {
                if (on_line) on_line(line, pid);
                line.clear();
            }
        }
    }
    ::close(out[0]);
    ::close(in[1]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.exited = WIFEXITED(status);
    run.exit_code = run.exited ? WEXITSTATUS(status) : -1;
    run.peak_rss_kb = usage.ru_maxrss;
    return run;
}
