// Whole files read through the system's file calls, as the plug-in and its tools read them.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

// The file's bytes; nothing when it cannot be read or holds more than `maxSize` bytes.
std::optional<std::string> ReadFileBytes(const char* path,
                                         std::size_t maxSize = std::numeric_limits<std::size_t>::max());
