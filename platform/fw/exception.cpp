// The framework's exceptions.
#include "fw/exception.h"

#include <algorithm>
#include <cstring>

namespace {

// Serves the classes that have a message. A NUL always ends the copy: with size 8, at most seven
// characters and the NUL are written. A null buffer or zero size answers FALSE, but the help
// context is zeroed before that.
BOOL copy_message(const char* message, LPSTR buffer, UINT size, UINT* help_context) {
    if (help_context) *help_context = 0;
    if (!buffer || size == 0) return FALSE;
    const std::size_t n = std::min<std::size_t>(std::strlen(message), size - 1);
    std::memcpy(buffer, message, n);
    buffer[n] = '\0';
    return TRUE;
}

}  // namespace

// The base class has no text, so it hands back an empty string along with FALSE.
BOOL CException::GetErrorMessage(LPSTR buffer, UINT size, UINT* help_context) const {
    if (help_context) *help_context = 0;
    if (buffer && size) buffer[0] = '\0';
    return FALSE;
}

BOOL CInvalidArgException::GetErrorMessage(LPSTR buffer, UINT size, UINT* help_context) const {
    return copy_message("An invalid argument was encountered.", buffer, size, help_context);
}

void AfxThrowInvalidArgException() { throw new CInvalidArgException(); }
