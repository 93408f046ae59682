// The framework's exceptions: the base every framework exception derives from, and the
// invalid-argument exception that a checked index raises. They are thrown as pointers, caught as
// CException*, and released with Delete().
#pragma once

#include "win/types.h"

class CException {
public:
    CException() = default;
    virtual ~CException() = default;
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;

    // Copies the exception's message (cut to size - 1 characters and a NUL); FALSE when it has none.
    virtual BOOL GetErrorMessage(LPSTR buffer, UINT size, UINT* help_context = nullptr) const;
    // Frees an exception that was thrown.
    void Delete() { delete this; }
};

class CInvalidArgException : public CException {
public:
    BOOL GetErrorMessage(LPSTR buffer, UINT size, UINT* help_context = nullptr) const override;
};

// Throws a new CInvalidArgException.
[[noreturn]] void AfxThrowInvalidArgException();
