// Last-error value, one per thread as Windows keeps it.
#include "win/error.h"

namespace {
thread_local DWORD last_error = ERROR_SUCCESS;
}

DWORD GetLastError() { return last_error; }

void SetLastError(DWORD code) { last_error = code; }
