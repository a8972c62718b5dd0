// Editing operations of an edit field's text.
#include "platform/win/controls/edit_text.h"

#include <algorithm>
#include <cctype>

namespace win::controls {
namespace {
// Edits a string in place and keeps a caret and an anchor as indices into it, with the selection
// lying between them. Clamping and character steps treat "\r\n" as one unit, and deletion and the
// word steps build on the same functions as caret movement. Lines are not stored: they are counted
// from the '\n' characters at each call, so an edit has no line table to update.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
}  // namespace

// The text's size is itself a valid position, as the caret can stand after the last character. In
// "a\r\nb" position 2 lies before the '\n' and becomes 1, while 3 stays.
int EditText::Clamp(int pos) const {
    pos = std::max(0, std::min(pos, static_cast<int>(text_.size())));
    // Never between the two characters of a line break.
    if (pos > 0 && pos < static_cast<int>(text_.size()) && text_[static_cast<std::size_t>(pos)] == '\n' &&
        text_[static_cast<std::size_t>(pos - 1)] == '\r')
        --pos;
    return pos;
}

void EditText::SetText(std::string text) {
    text_ = std::move(text);
    caret_ = anchor_ = 0;
}

void EditText::SetSelection(int anchor, int caret) {
    anchor_ = Clamp(anchor);
    caret_ = Clamp(caret);
}

void EditText::ReplaceSelection(const std::string& s) {
    // Taken before the edit, because caret_ and anchor_ still hold indices of the old text after
    // it. Without a selection the replaced length is 0, so `s` is inserted at the caret.
    const int start = SelStart();
    text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelEnd() - start), s);
    caret_ = anchor_ = start + static_cast<int>(s.size());
}

bool EditText::Delete(bool back) {
    if (HasSelection()) {
        ReplaceSelection("");
        return true;
    }
    // At either end of the text the step returns the caret itself, which leaves an empty range and
    // the result false. In "a\r\nb" with the caret at 3, back gives 1..3 and removes the whole
    // line break.
    const int from = back ? CharLeft(caret_) : caret_;
    const int to = back ? caret_ : CharRight(caret_);
    if (from == to) return false;
    text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    caret_ = anchor_ = from;
    return true;
}

void EditText::MoveTo(int position, bool extend) {
    caret_ = Clamp(position);
    if (!extend) anchor_ = caret_;
}

int EditText::CharLeft(int pos) const {
    if (pos <= 0) return 0;
    if (pos >= 2 && text_[static_cast<std::size_t>(pos - 1)] == '\n' && text_[static_cast<std::size_t>(pos - 2)] == '\r')
        return pos - 2;
    return pos - 1;
}

int EditText::CharRight(int pos) const {
    const int n = static_cast<int>(text_.size());
    if (pos >= n) return n;
    if (text_[static_cast<std::size_t>(pos)] == '\r' && pos + 1 < n && text_[static_cast<std::size_t>(pos + 1)] == '\n')
        return pos + 2;
    return pos + 1;
}

int EditText::WordLeft(int pos) const {
    while (pos > 0 && !IsWordChar(text_[static_cast<std::size_t>(pos - 1)])) pos = CharLeft(pos);
    while (pos > 0 && IsWordChar(text_[static_cast<std::size_t>(pos - 1)])) --pos;
    return pos;
}

// Skips the rest of the word, then the separators, and so lands on the start of the next word: in
// "ab  cd" 0 goes to 2, then to 4.
int EditText::WordRight(int pos) const {
    const int n = static_cast<int>(text_.size());
    while (pos < n && IsWordChar(text_[static_cast<std::size_t>(pos)])) ++pos;
    while (pos < n && !IsWordChar(text_[static_cast<std::size_t>(pos)])) pos = CharRight(pos);
    return pos;
}

// A word character at `pos` comes first, then a word that ends there, then the single character.
// In "ab, c" position 2 gives [0, 2) and position 3 gives [3, 4).
void EditText::WordAt(int pos, int& first, int& last) const {
    const int n = static_cast<int>(text_.size());
    pos = Clamp(pos);
    first = last = pos;
    if (pos < n && IsWordChar(text_[static_cast<std::size_t>(pos)])) {
        while (first > 0 && IsWordChar(text_[static_cast<std::size_t>(first - 1)])) --first;
        while (last < n && IsWordChar(text_[static_cast<std::size_t>(last)])) ++last;
    } else if (pos > 0 && IsWordChar(text_[static_cast<std::size_t>(pos - 1)])) {
        while (first > 0 && IsWordChar(text_[static_cast<std::size_t>(first - 1)])) --first;
    } else if (pos < n) {
        last = CharRight(pos);
    }
}

std::vector<int> EditText::LineStarts() const {
    std::vector<int> starts{0};
    for (int i = 0; i < static_cast<int>(text_.size()); ++i)
        if (text_[static_cast<std::size_t>(i)] == '\n') starts.push_back(i + 1);
    return starts;
}

int EditText::LineOf(int pos) const {
    int line = 0;
    for (int i = 0; i < pos && i < static_cast<int>(text_.size()); ++i)
        if (text_[static_cast<std::size_t>(i)] == '\n') ++line;
    return line;
}

int EditText::LineEnd(int line) const {
    const std::vector<int> starts = LineStarts();
    if (line < 0 || line >= static_cast<int>(starts.size())) return static_cast<int>(text_.size());
    int end = line + 1 < static_cast<int>(starts.size()) ? starts[static_cast<std::size_t>(line + 1)] - 1
                                                          : static_cast<int>(text_.size());
    if (end > starts[static_cast<std::size_t>(line)] && end <= static_cast<int>(text_.size()) && end > 0 &&
        line + 1 < static_cast<int>(starts.size()) && text_[static_cast<std::size_t>(end - 1)] == '\r')
        --end;
    return end;
}

}  // namespace win::controls
