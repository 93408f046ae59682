/*
 * Reads a file in chunks of up to 4096 bytes, giving up once the total passes the caller's limit.
 */
#include "plugin/file_bytes.h"

#include "win/file.h"

std::optional<std::string> ReadFileBytes(const char* path, std::size_t maxSize) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char chunk[4096];
    DWORD done = 0;
    bool ok = true;
    // At exactly maxSize bytes the loop still reads once more, since only a read of zero bytes
    // shows the file ends there.
    while (bytes.size() <= maxSize &&
           (ok = ReadFile(file, chunk, sizeof chunk, &done, nullptr) != FALSE) && done > 0)
        bytes.append(chunk, done);
    CloseHandle(file);
    if (!ok || bytes.size() > maxSize) return std::nullopt;
    return bytes;
}
