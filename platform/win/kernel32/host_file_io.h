// Writes to the host's ordinary files as the machine lets them through: each write first asks the
// machine's fault switches by the file's names, so a test can make it fail, cut it short or find
// the disk full, as it can for the spooler and the printer devices.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The names a file's fault switches know it by: its host path and the folder it lies in.
std::vector<std::string> host_file_names(const std::string& host_path);

// Writes the bytes to `fd` at its position. False with the last error set when the host or a
// switch fails the write (a full disk stores what fits first); a short-write switch stores its
// bytes and answers true. `done` is the count written either way.
bool write_host_file(int fd, const std::vector<std::string>& names, const void* bytes,
                     std::size_t size, std::size_t& done);
// The same for bytes that are stored whole or not at all: a short write fails too
// (ERROR_WRITE_FAULT).
bool write_whole_host_file(int fd, const std::vector<std::string>& names, std::string_view bytes);

}  // namespace win
