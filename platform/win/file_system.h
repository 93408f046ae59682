// Files by name: attributes, deletion, directory enumeration, and the temporary folder.
#pragma once

#include <string_view>

#include "win/file.h"
#include "win/types.h"

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_READONLY when the owner may not write,
// FILE_ATTRIBUTE_NORMAL for a file with neither; INVALID_FILE_ATTRIBUTES when it does not exist.
DWORD GetFileAttributesA(LPCSTR path);
// Only FILE_ATTRIBUTE_READONLY has an effect: set, nobody may write; clear, the owner may write
// again. The other attributes are accepted and not kept.
BOOL SetFileAttributesA(LPCSTR path, DWORD attributes);
// A read-only file or a folder is not deleted (ERROR_ACCESS_DENIED).
BOOL DeleteFileA(LPCSTR path);

// "folder\pattern" with '*' and '?', names matched without regard to case; "*.*" matches every
// name. Entries come in name order, "." and ".." first where the folder has them. No match:
// ERROR_FILE_NOT_FOUND; no such folder: ERROR_PATH_NOT_FOUND; after the last: ERROR_NO_MORE_FILES.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA found);
BOOL FindClose(HANDLE find);

// The user's private temporary folder, with its trailing separator: "workbay-<uid>" in the
// machine's temporary root, made with mode 0700 when missing. A folder of that name that is a
// link, belongs to another user or cannot be made gives 0 (ERROR_ACCESS_DENIED); a buffer of
// fewer than length + 1 bytes gives the size needed and is left as it was.
DWORD GetTempPathA(DWORD size, LPSTR buffer);

namespace win {

// Gives a file new bytes without ever leaving it half written: they go to a new file beside it
// (beside the file a link names, so that the link stays), which takes the file's permissions and
// is then renamed over it; a missing file is made (mode 0600). False with the last error set,
// the file as it was, when anything fails; a read-only file gives ERROR_ACCESS_DENIED.
bool replace_file_bytes(const char* path, std::string_view bytes);

}  // namespace win
