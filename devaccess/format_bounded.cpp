// Bounded formatting.
#include "devaccess/format_bounded.h"

#include <cstdarg>
#include <cstdio>

int FormatBounded(char* buffer, int size, const char* format, ...) {
    if (buffer == nullptr || size < 1) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(buffer, static_cast<std::size_t>(size), format, args);
    va_end(args);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf answers the length of the uncut output: with a size of 8 and 10 characters wanted,
    // 7 are stored and 7 is returned.
    return wanted < size ? wanted : size - 1;
}
