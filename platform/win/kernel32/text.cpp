// The system code page's text routines.
#include "win/kernel32/text.h"

#include <cstring>

#include "machine/machine.h"
#include "machine/system.h"
#include "win/error.h"

namespace {

// Converts text between 8-bit code pages and UTF-16, and searches, cases and compares it by
// character instead of by byte. The routines ask the current machine for its code page on each
// call, so they follow whichever machine is current. Both conversions build their whole output
// first, then report its size or copy it. The searches count character lengths from the start of
// the text, because a byte alone may not show whether it begins a character. The decimal reader at
// the end needs no code page.
const machine::CodePage& code_page() {
    return machine::current().part<machine::System>().code_page();
}

// The code page a conversion names: CP_ACP or the system code page's own number.
const machine::CodePage* conversion_page(UINT number) {
    const auto& page = code_page();
    if (number == CP_ACP || number == page.number()) return &page;
    // May be null for a number that names no known page; both conversions turn that into
    // ERROR_INVALID_PARAMETER.
    return machine::find_code_page(number);
}

unsigned char byte_at(std::string_view text, std::size_t pos) {
    // Where char is signed, a byte such as 0x81 would be negative without the cast and miss the
    // code page's ranges.
    return static_cast<unsigned char>(text[pos]);
}

// The text a conversion reads: `length` bytes, or up to and with the NUL for -1.
std::size_t input_length(const void* text, int length, std::size_t unit) {
    // The result counts units, not bytes; `unit` only tells 8-bit text from wide text. For -1 the
    // NUL is counted and so converted too: "ab" gives 3.
    if (length >= 0) return static_cast<std::size_t>(length);
    if (unit == 1) return std::strlen(static_cast<const char*>(text)) + 1;
    const auto* wide = static_cast<const WCHAR*>(text);
    std::size_t n = 0;
    while (wide[n] != 0) ++n;
    return n + 1;
}

int fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

UINT GetACP() { return code_page().number(); }

BOOL IsDBCSLeadByte(BYTE byte) { return code_page().is_lead_byte(byte) ? TRUE : FALSE; }

int MultiByteToWideChar(UINT number, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                        int wide_size) {
    const machine::CodePage* page = conversion_page(number);
    // A null output is accepted only with size 0, the query for the needed size. A length of 0 is
    // an error, not an empty conversion.
    if (page == nullptr || text == nullptr || length == 0 || length < -1 || wide_size < 0 ||
        (wide == nullptr && wide_size > 0))
        return fail(ERROR_INVALID_PARAMETER);
    const std::string_view in(text, input_length(text, length, 1));
    std::u16string out;
    for (std::size_t i = 0; i < in.size();) {
        const auto lead = byte_at(in, i);
        std::optional<char16_t> unit;
        std::size_t used = 1;
        // A lead byte without a valid trail byte uses up one byte and has no unit, so the next
        // byte is read as a character of its own: in code page 932, 0x81 and a blank give "?" and
        // a blank. A valid pair that stands for no character uses both bytes and gives one "?".
        if (page->is_lead_byte(lead)) {
            if (i + 1 < in.size() && page->is_trail_byte(byte_at(in, i + 1))) {
                unit = page->decode(lead, byte_at(in, i + 1));
                used = 2;
            }
        } else {
            unit = page->decode(lead);
        }
        if (!unit && (flags & MB_ERR_INVALID_CHARS)) return fail(ERROR_NO_UNICODE_TRANSLATION);
        out += unit.value_or(u'?');
        i += used;
    }
    if (wide_size == 0) return static_cast<int>(out.size());
    // Checked before the copy, so a buffer that is too small is left untouched. No NUL is added
    // beyond one that was part of the input.
    if (out.size() > static_cast<std::size_t>(wide_size)) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(out.begin(), out.end(), wide);
    return static_cast<int>(out.size());
}

int WideCharToMultiByte(UINT number, DWORD, LPCWSTR wide, int length, LPSTR text, int size,
                        LPCSTR default_char, LPBOOL used_default) {
    const machine::CodePage* page = conversion_page(number);
    if (page == nullptr || wide == nullptr || length == 0 || length < -1 || size < 0 ||
        (text == nullptr && size > 0))
        return fail(ERROR_INVALID_PARAMETER);
    const std::size_t count = input_length(wide, length, sizeof(WCHAR));
    // An empty `default_char` counts as none given.
    const std::string replacement =
        default_char != nullptr && *default_char != '\0' ? std::string(1, *default_char) : "?";
    bool defaulted = false;
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        // Each UTF-16 unit is looked up by itself, so the two halves of a surrogate pair are
        // encoded or replaced separately.
        if (const auto bytes = page->encode(wide[i])) {
            // A code above 0xFF is a double-byte character and goes out lead byte first: 0x8140
            // becomes 0x81, 0x40.
            if (*bytes > 0xFF) out += static_cast<char>(*bytes >> 8);
            out += static_cast<char>(*bytes & 0xFF);
        } else {
            out += replacement;
            defaulted = true;
        }
    }
    // Set before the size checks, so a size query and a call that fails for lack of room report it
    // as well.
    if (used_default != nullptr) *used_default = defaulted ? TRUE : FALSE;
    if (size == 0) return static_cast<int>(out.size());
    if (out.size() > static_cast<std::size_t>(size)) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(text, out.data(), out.size());
    return static_cast<int>(out.size());
}

LPSTR CharNextA(LPCSTR current) {
    if (current == nullptr || *current == '\0') return const_cast<LPSTR>(current);
    // Reading current[1] stays within the string: current[0] isn't the NUL, so the next byte is at
    // worst the NUL.
    const bool pair = code_page().is_pair(static_cast<unsigned char>(current[0]),
                                          static_cast<unsigned char>(current[1]));
    return const_cast<LPSTR>(current + (pair ? 2 : 1));
}

LPSTR CharPrevA(LPCSTR start, LPCSTR current) {
    if (start == nullptr || current == nullptr || current <= start) return const_cast<LPSTR>(start);
    // The view ends at `current`, and the walk inside it begins at `start`, which must therefore
    // be a character boundary.
    const std::string_view text(start, static_cast<std::size_t>(current - start));
    return const_cast<LPSTR>(start + win::mb_previous(text, text.size()));
}

namespace win {

std::size_t mb_char_length(std::string_view text, std::size_t pos) {
    return code_page().char_length(text, pos);
}

std::size_t mb_previous(std::string_view text, std::size_t pos) {
    // Only a walk from the start tells whether a byte is a trail byte.
    const auto& page = code_page();
    std::size_t previous = 0;
    // Each step records a character start below `pos`, so the last one recorded is the answer.
    // With "a", a double-byte character and "b", pos 3 passes 0 and 1 and returns 1; pos 0 returns
    // 0.
    for (std::size_t i = 0; i < pos && i < text.size(); i += page.char_length(text, i))
        previous = i;
    return previous;
}

namespace {

// Byte search by the C library's memmem, which skips ahead by what it has seen instead of
// stopping at every byte that starts the text looked for.
std::size_t plain_find(std::string_view text, std::string_view what, std::size_t from) {
    // `from` may equal the size, where an empty `what` is still found. The empty case must be
    // settled before what[0] is read.
    if (from > text.size()) return npos;
    if (what.empty()) return from;
    const void* found = what.size() == 1
        ? std::memchr(text.data() + from, what[0], text.size() - from)
        : ::memmem(text.data() + from, text.size() - from, what.data(), what.size());
    return found == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

bool stands_alone(const machine::CodePage& page, char byte) {
    const auto value = static_cast<unsigned char>(byte);
    // In code page 932 a backslash can be a trail byte and so doesn't stand alone, while ';' does.
    return !page.leads(value) && !page.trails(value);
}

}  // namespace

bool mb_stands_alone(char byte) { return stands_alone(code_page(), byte); }

std::size_t mb_find(std::string_view text, std::string_view what, std::size_t from) {
    const auto& page = code_page();
    // Without lead bytes every byte starts a character, so a plain search is exact; so it is
    // for text that starts with a byte that can neither lead nor trail (';' in a device id): no
    // character can take that byte in.
    if (what.empty() ? !page.has_lead_bytes() : stands_alone(page, what[0]))
        return plain_find(text, what, from);
    // Otherwise a plain search proposes each place, and a walk over the characters, never
    // going back, says whether a character starts there.
    std::size_t start = 0;
    // `start` begins at 0 even for a later `from`, since boundaries can only be counted from the
    // start. For a backslash in the bytes 83 5C 5C under code page 932, the first hit is 1, the
    // walk jumps from 0 to 2, and the search resumes there and returns 2.
    for (std::size_t at = plain_find(text, what, from); at != npos; at = plain_find(text, what, start)) {
        while (start < at) start += page.char_length(text, start);
        if (start == at) return at;
    }
    return npos;
}

std::size_t mb_rfind(std::string_view text, std::string_view what) {
    if (what.empty()) return text.size();
    std::size_t found = npos;
    // Moves on by one character after each hit, so overlapping places count: "aa" in "aaa" is
    // found at 0, then at 1, and 1 is returned.
    for (std::size_t at = mb_find(text, what); at != npos && at < text.size();
         at = mb_find(text, what, at + mb_char_length(text, at)))
        found = at;
    return found;
}

std::size_t mb_find_any(std::string_view text, std::string_view set, std::size_t from) {
    const auto& page = code_page();
    // Walks from 0 even when `from` is larger, to stay on character boundaries; the length test
    // keeps either byte of a double-byte character from matching `set`.
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        length = page.char_length(text, i);
        if (i >= from && length == 1 && set.find(text[i]) != std::string_view::npos) return i;
    }
    return npos;
}

std::string mb_upper(std::string_view text) { return code_page().change_case(text, true); }
std::string mb_lower(std::string_view text) { return code_page().change_case(text, false); }

int mb_compare_no_case(std::string_view a, std::string_view b) {
    // npos as the count means no limit.
    return code_page().compare_no_case(a, b, npos);
}

int mb_compare_no_case(std::string_view a, std::string_view b, std::size_t count) {
    return code_page().compare_no_case(a, b, count);
}

std::int32_t parse_decimal(std::string_view text) {
    std::size_t i = 0;
    // Reads as NUL past the end, so the loops below stop there without bounds checks of their own;
    // a NUL inside the text stops them too.
    auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    while (at(i) == ' ' || (at(i) >= '\t' && at(i) <= '\r')) ++i;
    bool negative = false;
    // Takes one sign only, so "--5" meets no digit and gives 0.
    if (at(i) == '+' || at(i) == '-') negative = text[i++] == '-';
    // Unsigned, so that overflow wraps: "4294967297" gives 1. The sign is applied in the same
    // arithmetic, where 0 - 1 is 0xFFFFFFFF and reads back as -1.
    std::uint32_t value = 0;
    for (; at(i) >= '0' && at(i) <= '9'; ++i) value = value * 10u + static_cast<unsigned>(at(i) - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

std::int32_t parse_decimal(const char* text) {
    return text == nullptr ? 0 : parse_decimal(std::string_view(text));
}

}  // namespace win
