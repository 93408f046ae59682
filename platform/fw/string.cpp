// The framework's string.
#include "fw/string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fw/app.h"
#include "fw/exception.h"
#include "win/kernel32/resource.h"
#include "win/kernel32/text.h"

namespace {

int index_or_missing(std::size_t pos) { return pos == win::npos ? -1 : static_cast<int>(pos); }

// Brings an index into 0 to size, both included: for size 5, -2 gives 0 and 9 gives 5. The result
// is a valid position for substr and insert, which throw beyond the end.
std::size_t clamp_index(int index, std::size_t size) {
    if (index < 0) return 0;
    return std::min(static_cast<std::size_t>(index), size);
}

constexpr const char* blanks = " \t\r\n\v\f";

// Whether the byte starting a character is one of the set's single-byte characters.
bool in_set(std::string_view text, std::size_t pos, const char* set) {
    // strchr also matches the set's own terminator, so without the last test a NUL inside the text
    // would count as a member. The length test comes first, which keeps a lead byte from being
    // compared.
    return win::mb_char_length(text, pos) == 1 && std::strchr(set, text[pos]) != nullptr && text[pos] != '\0';
}

}  // namespace

// Copies exactly length bytes, embedded NULs included, so the source must hold that many. A null
// pointer or a length of zero or less gives an empty string.
CString::CString(LPCSTR text, int length) {
    if (text && length > 0) text_.assign(text, static_cast<std::size_t>(length));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0) text_.assign(static_cast<std::size_t>(repeat), ch);
}

char CString::GetAt(int index) const {
    // The index equal to the length passes because c_str() has its NUL there; SetAt refuses it, as
    // the terminator must not be overwritten.
    if (index < 0 || index > GetLength()) AfxThrowInvalidArgException();
    return text_.c_str()[index];
}

void CString::SetAt(int index, char ch) {
    if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
    text_[static_cast<std::size_t>(index)] = ch;
}

