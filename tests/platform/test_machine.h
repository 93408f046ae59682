// A machine folder for a test: a fresh directory with the given machine.ini, installed as the
// machine of the process for the test's life and removed afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "machine/machine.h"

namespace pt_test {

class TestMachine {
public:
    explicit TestMachine(const std::string& machine_ini = "") {
        std::string pattern = (std::filesystem::temp_directory_path() / "pt-machine-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        write("machine.ini", machine_ini);
        machine::install(machine::Machine::from_folder(folder_));
    }
    ~TestMachine() {
        machine::install(std::make_unique<machine::Machine>());
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
        make_writable(folder_);
        std::filesystem::remove_all(folder_, ignored);
    }
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    const std::string& folder() const { return folder_; }
    std::string path(const std::string& relative) const { return folder_ + "/" + relative; }

    // Writes a file below the folder, making its directories.
    void write(const std::string& relative, const std::string& content) const {
        const auto file = std::filesystem::path(path(relative));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    std::string read(const std::string& relative) const {
        std::ifstream in(path(relative), std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        return text.str();
    }

private:
    // Read-only files and folders made by a test must not keep the folder from being removed.
    static void make_writable(const std::string& folder) {
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (!it->is_symlink())
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add, ignored);
        }
    }

    std::string folder_;
};

// The error a machine folder with this machine.ini is refused with ("" when it is accepted),
// from "machine.ini:" on, so that it does not depend on where the folder lies.
inline std::string description_error(const std::string& machine_ini) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pt-machine-XXXXXX").string();
    const std::string folder = ::mkdtemp(pattern.data()) ? pattern : std::string();
    std::ofstream(folder + "/machine.ini", std::ios::binary) << machine_ini;
    std::string message;
    try {
        machine::Machine::from_folder(folder);
    } catch (const machine::DescriptionError& e) {
        message = e.what();
        const auto at = message.find("machine.ini:");
        if (at != std::string::npos) message = message.substr(at);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return message;
}

}  // namespace pt_test
