// Files and devices behind kernel handles: CreateFileA, ReadFile, WriteFile, and the hook through
// which the machine's devices (printer ports, USB printer interfaces) answer names of their own.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "win/kernel_object.h"
#include "win/types.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD GENERIC_EXECUTE = 0x20000000;
inline constexpr DWORD GENERIC_ALL = 0x10000000;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;
inline constexpr DWORD FILE_FLAG_NO_BUFFERING = 0x20000000;
inline constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;

// Asynchronous I/O is not offered; the record exists so that calls read as on Windows (pass null).
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

namespace win {

// A kernel object that bytes can be read from and written to: a file, a port, a device.
// read and write answer false with the last error set on failure; on success `done` is the count.
class FileObject : public KernelObject {
public:
    virtual bool read(void* buffer, DWORD size, DWORD& done);
    virtual bool write(const void* buffer, DWORD size, DWORD& done);
};

// What CreateFileA was asked, as a device opener sees it.
struct OpenRequest {
    std::string name;  // the name as the caller gave it ("LPT1:", "USB001", "\\?\usb#...")
    DWORD access = 0;
    DWORD share = 0;
    DWORD disposition = 0;
    DWORD flags = 0;
};

// A device opener answers nothing when the name is not one of its devices, and otherwise the
// new handle, or INVALID_HANDLE_VALUE with the last error set when it refuses the open.
using DeviceOpener = std::function<std::optional<HANDLE>(const OpenRequest& request)>;

// Adds an opener for the life of the process; CreateFileA asks the openers in the order they
// were registered before it takes a name as a file path.
void register_device_opener(DeviceOpener opener);

}  // namespace win

// Files: GENERIC_READ and/or GENERIC_WRITE; the dispositions CREATE_NEW to TRUNCATE_EXISTING;
// FILE_ATTRIBUTE_READONLY on a new file makes it read-only. A read-only file does not open for
// writing (ERROR_ACCESS_DENIED). A file that is created or truncated is opened without following
// a link in its place. Security attributes and the template are ignored.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags_and_attributes, HANDLE template_file);
// Synchronous only: `overlapped` must be null. At the end of a file ReadFile succeeds with 0.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED overlapped);
