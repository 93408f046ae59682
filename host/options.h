// The workbay command line: what to load, which page to show, and the steps to take in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace workbay {

// One thing the host does, in the order the command line gives them.
struct Step {
    enum class Kind { show, press, command, screenshot, log, cartridge };
    Kind kind = Kind::show;
    std::string argument;  // the feature key or row, command text, file, or entry point
};

struct Options {
    std::string machine_folder = "examples/machine";
    std::string config_file = "examples/workbay.ini";
    std::string plugin_path;  // empty: kavplugin.dll beside the workbay program
    bool services_page = false;
    bool virtual_clock = false;
    bool interactive = false;          // ask in the terminal when no scripted answer is left
    std::vector<std::string> answers;  // scripted steps of the person at the screen
    std::string dialog_pictures;       // a folder for a picture of each answered dialog, or ""
    std::vector<Step> steps;
    bool help = false;
};

// Reads the command line; null with `error` set when it cannot be used.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);

// The --help text.
std::string usage_text();

// The steps of the tour: the services page, a printhead cleaning, a configuration page and the
// printer's log, with the answers they need.
void add_tour(Options& options);

}  // namespace workbay
