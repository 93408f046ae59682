// errno to Windows error codes.
#include "win/kernel32/host_error.h"

#include <cerrno>

#include "win/error.h"

namespace win {

// Translates the errno of a failed host call through one switch, which fail_from_errno applies to
// store the last error.
DWORD windows_error_from_errno(int error) {
    switch (error) {
        case 0: return ERROR_SUCCESS;
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
        case ENAMETOOLONG: return ERROR_PATH_NOT_FOUND;
        case EEXIST: return ERROR_FILE_EXISTS;
        case EBADF: return ERROR_INVALID_HANDLE;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EBUSY: return ERROR_BUSY;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case ENOSPC: return ERROR_HANDLE_DISK_FULL;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        default: return ERROR_ACCESS_DENIED;
    }
}

bool fail_from_errno() {
    // errno must still be the one the failed call left, so callers come here before making another
    // host call that could overwrite it.
    SetLastError(windows_error_from_errno(errno));
    return false;
}

}  // namespace win
