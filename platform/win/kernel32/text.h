// Text in the system's 8-bit code page: lead bytes, conversion to and from UTF-16, and the
// multibyte-aware search, case and comparison routines that every name and keyword goes through,
// plus the decimal reader that every number from a printer or a file goes through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "win/types.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

// The system code page: 1252 or 932.
UINT GetACP();
BOOL IsDBCSLeadByte(BYTE byte);

// As on Windows: the code page is CP_ACP or the system code page's number; a length of -1 takes
// the text up to and with its NUL; an output size of 0 asks for the size needed; an output that is
// too small fails with ERROR_INSUFFICIENT_BUFFER. A byte (or lead and trail byte) that stands for
// no character becomes '?' (or fails with ERROR_NO_UNICODE_TRANSLATION under
// MB_ERR_INVALID_CHARS); a lead byte at the end of the input stands for no character.
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                        int wide_size);
// A character the code page lacks becomes `default_char` (or '?') and sets *used_default.
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int length, LPSTR text,
                        int size, LPCSTR default_char, LPBOOL used_default);

// The next character after the one at `current`, or the end; the character before `current`,
// or `start`. A lead byte is taken together with the byte after it only when that byte can be
// a trail byte; otherwise the lead byte is a character of its own.
LPSTR CharNextA(LPCSTR current);
LPSTR CharPrevA(LPCSTR start, LPCSTR current);

namespace win {

inline constexpr std::size_t npos = std::string_view::npos;

// The byte length of the character that starts at `pos` (1, or 2 for a lead byte followed within
// the text by a byte that can be a trail byte).
std::size_t mb_char_length(std::string_view text, std::size_t pos);
// The start of the character before the one at `pos` (pos > 0).
std::size_t mb_previous(std::string_view text, std::size_t pos);

// Whether `byte` is a character wherever it stands: it neither leads nor trails a double-byte
// character, so a plain byte search for it finds only character starts.
bool mb_stands_alone(char byte);
// The first place at or after `from` where `what` starts at a character boundary of `text`
// (a trail byte is never taken for a character), or npos. An empty `what` is found at `from`.
std::size_t mb_find(std::string_view text, std::string_view what, std::size_t from = 0);
// The last such place, or npos.
std::size_t mb_rfind(std::string_view text, std::string_view what);
// The first character of `text` at or after `from` that is one of `set`'s single-byte
// characters, or npos.
std::size_t mb_find_any(std::string_view text, std::string_view set, std::size_t from = 0);

// Upper and lower case of the single-byte letters; double-byte characters stay as they are.
std::string mb_upper(std::string_view text);
std::string mb_lower(std::string_view text);

// Compares without regard to case, character by character (a double-byte character as its two
// bytes, lead first), ending at the shorter text: <0, 0 or >0.
int mb_compare_no_case(std::string_view a, std::string_view b);
// The same for at most the first `count` characters of each.
int mb_compare_no_case(std::string_view a, std::string_view b, std::size_t count);
inline bool mb_equal_no_case(std::string_view a, std::string_view b) {
    return mb_compare_no_case(a, b) == 0;
}

// The C library's decimal reading with defined overflow: leading blanks, an optional sign, then
// digits up to the first other character; no digit gives 0. The digits accumulate modulo 2^32
// and the sign applies to that, so an over-long number wraps instead of being undefined; the
// unsigned reading is the same 32 bits. The text ends at its first NUL or at its end.
std::int32_t parse_decimal(std::string_view text);
std::int32_t parse_decimal(const char* text);  // null reads as 0

}  // namespace win
