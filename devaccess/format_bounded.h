// Formatting into a caller's buffer of fixed size, for port names, pen identities, value names
// and the count fields of printer commands.
#pragma once

// Formats as printf does into `buffer` of `size` bytes and answers the number of characters
// stored, without the terminating NUL. Output that does not fit is cut, the NUL kept, so the
// answer is always the length of what the buffer holds (0 for no buffer or a size below 1).
int FormatBounded(char* buffer, int size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
