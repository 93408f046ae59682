// The Windows error code for a failed call of the host system.
#pragma once

#include "win/types.h"

namespace win {

// The Windows error for an errno value (ENOENT is ERROR_FILE_NOT_FOUND, EACCES is
// ERROR_ACCESS_DENIED, ...); anything without a counterpart is ERROR_ACCESS_DENIED.
DWORD windows_error_from_errno(int error);
// Sets the last error to the one for errno, as a failed host call left it; false, the answer of
// the call that failed.
bool fail_from_errno();

}  // namespace win
