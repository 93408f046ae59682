// A file of the fuzzer's own that each input is written to, for readers that take a file: in a
// folder made once per run and removed when the run ends.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzing {

// The folder, made on first use; `name` is the file's name in it.
inline std::string scratch_path(const char* name) {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern;
    }();
    return folder + "/" + name;
}

// Writes the input as the whole file and answers its path.
inline std::string write_scratch(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch_path(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzzing
