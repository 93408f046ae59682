// Profile (INI) files read as Windows reads them, and the text-mode append that writes to them.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

// Sections and keys are found without regard to case (the first of a repeated name counts);
// blanks around keys and values are dropped and a value in matching quotes loses them; lines
// that start with ';' are comments. A file name without a folder lies in C:\WINDOWS.
//
// With a section and a key: the value, or `default_value` (without trailing blanks) when the key
// is missing; cut to size - 1 characters; the result is the number of characters stored.
// With no section: the names of all sections; with no key: the keys of the section. A list is
// stored as NUL-ended names followed by one more NUL; the result counts the characters without
// that last NUL. A list that does not fit is cut, ends with two NULs, and gives size - 2.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                               DWORD size, LPCSTR file);
// The value read as a decimal number (win::parse_decimal), or `default_value` when it is missing.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT default_value, LPCSTR file);
// Every line of the section, whole, in the list form above.
DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file);

namespace win {

// Text as a Windows text-mode write stores it: every "\n" becomes "\r\n".
std::string to_text_mode(std::string_view text);

// Appends `text` in text mode to the end of the file (the file a link names), making the file
// (mode 0600) when it is missing. False with the last error when the file cannot be opened or
// written, or took only part of the text (a read-only file gives ERROR_ACCESS_DENIED); the file
// is open only for the call and is not locked.
bool append_text_file(const char* path, std::string_view text);

}  // namespace win
