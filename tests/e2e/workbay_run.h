// Runs the workbay program beside the test on a configuration of the test's own and the bundled
// example machine or a machine folder of the test's own, and gives back what it printed, read line
// by line with the printer's log apart.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <sys/wait.h>

struct WorkbayRun {
    int exit_code = -1;
    std::string output;
};

inline std::filesystem::path program_folder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path();
}

inline std::filesystem::path source_folder() { return PT_SOURCE_TREE; }

// The whole of a file of the source tree, such as an example.
inline std::string source_text(const std::string& relative) {
    const std::filesystem::path path = source_folder() / relative;
    std::string text(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// A file of the source tree with the value of each of `values`' keys replaced on the lines that
// start with that key.
inline std::string source_text_with(const std::string& relative,
                                    const std::vector<std::pair<std::string, std::string>>& values) {
    std::istringstream in(source_text(relative));
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        for (const auto& [key, value] : values)
            if (line.rfind(key + " = ", 0) == 0) line = key + " = " + value;
        out << line << "\n";
    }
    return out.str();
}

// Runs workbay with exactly these arguments, from `folder` when one is given; arguments are
// passed to the shell as they are written (the tests' own, never outside input).
inline WorkbayRun run_workbay_as_written(const std::string& arguments, const std::string& folder = "") {
    const std::string command = (folder.empty() ? "" : "cd '" + folder + "' && ") +
                                (program_folder() / "workbay").string() + " " + arguments + " 2>&1";
    WorkbayRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> chunk{};
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.output.append(chunk.data(), n);
    const int status = ::pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs workbay on the bundled example machine under the virtual clock.
inline WorkbayRun run_workbay(const std::string& arguments) {
    return run_workbay_as_written("--machine " + (source_folder() / "examples/machine").string() +
                                  " --virtual-clock " + arguments);
}

// The flow ran whole; whether the plug-in told of a failure is the cases' own.
inline void ExpectTheFlowRanWhole(const WorkbayRun& run) {
    EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1) << run.output;
}

// Runs workbay on the bundled example machine and configuration under the virtual clock.
inline WorkbayRun run_workbay_on_the_example(const std::string& arguments) {
    return run_workbay("--config " + (source_folder() / "examples/workbay.ini").string() + " " + arguments);
}

// Runs workbay under the virtual clock on the machine folder `machine` with `config`.
inline WorkbayRun run_workbay_on(const std::filesystem::path& machine, const std::string& config,
                                 const std::string& arguments) {
    return run_workbay("--machine " + machine.string() + " --config " + config + " " + arguments);
}

// What the plug-in sent the printer was all well formed: the run printed the printer's log (its
// --log step, or the tour's) and no line of it says the printer found malformed input.
inline void ExpectNoMalformedInput(const WorkbayRun& run) {
    const std::size_t log = run.output.find("printer log of");
    ASSERT_NE(log, std::string::npos) << "the run printed no printer log\n" << run.output;
    std::istringstream in(run.output.substr(log));
    for (std::string line; std::getline(in, line);)
        EXPECT_EQ(line.find("malformed"), std::string::npos) << line << "\n" << run.output;
}

// Hands each line of a run's output to `on_line`, with whether it is an event of a printer's log:
// an indented line after a "printer log of" heading, which itself is passed over.
inline void ForEachOutputLine(const WorkbayRun& run,
                              const std::function<void(const std::string& line, bool logEvent)>& on_line) {
    std::istringstream in(run.output);
    bool inLog = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("printer log of", 0) == 0) {
            inLog = true;
            continue;
        }
        on_line(line, inLog && line.rfind("  ", 0) == 0);
    }
}

// The host's [Workbay] section of a configuration: the printer's queue and port, and the route
// the features take.
inline std::string WorkbaySection(const std::string& printer, const std::string& port, int portType, int reach) {
    return "[Workbay]\nPrinter = " + printer + "\nPort = " + port + "\nPortType = " + std::to_string(portType) +
           "\nProductKey = SOFTWARE\\Torvane\\Workbay\nDeviceSection = Device\nReach = " + std::to_string(reach) +
           "\n";
}

// A configuration file in a folder of the test's own, removed with the object.
class TestConfig {
public:
    explicit TestConfig(const std::string& text) {
        folder_ = std::filesystem::temp_directory_path() /
                  ("workbay-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(folder_);
        std::ofstream(path()) << text;
    }
    ~TestConfig() { std::filesystem::remove_all(folder_); }
    TestConfig(const TestConfig&) = delete;
    TestConfig& operator=(const TestConfig&) = delete;
    std::string path() const { return (folder_ / "workbay.ini").string(); }
    const std::filesystem::path& folder() const { return folder_; }
    // Writes `machine_ini` into a machine folder beside the configuration, and gives the folder.
    std::filesystem::path add_machine(const std::string& machine_ini) const {
        const std::filesystem::path machine = folder_ / "machine";
        std::filesystem::create_directories(machine);
        std::ofstream(machine / "machine.ini") << machine_ini;
        return machine;
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path folder_;
};
