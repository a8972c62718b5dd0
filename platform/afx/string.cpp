/*
 * Implements the CString members that search, cut, edit, format and load text, all on the one
 * std::string `value`. Positions and counts arrive as int and are checked or clamped before they
 * become unsigned, so a negative one cannot turn into a huge size. The formatting members meet in
 * FormatV. GetBuffer and GetBufferSetLength hand out the string's own storage, and ReleaseBuffer
 * afterwards sets the length to match what was written.
 */
#include "platform/afx/string.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/afx/module.h"
#include "platform/win/resource.h"

namespace {
// Brings a signed count into 0..max: with max 4, -3 gives 0 and 10 gives 4.
std::size_t Clamp(int v, std::size_t max) {
    return v <= 0 ? 0 : std::min(static_cast<std::size_t>(v), max);
}
// The cast matters here and below: the C library's character functions are undefined for negative
// values, which a plain char above 127 may have.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
}  // namespace

int CString::Compare(LPCSTR other) const {
    // A null argument compares as the empty string, and strcmp's result is reduced to -1, 0 or 1.
    const int r = std::strcmp(value.c_str(), other != nullptr ? other : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCSTR other) const {
    const char* a = value.c_str();
    const char* b = other != nullptr ? other : "";
    for (;; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(Lower(*a));
        const unsigned char cb = static_cast<unsigned char>(Lower(*b));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        if (ca == 0) {
            return 0;
        }
    }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    const std::size_t start = Clamp(first, value.size());
    // The count is limited to what follows `start`, so Mid(3, 10) of "abcde" gives "de" and a
    // start past the end gives "".
    return CString(value.substr(start, Clamp(count, value.size() - start)));
}

CString CString::Left(int count) const { return CString(value.substr(0, Clamp(count, value.size()))); }

CString CString::Right(int count) const {
    const std::size_t n = Clamp(count, value.size());
    return CString(value.substr(value.size() - n));
}

int CString::Find(char ch, int start) const {
    // A start equal to the length is allowed and simply finds no character.
    if (start < 0 || static_cast<std::size_t>(start) > value.size()) {
        return -1;
    }
    const std::size_t pos = value.find(ch, static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCSTR sub, int start) const {
    if (sub == nullptr || start < 0 || static_cast<std::size_t>(start) > value.size()) {
        return -1;
    }
    const std::size_t pos = value.find(sub, static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
    const std::size_t pos = value.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(LPCSTR oldText, LPCSTR newText) {
    // An empty search text would match at every position and the loop below would not end.
    if (oldText == nullptr || *oldText == '\0') {
        return 0;
    }
    // Both texts are copied first, as either may point into this string, which the loop changes.
    const std::string from(oldText);
    const std::string to(newText != nullptr ? newText : "");
    int count = 0;
    std::size_t pos = 0;
    while ((pos = value.find(from, pos)) != std::string::npos) {
        value.replace(pos, from.size(), to);
        // Skips the inserted text so it is not searched again: replacing "a" by "aa" in "aba"
        // gives "aabaa" and a count of 2.
        pos += to.size();
        ++count;
    }
    return count;
}

int CString::Replace(char oldCh, char newCh) {
    int count = 0;
    for (char& c : value) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

CString& CString::MakeUpper() {
    std::transform(value.begin(), value.end(), value.begin(), Upper);
    return *this;
}

CString& CString::MakeLower() {
    std::transform(value.begin(), value.end(), value.begin(), Lower);
    return *this;
}

CString& CString::TrimLeft() {
    value.erase(value.begin(), std::find_if_not(value.begin(), value.end(), IsSpace));
    return *this;
}

CString& CString::TrimRight() {
    // base() of the reverse iterator points just past the last character that is not white space;
    // for a blank string that is the beginning, and everything goes.
    value.erase(std::find_if_not(value.rbegin(), value.rend(), IsSpace).base(), value.end());
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

void CString::Format(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

// Formats twice, first only to measure and then into a buffer of that size. The first pass uses up
// its va_list, hence the copy. `value` is replaced last, so an argument may point into this same
// string. A formatting error leaves the string empty.
void CString::FormatV(LPCSTR format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) {
        value.clear();
        return;
    }
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(needed));
    value = std::move(out);
}

void CString::AppendFormat(LPCSTR format, ...) {
    // Formatting into a separate string lets the arguments refer to this one.
    CString more;
    va_list args;
    va_start(args, format);
    more.FormatV(format, args);
    va_end(args);
    value += more.value;
}

bool CString::LoadString(UINT id) {
    std::vector<char> buffer(256);
    for (;;) {
        const int n = LoadStringA(AfxGetResourceHandle(), id, buffer.data(), static_cast<int>(buffer.size()));
        // An entry with empty text ends here too and reports false.
        if (n <= 0) {
            value.clear();
            return false;
        }
        // A string that filled the buffer may have been cut: try again with more room.
        if (static_cast<std::size_t>(n) < buffer.size() - 1) {
            value.assign(buffer.data(), static_cast<std::size_t>(n));
            return true;
        }
        // With 256 bytes, up to 254 characters are accepted at once; 255 might be a cut text and
        // is loaded again with 512.
        buffer.resize(buffer.size() * 2);
    }
}

LPSTR CString::GetBuffer(int minLength) {
    // Only grows the string, so existing text stays; until ReleaseBuffer the length includes the
    // added zeros.
    if (minLength > 0 && static_cast<std::size_t>(minLength) > value.size()) {
        value.resize(static_cast<std::size_t>(minLength));
    }
    return value.data();
}

LPSTR CString::GetBufferSetLength(int length) {
    value.resize(length > 0 ? static_cast<std::size_t>(length) : 0u);
    return value.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        value.resize(std::strlen(value.c_str()));
    } else {
        // The length can only shrink here, never pass what the buffer held.
        value.resize(std::min(static_cast<std::size_t>(newLength), value.size()));
    }
}
