// The host's set-up, checked before anything runs: the machine's printers and their models, the
// configuration file, and what the configuration names of the machine. Each finding is one line
// "file:line: problem".
#pragma once

#include <string>
#include <vector>

namespace workbay {

struct SetupFindings {
    std::vector<std::string> errors;    // the run cannot go on
    std::vector<std::string> warnings;  // the plug-in passes over it
};

// Checks the current machine and the configuration file. With `printer_chosen` the printer and
// its port come from the machine, not from the configuration.
SetupFindings check_setup(const std::string& config_file, bool printer_chosen);

}  // namespace workbay
