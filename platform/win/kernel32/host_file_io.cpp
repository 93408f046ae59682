// File writes through the machine's fault switches.
#include "win/kernel32/host_file_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "machine/faults.h"
#include "machine/machine.h"
#include "win/error.h"
#include "win/kernel32/host_error.h"

namespace win {
namespace {

// Sends a buffer to a descriptor in as many write calls as it takes, once the machine's fault
// switches have been asked. write_host_file asks first for an outright failure, then for a write
// limit, then for disk space, and passes what remains to write_all. The running count lives in the
// caller's done, so a failure part way still reports what was stored.
bool write_all(int fd, const char* bytes, std::size_t size, std::size_t& done) {
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail_from_errno();
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::vector<std::string> host_file_names(const std::string& host_path) {
    const std::size_t slash = host_path.rfind('/');
    if (slash == std::string::npos) return {host_path};
    // "/tmp/a" gives "/tmp/a" and "/tmp"; for "/a" the slash itself is kept, so the folder is "/"
    // and not an empty name.
    return {host_path, host_path.substr(0, slash == 0 ? 1 : slash)};
}

bool write_host_file(int fd, const std::vector<std::string>& names, const void* bytes,
                     std::size_t size, std::size_t& done) {
    done = 0;
    auto& faults = machine::current().part<machine::Faults>();
    if (const auto error = faults.strike("WriteFile", names)) {
        SetLastError(*error);
        return false;
    }
    const std::size_t allowed = std::min(size, faults.write_limit(names).value_or(size));
    // With 100 bytes, a limit of 60 and space for 40, allowed is 60 and room is 40: 40 bytes are
    // written and the disk counts as full. With space for 60 the call succeeds with done at 60.
    const std::size_t room = faults.take_space(names, allowed).value_or(allowed);
    if (!write_all(fd, static_cast<const char*>(bytes), room, done)) return false;
    if (room < allowed) {
        SetLastError(ERROR_HANDLE_DISK_FULL);
        return false;
    }
    return true;
}

bool write_whole_host_file(int fd, const std::vector<std::string>& names, std::string_view bytes) {
    std::size_t done = 0;
    if (!write_host_file(fd, names, bytes.data(), bytes.size(), done)) return false;
    if (done == bytes.size()) return true;
    SetLastError(ERROR_WRITE_FAULT);
    return false;
}

}  // namespace win
