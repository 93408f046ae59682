// The workbay command line: what to load, which page to show, and the steps to take in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace workbay {

// How a run ended, as its exit code says it.
enum ExitCode : int {
    kAllStepsRan = 0,      // every step ran and the plug-in told of no failure
    kFailureReported = 1,  // the plug-in told the person of a failure
    kStepNotTaken = 2,     // a step, or a scripted answer, could not be taken
    kSetupError = 3,       // the command line, the machine, the configuration or the plug-in
};

// One thing the host does, in the order the command line gives them.
struct Step {
    enum class Kind { show, press, command, screenshot, log, cartridge };
    Kind kind = Kind::show;
    std::string argument;  // the feature key or row, command text, file, or entry point
};

struct Options {
    std::string machine_folder;  // by default the example machine of the tree workbay was built from
    std::string config_file;     // by default that tree's example configuration
    std::string plugin_path;  // empty: kavplugin.dll beside the workbay program
    bool services_page = false;
    bool virtual_clock = false;
    bool interactive = false;          // ask in the terminal when no scripted answer is left
    std::vector<std::string> answers;  // scripted steps of the person at the screen
    std::string dialog_pictures;       // a folder for a picture of each answered dialog, or ""
    std::string printer;               // a printer of the machine, in place of the configuration's
    bool list_printers = false;
    bool tour = false;
    std::vector<Step> steps;
    bool help = false;
};

// Reads the command line; null with `error` set when it cannot be used.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);

// The --help text, and the line that points to it.
std::string usage_text();
std::string usage_line();

// The steps of the tour: the services page, a printhead cleaning, a configuration page and the
// printer's log, with the answers they need.
void add_tour(Options& options);

}  // namespace workbay