// Compares up to the first NUL on either side, unlike operator==, which compares the full lengths.
// A null argument counts as empty, and the result is brought to -1, 0 or 1.
int CString::Compare(LPCSTR other) const {
    const int c = std::strcmp(text_.c_str(), other ? other : "");
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CString::CompareNoCase(LPCSTR other) const {
    const std::string_view b(other ? other : "");
    const int c = win::mb_compare_no_case(text_, b);
    if (c != 0) return c;
    // Equal up to the shorter text: the longer one sorts after.
    return text_.size() < b.size() ? -1 : text_.size() > b.size() ? 1 : 0;
}

// The character becomes a one-byte C string, so searching for NUL is a search for the empty string
// and gives -1.
int CString::Find(char ch, int start) const { return Find(std::string(1, ch).c_str(), start); }

// A start equal to the length is accepted and simply finds nothing. The walk to the start goes by
// whole characters: with a double-byte character at 0 and 1, a start of 1 moves on to 2.
int CString::Find(LPCSTR what, int start) const {
    if (!what || start < 0 || start > GetLength()) return -1;
    if (!*what) return -1;
    // A start inside a double-byte character begins the search at the next character.
    std::size_t from = 0;
    while (from < static_cast<std::size_t>(start)) from += win::mb_char_length(text_, from);
    return index_or_missing(win::mb_find(text_, what, from));
}

int CString::ReverseFind(char ch) const { return index_or_missing(win::mb_rfind(text_, std::string(1, ch))); }

int CString::FindOneOf(LPCSTR set) const {
    if (!set) return -1;
    return index_or_missing(win::mb_find_any(text_, set));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    // A negative first becomes 0 without shortening the count: Mid(-2, 3) of "abcdef" is "abc".
    // substr cuts a count that runs past the end, which Mid(first) and Left rely on.
    const std::size_t from = clamp_index(first, text_.size());
    if (count <= 0) return CString();
    return CString(text_.substr(from, static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    if (count <= 0) return CString();
    // Held to the length so that the subtraction below cannot wrap: Right(2) of "abcde" starts at
    // 3, and Right(9) starts at 0.
    const std::size_t n = std::min(static_cast<std::size_t>(count), text_.size());
    return CString(text_.substr(text_.size() - n));
}

void CString::MakeUpper() { text_ = win::mb_upper(text_); }
void CString::MakeLower() { text_ = win::mb_lower(text_); }

// Builds the result in a second string, so replaced text is not searched again: "aaa" with "aa"
// replaced by "a" matches at 0, goes on at 2, copies the last "a" and ends as "aa" with a count of
// 1. Both arguments may point into this string, since text_ changes only after their last use.
int CString::Replace(LPCSTR old, LPCSTR replacement) {
    if (!old || !*old) return 0;
    const std::string_view what(old);
    const std::string_view with(replacement ? replacement : "");
    std::string out;
    int count = 0;
    std::size_t pos = 0;
    for (std::size_t found; (found = win::mb_find(text_, what, pos)) != win::npos; pos = found + what.size()) {
        out.append(text_, pos, found - pos);
        out.append(with);
        ++count;
    }
    if (count == 0) return 0;
    out.append(text_, pos, std::string::npos);
    text_ = std::move(out);
    return count;
}

// One byte replaces one byte, so the text is changed in place and positions hold. A double-byte
// character is stepped over whole, even when one of its bytes equals the old character.
int CString::Replace(char old, char replacement) {
    int count = 0;
    for (std::size_t pos = 0; pos < text_.size(); pos += win::mb_char_length(text_, pos)) {
        if (win::mb_char_length(text_, pos) == 1 && text_[pos] == old) {
            text_[pos] = replacement;
            ++count;
        }
    }
    return count;
}

int CString::Remove(char ch) {
    std::string out;
    int count = 0;
    for (std::size_t pos = 0; pos < text_.size();) {
        const std::size_t n = win::mb_char_length(text_, pos);
        if (n == 1 && text_[pos] == ch) ++count;
        else out.append(text_, pos, n);
        pos += n;
    }
    text_ = std::move(out);
    return count;
}

int CString::Insert(int index, LPCSTR text) {
    // A null text inserts nothing, and the unchanged length is still answered.
    if (text) text_.insert(clamp_index(index, text_.size()), text);
    return GetLength();
}

int CString::Insert(int index, char ch) {
    text_.insert(clamp_index(index, text_.size()), 1, ch);
    return GetLength();
}

int CString::Delete(int index, int count) {
    // An index outside the text deletes nothing, rather than being clamped as in Insert. A count
    // that runs past the end is cut there by erase.
    if (count > 0 && index >= 0 && index < GetLength())
        text_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::TrimLeft() { return TrimLeft(blanks); }
CString& CString::TrimRight() { return TrimRight(blanks); }
CString& CString::Trim(LPCSTR characters) { return TrimRight(characters).TrimLeft(characters); }

// Steps one byte at a time, which is enough because in_set accepts single-byte characters only.
CString& CString::TrimLeft(LPCSTR characters) {
    if (!characters) return *this;
    std::size_t pos = 0;
    while (pos < text_.size() && in_set(text_, pos, characters)) ++pos;
    text_.erase(0, pos);
    return *this;
}

CString& CString::TrimRight(LPCSTR characters) {
    if (!characters) return *this;
    // Walk forward so that a trail byte is never taken for one of the characters.
    std::size_t keep = 0;
    // keep is the end of the last character outside the set. For "ab c" followed by two spaces it
    // goes 1, 2, 2, 4, 4, 4, so the inner space stays and four bytes remain. Text made up only of
    // the set's characters leaves it at 0.
    for (std::size_t pos = 0; pos < text_.size(); pos += win::mb_char_length(text_, pos))
        if (!in_set(text_, pos, characters)) keep = pos + win::mb_char_length(text_, pos);
    text_.resize(keep);
    return *this;
}

// Formats in two passes, the first to measure and the second to write. The result goes into a
// separate buffer, so the format and arguments may point into this string. A null format or a
// formatting error leaves the text empty.
void CString::FormatV(LPCSTR format, va_list arguments) {
    if (!format) {
        text_.clear();
        return;
    }
    va_list measure;
    // The measuring pass uses up its argument list, so it works on a copy and leaves the original
    // for the second pass.
    va_copy(measure, arguments);
    const int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n < 0) {
        text_.clear();
        return;
    }
    // The measured length leaves out the NUL, which vsnprintf also writes.
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    text_.assign(buffer.data(), static_cast<std::size_t>(n));
}

void CString::Format(LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void CString::AppendFormat(LPCSTR format, ...) {
    // Formatted apart and then appended, so an argument may be this string's own text.
    CString more;
    va_list arguments;
    va_start(arguments, format);
    more.FormatV(format, arguments);
    va_end(arguments);
    text_ += more.text_;
}

BOOL CString::LoadString(UINT id) {
    // The resource chain: the current resource module, then the module itself.
    HINSTANCE resources = AfxGetResourceHandle();
    if (LoadString(resources, id)) return TRUE;
    HINSTANCE own = AfxGetInstanceHandle();
    // A second search is made only when the application's module is a different one.
    return own && own != resources ? LoadString(own, id) : FALSE;
}

// The buffer allows two bytes for each character of the longest entry, 131072 in all. An empty
// string and a missing one both load zero bytes, so both answer FALSE and leave the text empty.
BOOL CString::LoadString(HINSTANCE module, UINT id) {
    // A string table entry holds at most 65535 characters.
    std::vector<char> buffer(65536 * 2);
    const int n = LoadStringA(module, id, buffer.data(), static_cast<int>(buffer.size()));
    text_.assign(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    return n > 0 ? TRUE : FALSE;
}

// Lengthens the text with NULs but never shortens it: "abc" with a minimum of 10 has length 10
// until ReleaseBuffer cuts it. The pointer holds only until the string is next changed.
LPSTR CString::GetBuffer(int minimum) {
    if (minimum > GetLength()) text_.resize(static_cast<std::size_t>(minimum), '\0');
    return text_.data();
}

LPSTR CString::GetBufferSetLength(int length) {
    text_.resize(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    return text_.data();
}

// A length beyond the current size is held to it, so this can only shorten the text.
void CString::ReleaseBuffer(int length) {
    if (length < 0) text_.resize(std::strlen(text_.c_str()));
    else text_.resize(std::min(static_cast<std::size_t>(length), text_.size()));
}
