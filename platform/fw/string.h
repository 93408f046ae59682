// The framework's string: 8-bit text in the system code page over std::string, whose search,
// replace and case operations never take a trail byte for a character.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "win/types.h"

class CString {
public:
    CString() = default;
    CString(LPCSTR text) : text_(text ? text : "") {}  // NOLINT: converts like the framework's
    CString(LPCSTR text, int length);
    CString(char ch, int repeat = 1);
    CString(std::string text) : text_(std::move(text)) {}  // NOLINT
    CString(std::string_view text) : text_(text) {}       // NOLINT

    operator LPCSTR() const { return text_.c_str(); }  // NOLINT
    LPCSTR GetString() const { return text_.c_str(); }
    const std::string& str() const { return text_; }

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }

    // The byte at index (0 to the length; the length gives the terminating NUL); any other index
    // raises the invalid-argument exception.
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    // Sets the byte at index (below the length), else raises the invalid-argument exception.
    void SetAt(int index, char ch);

    CString& operator=(LPCSTR text) {
        text_ = text ? text : "";
        return *this;
    }
    CString& operator=(char ch) {
        text_.assign(1, ch);
        return *this;
    }
    CString& operator+=(const CString& more) {
        text_ += more.text_;
        return *this;
    }
    CString& operator+=(LPCSTR more) {
        if (more) text_ += more;
        return *this;
    }
    CString& operator+=(char ch) {
        text_ += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.text_ + b.text_); }
    friend CString operator+(const CString& a, LPCSTR b) { return CString(a.text_ + (b ? b : "")); }
    friend CString operator+(LPCSTR a, const CString& b) { return CString((a ? a : "") + b.text_); }
    friend CString operator+(const CString& a, char b) { return CString(a.text_ + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.text_); }

    friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.text_ == (b ? b : ""); }
    friend bool operator<(const CString& a, const CString& b) { return a.text_ < b.text_; }

    // Byte-wise and case-blind (multibyte-aware) comparisons: <0, 0 or >0.
    int Compare(LPCSTR other) const;
    int CompareNoCase(LPCSTR other) const;

    // Index of the first occurrence at or after `start` that begins on a character, or -1.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR what, int start = 0) const;
    int ReverseFind(char ch) const;
    // Index of the first character that is one of `set`'s, or -1.
    int FindOneOf(LPCSTR set) const;

    // Parts of the text by byte index; out-of-range arguments are held to the text.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    void MakeUpper();
    void MakeLower();
    // Replaces every occurrence (found as by Find, left to right, not overlapping); answers the
    // number replaced. An empty `old` replaces nothing.
    int Replace(LPCSTR old, LPCSTR replacement);
    int Replace(char old, char replacement);
    // Removes every occurrence of the character; answers the number removed.
    int Remove(char ch);
    // Inserts at a byte index (held to the text); answers the new length.
    int Insert(int index, LPCSTR text);
    int Insert(int index, char ch);
    // Deletes `count` bytes from index; answers the new length.
    int Delete(int index, int count = 1);

    // Removes blanks (space, tab, CR, LF, VT, FF) or the given characters from the ends.
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(LPCSTR characters);
    CString& TrimLeft(LPCSTR characters);
    CString& TrimRight(LPCSTR characters);

    // printf-style formatting of the whole text, or appended to it.
    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR format, va_list arguments) __attribute__((format(printf, 2, 0)));
    void AppendFormat(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));

    // String `id` through the resource chain: the framework's current resource module, then the
    // module of the application itself; FALSE (and empty) when neither has it.
    BOOL LoadString(UINT id);
    // The same from a given module.
    BOOL LoadString(HINSTANCE module, UINT id);

    // A writable buffer of at least `minimum` bytes and a NUL; ReleaseBuffer ends the text at its
    // first NUL (length -1) or at the given length.
    LPSTR GetBuffer(int minimum);
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int length = -1);

private:
    std::string text_;
};
