// The text of an edit field with its caret and selection, apart from any window: editing,
// caret movement and the line structure of multi-line text ("\r\n" or "\n" between lines).
#pragma once

#include <string>
#include <vector>

namespace win::controls {

class EditText {
public:
    const std::string& Text() const { return text_; }
    int Caret() const { return caret_; }
    int Anchor() const { return anchor_; }
    int SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    int SelEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool HasSelection() const { return caret_ != anchor_; }
    std::string SelectedText() const { return text_.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelEnd() - SelStart())); }

    // Replaces the whole text; the caret goes to the start, nothing selected.
    void SetText(std::string text);
    // Selects anchor..caret, both clamped to the text (and kept off the middle of a "\r\n").
    void SetSelection(int anchor, int caret);
    // Replaces the selection by `s` and puts the caret after it.
    void ReplaceSelection(const std::string& s);
    // Deletes the selection, else the character before (back) or after the caret. False when
    // nothing was deleted.
    bool Delete(bool back);

    // Caret movements; with `extend` the anchor stays, else the selection collapses.
    void MoveTo(int position, bool extend);
    int CharLeft(int pos) const;   // one character back, "\r\n" counting as one
    int CharRight(int pos) const;
    int WordLeft(int pos) const;
    int WordRight(int pos) const;
    // The word around a position (for double-clicks): [first, last).
    void WordAt(int pos, int& first, int& last) const;

    // Lines: the start of each line, and a line's end (before its line break).
    std::vector<int> LineStarts() const;
    int LineOf(int pos) const;
    int LineEnd(int line) const;

private:
    int Clamp(int pos) const;
    std::string text_;
    int caret_ = 0;
    int anchor_ = 0;
};

}  // namespace win::controls
