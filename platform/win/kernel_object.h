// The table behind kernel HANDLEs: every file, thread, event, printer or device handle is a key
// into one thread-safe table of reference-counted objects.
#pragma once

#include <memory>

#include "win/types.h"

namespace win {

// Base of everything a kernel HANDLE can stand for. Closing the handle drops the table's
// reference; the object lives on while a call still holds it.
class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Called when CloseHandle removes the object from the table.
    virtual void on_close() {}
};

// Adds an object and answers its new handle (never null, never INVALID_HANDLE_VALUE).
HANDLE register_handle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null when the handle is unknown or of another kind.
std::shared_ptr<KernelObject> find_handle(HANDLE handle);

template <class T>
std::shared_ptr<T> find_handle_as(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(find_handle(handle));
}

// Removes a handle from the table; false (ERROR_INVALID_HANDLE) when it is unknown.
bool release_handle(HANDLE handle);

}  // namespace win

BOOL CloseHandle(HANDLE handle);
