// A long run of random presses and host commands in one workbay run, on the example machine with
// faults armed at random through machine.ini (printer gone or busy, short writes, garbled device
// ids, a library or its entry missing, a failing component, a lost connection) and sections
// reached on both routes. Seeded, so a run can be repeated: no crash, no hang, the person is shown
// something at every press, the memory after the first hundred presses stays within 5 MB of the
// run's peak, and no file is left behind in the temporary folder or beside the configuration.
//
// PT_SOAK_PRESSES (default 300) and PT_SOAK_SEED (default 1) choose the run; bench/soak.sh runs
// it with 10,000 presses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "workbay_run.h"

extern char** environ;

namespace {

constexpr int kFirstPresses = 100;
constexpr long kGrowthLimitKb = 5 * 1024;

unsigned from_environment(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

// The services page of the example configuration and the host commands the plug-in knows.
const std::vector<std::string> kFeatures = {"CLEAN", "ALIGN", "PQDIAG", "CONFIG",
                                            "CONTROLPANELLANG", "POWERSETTINGS", "DPOF"};
const std::vector<std::string> kCommands = {"UsageTally", "TorvaneAssistline", "OVERWRITEINI",
                                            "wirelessnetworktestpage", "wirelessnotsupported", "About"};
struct FaultKind {
    const char* section;  // the [fault ...] section's name
    const char* value;    // its error, bytes or answer
};
const FaultKind kFaultKinds[] = {
    {"CreateFileA", "2"},                  // the printer is switched off or unplugged
    {"OpenPrinterA", "1801"},              // the queue is gone
    {"DeviceIoControl", "31"},             // the device does not answer its id
    {"StartDocPrinterA", "62"},            // the queue is full: busy
    {"WritePrinter", "170"},               // busy
    {"WriteFile", "170"},                  // busy
    {"short writes", "3"},                 // writes cut short
    {"device id", "empty"},                // no device id
    {"device id", "no nul"},               // a device id without its end
    {"device id", "MFG:Torvane;MDL:;CMD:PCL;S:zz9;Z:0D"},  // a garbled device id
    {"LoadLibraryA", "126"},               // the management library is missing
    {"GetProcAddress", "127"},             // its start entry is missing
    {"KvoOpen", "0x80000001"},             // the library finds no printer
    {"KvoGetObject", "0x80000007"},        // an entry the library lacks
    {"kvolink12.dll", "0x80000000"},       // the connection is lost
    {"CoCreateInstance", "0x80004005"},    // the usage-data component fails
};
const char* const kTargets[] = {"", "Kestrel 5400 Series", "USB001", "kvolink12.dll",
                                "_KVOInitRtlProcs@12"};

std::string ExampleText(const char* relative) {
    const std::filesystem::path path = source_folder() / relative;
    std::string text(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// The example machine with the run's faults.
std::string MachineWithFaults(std::mt19937& random, unsigned presses) {
    std::ostringstream text;
    text << ExampleText("examples/machine/machine.ini") << "\n";
    const unsigned faults = presses / 5 + 5;
    for (unsigned i = 0; i < faults; ++i) {
        const FaultKind& kind = kFaultKinds[random() % std::size(kFaultKinds)];
        const std::string section = kind.section;
        const char* key = section == "short writes" ? "bytes" : section == "device id" ? "answer" : "error";
        text << "[fault " << section << "]\n" << key << " = " << kind.value << "\n";
        if (const char* target = kTargets[random() % std::size(kTargets)]; *target != '\0')
            text << "target = " << target << "\n";
        text << "skip = " << random() % (presses * 2) << "\ntimes = " << 1 + random() % 8 << "\n";
    }
    return text.str();
}

// The example configuration with each feature reached on a route of its own.
std::string ConfigurationWithRoutes(std::mt19937& random) {
    std::string text = ExampleText("examples/workbay.ini");
    std::string routes = "[Reach]\n";
    for (const std::string& feature : kFeatures)
        routes += feature + " = " + std::to_string(1 + random() % 2) + "\n";
    const auto at = text.find("[Reach]\n");
    return at == std::string::npos ? text + routes : text.replace(at, 8, routes);
}

struct SoakRun {
    bool exited = false;  // it ended by itself (no crash, no hang)
    int exit_code = -1;
    std::string output;
    long rss_after_first_kb = 0;
    long peak_rss_kb = 0;
};

long resident_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The person at the screen: a step picked at random among those that answer the question workbay
// showed before its prompt (a button of the dialog that is shown and enabled, Escape or Enter; a
// button of a message box).
std::string PickStep(const std::string& question, std::mt19937& random) {
    std::vector<std::string> steps;
    std::istringstream lines(question);
    std::string line;
    const std::regex button(R"(^  \[(\d+)\] (default )?button ")");
    const std::regex box_buttons(R"(^  buttons:(.*)$)");
    bool dialog = false;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (line.find("dialog \"") != std::string::npos) {
            dialog = true;
            steps = {"escape", "enter"};
        } else if (dialog && std::regex_search(line, match, button) &&
                   line.find("(hidden)") == std::string::npos &&
                   line.find("(disabled)") == std::string::npos) {
            steps.push_back("press " + match[1].str());
        } else if (std::regex_search(line, match, box_buttons)) {
            dialog = false;
            steps.clear();
            std::istringstream names(match[1].str());
            for (std::string name; names >> name;) steps.push_back("answer " + name);
        }
    }
    return steps.empty() ? "escape" : steps[random() % steps.size()];
}

// Runs workbay with the arguments, answering its questions through standard input, `tmp` as its
// TMPDIR; notes the resident memory when the press after the first hundred begins; kills it after
// `silence` without output.
SoakRun RunWorkbay(const std::vector<std::string>& arguments, std::mt19937& random,
                   const std::string& tmp, std::chrono::seconds silence) {
    SoakRun run;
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
        if (std::string(*e).rfind("TMPDIR=", 0) != 0) environment.emplace_back(*e);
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
    const std::regex press_line(R"((^|your step> )press [A-Z]+  )");
    constexpr std::string_view kPrompt = "your step> ";
    int presses = 0;
    std::string line;
    std::string question;  // what workbay showed since its last prompt
    char chunk[65536];
    for (;;) {
        pollfd ready{out[0], POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(silence.count() * 1000)) <= 0) {
            ::kill(pid, SIGKILL);  // a hang
            break;
        }
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        run.output.append(chunk, static_cast<std::size_t>(n));
        for (ssize_t i = 0; i < n; ++i) {
            question += chunk[i];
            if (question.ends_with(kPrompt)) {
                const std::string step = PickStep(question, random) + "\n";
                question.clear();
                if (::write(in[1], step.data(), step.size()) != static_cast<ssize_t>(step.size())) break;
            }
            if (chunk[i] != '\n') {
                line += chunk[i];
                continue;
            }
            if (std::regex_search(line, press_line) && ++presses == kFirstPresses + 1)
                run.rss_after_first_kb = resident_kb(pid);
            line.clear();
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

std::set<std::string> FilesBelow(const std::filesystem::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
}

TEST(Soak, RandomPressesUnderRandomFaults) {
    const unsigned presses = from_environment("PT_SOAK_PRESSES", 300);
    const unsigned seed = from_environment("PT_SOAK_SEED", 1);
    std::mt19937 random(seed);

    TestConfig config(ConfigurationWithRoutes(random));
    std::filesystem::copy(source_folder() / "examples/pictures", config.folder() / "pictures");
    const std::filesystem::path machine = config.folder() / "machine";
    const std::filesystem::path tmp = config.folder() / "tmp";
    std::filesystem::create_directories(machine);
    std::filesystem::create_directories(tmp);
    std::ofstream(machine / "machine.ini") << MachineWithFaults(random, presses);

    std::vector<std::string> arguments{"--machine", machine.string(), "--config", config.path(),
                                       "--services", "--virtual-clock", "--ask"};
    for (unsigned i = 0; i < presses; ++i) {
        const bool command = random() % 5 == 0;
        arguments.push_back(command ? "--command" : "--press");
        arguments.push_back(command ? kCommands[random() % kCommands.size()]
                                    : kFeatures[random() % kFeatures.size()]);
    }
    const std::set<std::string> before = FilesBelow(config.folder());

    const SoakRun run = RunWorkbay(arguments, random, tmp.string(), std::chrono::seconds(60));
    const std::string repeat = "seed " + std::to_string(seed) + ", " + std::to_string(presses) + " presses";
    ASSERT_TRUE(run.exited) << repeat << ": workbay crashed or hung\n"
                            << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    // Under the sanitizer tree a leak ends the run with an error of its own.
    EXPECT_EQ(run.exit_code, 0) << repeat << "\n"
                                << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);

    // Every press shows the person a dialog or a box: a feature that fails says so.
    std::istringstream lines(run.output);
    std::string line;
    std::string pressed;  // the press that has shown nothing yet
    int silent = 0;
    const auto ends_press = [&] {
        if (pressed.empty()) return;
        ++silent;
        ADD_FAILURE() << repeat << ": nothing shown after " << pressed;
    };
    for (const std::regex press_line(R"((^|your step> )press [A-Z]+  )"); std::getline(lines, line);) {
        if (std::regex_search(line, press_line)) {
            ends_press();
            pressed = line;
        } else if (line.find("command ") != std::string::npos) {
            ends_press();
            pressed.clear();
        } else if (line.find("dialog \"") != std::string::npos ||
                   line.find("message box \"") != std::string::npos) {
            pressed.clear();
        }
    }
    ends_press();
    EXPECT_EQ(silent, 0);

    if (presses > kFirstPresses) {
        std::cout << "resident after " << kFirstPresses << " presses: " << run.rss_after_first_kb
                  << " KB, peak: " << run.peak_rss_kb << " KB\n";
        EXPECT_GT(run.rss_after_first_kb, 0);
        EXPECT_LE(run.peak_rss_kb - run.rss_after_first_kb, kGrowthLimitKb) << repeat;
    }

    // Nothing is left behind: the temporary folder holds at most the web pages the browser was
    // given (their names are fixed, each written over by the next), beside the configuration only
    // what was there.
    std::set<std::string> after = FilesBelow(config.folder());
    for (auto it = after.begin(); it != after.end();)
        it = it->rfind("tmp/", 0) == 0 && it->ends_with(".html") ? after.erase(it) : std::next(it);
    EXPECT_EQ(after, before) << repeat;
}

}  // namespace
