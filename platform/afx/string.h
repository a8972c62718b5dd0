// CString: the framework's string of narrow characters. A thin value type over std::string
// with the classic members; it converts to LPCSTR implicitly and never holds a null pointer
// (an empty string is "").
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/win/types.h"

class CString {
public:
    CString() = default;
    CString(LPCSTR text) : value(text != nullptr ? text : "") {}  // null gives ""
    CString(LPCSTR text, int length) : value(text != nullptr ? std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0u) : std::string()) {}
    CString(char ch, int repeat = 1) : value(repeat > 0 ? static_cast<std::size_t>(repeat) : 0u, ch) {}
    CString(std::string s) : value(std::move(s)) {}
    CString(std::string_view s) : value(s) {}

    int GetLength() const { return static_cast<int>(value.size()); }
    bool IsEmpty() const { return value.empty(); }
    void Empty() { value.clear(); }
    char GetAt(int index) const { return value.at(static_cast<std::size_t>(index)); }
    void SetAt(int index, char ch) { value.at(static_cast<std::size_t>(index)) = ch; }
    char operator[](int index) const { return GetAt(index); }

    operator LPCSTR() const { return value.c_str(); }
    LPCSTR GetString() const { return value.c_str(); }
    const std::string& str() const { return value; }

    CString& operator=(LPCSTR text) { value = text != nullptr ? text : ""; return *this; }
    CString& operator=(char ch) { value.assign(1, ch); return *this; }
    CString& operator+=(const CString& s) { value += s.value; return *this; }
    CString& operator+=(LPCSTR text) { if (text != nullptr) value += text; return *this; }
    CString& operator+=(char ch) { value += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.value + b.value); }
    friend CString operator+(const CString& a, LPCSTR b) { CString r(a); r += b; return r; }
    friend CString operator+(LPCSTR a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
    friend CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

    // Byte-wise comparison: negative, 0 or positive.
    int Compare(LPCSTR other) const;
    int CompareNoCase(LPCSTR other) const;  // ASCII letters compared without case
    friend bool operator==(const CString& a, const CString& b) { return a.value == b.value; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
    friend bool operator!=(LPCSTR a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.value < b.value; }

    // Parts. Counts and positions are clamped to the string.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    // Position of the first match at or after `start`, or -1.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;
    // Replaces every occurrence; returns how many were replaced.
    int Replace(LPCSTR oldText, LPCSTR newText);
    int Replace(char oldCh, char newCh);

    CString& MakeUpper();
    CString& MakeLower();
    CString& TrimLeft();   // white space
    CString& TrimRight();
    CString& Trim();

    // printf-style formatting; the result replaces the contents. Arguments follow the C
    // library's rules (a CString argument must be passed as (LPCSTR)s).
    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR format, va_list args);
    // Appends printf-style.
    void AppendFormat(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));

    // Loads string-table entry `id` of the program's resources; false (and the string left
    // empty) when there is none.
    bool LoadString(UINT id);

    // Direct access for C-style filling: a buffer of at least minLength characters plus the
    // terminator. Call ReleaseBuffer (with the new length, or -1 to measure up to the first
    // terminator) before using the string again.
    LPSTR GetBuffer(int minLength = 0);
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string value;
};
