// The folder of the test program, where the build puts the fixture libraries and modules.
#pragma once

#include <filesystem>
#include <string>

namespace pt_test {

inline std::string program_folder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

}  // namespace pt_test
