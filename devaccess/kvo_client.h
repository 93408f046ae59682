// The client of the maker's management-protocol library: loads the library, keeps one session
// and one channel to one printer, and reads and writes management objects as integers or texts.
#pragma once

#include <string>

#include "devaccess/kvo_object_ids.h"
#include "devaccess/kvo_value.h"
#include "kvolink.h"
#include "win/types.h"

// A library loaded by file name, freed again when it is replaced or the object ends.
class CLibrary {
public:
    explicit CLibrary(bool freeOnDestroy = true) : freeOnDestroy_(freeOnDestroy) {}
    CLibrary(const CLibrary&) = delete;
    CLibrary& operator=(const CLibrary&) = delete;
    virtual ~CLibrary();

    // A module already loaded under the same name (letter case aside) stays; any other is freed
    // before the file is loaded.
    bool Load(const char* fileName);
    // Null when nothing is loaded, the name is null or the module has no such entry.
    FARPROC GetProc(const char* entryName) const;
    void Free();
    bool IsLoaded() const { return module_ != nullptr; }
    const std::string& GetFileName() const { return fileName_; }

private:
    bool freeOnDestroy_;
    HMODULE module_ = nullptr;
    std::string fileName_;
};

class CKvoDevice {
public:
    CKvoDevice();
    CKvoDevice(const CKvoDevice&) = delete;
    CKvoDevice& operator=(const CKvoDevice&) = delete;
    virtual ~CKvoDevice();

    // Loads the library and fills the entry table; false leaves nothing loaded.
    bool LoadLibrary(const char* fileName);
    void Unload();

    // Opens a session to `target`, a local port name or (network) a host address. A session that
    // is open to the same target with the same flags is kept.
    KvoStatus Open(const char* target, bool network, bool secondFlag);
    // Closes the session and forgets its target.
    KvoStatus Close();
    // Opens a session and its channel to the stored target.
    KvoStatus OpenSession();
    // Closes channel and session; the target stays, so the next request opens a new session.
    KvoStatus CloseSession();

    // Reads an object's value bytes (at most `bufferSize`), its type and its full length.
    KvoStatus GetObject(KvoOid oid, BYTE* buffer, DWORD bufferSize, BYTE* valueType,
                        DWORD* length);
    KvoStatus SetObject(KvoOid oid, const BYTE* value, DWORD length, BYTE valueType);

    // An integer object; `valueType` (may be null) gets the type read.
    KvoStatus GetInt(KvoOid oid, int* value, BYTE* valueType);
    KvoStatus SetInt(KvoOid oid, int value, BYTE valueType);
    // A text object of at most `maxLength` bytes; a 16-bit prefix in front of it is taken off
    // and handed to `prefix` (may be null).
    KvoStatus GetString(KvoOid oid, std::string* out, WORD* prefix, DWORD maxLength);
    // Writes the text behind the 16-bit prefix, high byte first; a null text counts as empty.
    KvoStatus SetString(KvoOid oid, const char* text, WORD prefix);
    // The printer's IEEE 1284 device id, at most `maxLength` bytes.
    KvoStatus GetDeviceId(std::string* out, DWORD maxLength);

    bool IsOpen() const { return session_ != 0; }
    bool IsLibraryLoaded() const { return library_.IsLoaded(); }

private:
    // Opens the session a request needs; after the request, a lost connection closes it again.
    KvoStatus BeginRequest();
    KvoStatus EndRequest(KvoStatus status);
    void ClearProcs();

    CLibrary library_{true};
    KvoRtlProcs procs_{};
    std::string target_;
    bool network_ = false;
    bool secondFlag_ = false;
    KvoHandle session_ = 0;
    KvoHandle channel_ = 0;
};
