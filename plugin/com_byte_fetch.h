// The usage-data component's client: it creates the component in the calling thread's apartment,
// asks it for a printer's data and keeps a copy of the bytes it answers.
#pragma once

#include "fw/string.h"
#include "win/guid.h"
#include "win/types.h"

// Fetch results.
inline constexpr int FETCH_OK = 0;
inline constexpr int FETCH_CREATE_FAILED = 1;   // no component, or it lacks the interface
inline constexpr int FETCH_PRINTER_FAILED = 2;  // the printer name was refused
inline constexpr int FETCH_REQUEST_FAILED = 3;  // the request was refused
inline constexpr int FETCH_NO_DATA = 4;         // no elements, or no XML where the buffer says
inline constexpr int FETCH_WRONG_RESULT = 5;    // not a one-dimensional array of bytes
inline constexpr int FETCH_LOCK_FAILED = 6;     // the array could not be locked

class CComByteFetch {
public:
    // Enters the calling thread into a single-threaded apartment; `printerName` is not copied.
    explicit CComByteFetch(const char* printerName);
    // Frees the bytes and, when the constructor's entry succeeded, leaves the apartment once.
    ~CComByteFetch();
    CComByteFetch(const CComByteFetch&) = delete;
    CComByteFetch& operator=(const CComByteFetch&) = delete;

    // Asks the component of class `clsid` through interface `iid` for the data of `request`;
    // a FETCH_ result. Success keeps the bytes only when they hold an XML text where their
    // offset word says (see ReadFetchedXml); otherwise FETCH_NO_DATA.
    int Fetch(int request, REFCLSID clsid, REFIID iid);

    // The XML text of the fetched bytes; empty before a successful fetch.
    CString GetXml() const;

private:
    BYTE* data_ = nullptr;
    int size_ = 0;
    const char* printerName_;
    bool comEntered_;
};

// Reads the XML of a fetched buffer: bytes 4 and 5 hold a little-endian offset from the buffer's
// start; the XML runs from there to the first zero byte, or to the end of the buffer. False, with
// `xml` empty, for a buffer of fewer than 6 bytes or an offset outside it.
bool ReadFetchedXml(const BYTE* buffer, int size, CString& xml);
