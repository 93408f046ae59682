// workbay: the reference host. Loads the plug-in, shows its page, presses its buttons, answers
// its dialogs and prints what the simulated printer did; its exit code says how the run ended.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/machine_printers.h"
#include "host/options.h"
#include "host/session.h"

namespace {

int setup_error(const std::string& lines) {
    std::cerr << lines << "\n" << "workbay: exit 3: set-up error\n";
    return workbay::kSetupError;
}

}  // namespace

int main(int argc, char** argv) {
    // Whole lines reach a log that holds both outputs in the order they were written.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << workbay::usage_line();
        return workbay::kSetupError;
    }
    std::string error;
    const auto options = workbay::parse_options(args, error);
    if (!options) return setup_error("workbay: " + error);
    if (options->help) {
        std::cout << workbay::usage_text();
        return workbay::kAllStepsRan;
    }
    try {
        if (options->list_printers) {
            workbay::install_machine(*options);
            std::cout << workbay::printers_text(workbay::machine_printers());
            return workbay::kAllStepsRan;
        }
        workbay::Session session(*options, std::cout, std::cerr);
        const auto program_folder =
            std::filesystem::canonical("/proc/self/exe").parent_path().string();
        if (!session.load_plugin(program_folder)) return setup_error("workbay: the plug-in cannot be used");
        for (const auto& step : options->steps)
            if (!session.run(step)) break;
        return session.finish();
    } catch (const workbay::SetupError& e) {
        return setup_error(e.what());
    }
}
