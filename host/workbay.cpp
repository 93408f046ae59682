// workbay: the reference host. Loads the plug-in, shows its page, presses its buttons, answers
// its dialogs and prints what the simulated printer did.
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/options.h"
#include "host/session.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = workbay::parse_options(std::vector<std::string>(argv + 1, argv + argc),
                                                error);
    if (!options) {
        std::cerr << "workbay: " << error << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << workbay::usage_text();
        return 0;
    }
    try {
        workbay::Session session(*options, std::cout);
        const auto program_folder =
            std::filesystem::canonical("/proc/self/exe").parent_path().string();
        if (!session.load_plugin(program_folder)) return 1;
        for (const auto& step : options->steps)
            if (!session.run(step)) return 1;
        if (!session.failures().empty()) return 1;
    } catch (const std::runtime_error& e) {
        std::cerr << "workbay: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
