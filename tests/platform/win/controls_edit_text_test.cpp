// The edit field's text model apart from any window: line breaks count as one character,
// words, lines and deleting.
#include <gtest/gtest.h>

#include "platform/win/controls/edit_text.h"

namespace {

using win::controls::EditText;

EditText Make(const char* text) {
    EditText t;
    t.SetText(text);
    return t;
}

TEST(EditTextModel, LineBreakIsOneStepAndNeverSplit) {
    const EditText t = Make("ab\r\ncd\nef");
    EXPECT_EQ(t.CharRight(2), 4);  // over "\r\n"
    EXPECT_EQ(t.CharLeft(4), 2);
    EXPECT_EQ(t.CharRight(6), 7);  // a lone "\n"
    EditText s = t;
    s.SetSelection(3, 3);          // between '\r' and '\n': moved before the pair
    EXPECT_EQ(s.Caret(), 2);
    EXPECT_EQ(t.LineStarts(), (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(t.LineOf(5), 1);
    EXPECT_EQ(t.LineEnd(0), 2);
    EXPECT_EQ(t.LineEnd(1), 6);
    EXPECT_EQ(t.LineEnd(2), 9);
}

TEST(EditTextModel, WordsAndDeleting) {
    EditText t = Make("one two_3  four");
    EXPECT_EQ(t.WordRight(0), 4);
    EXPECT_EQ(t.WordRight(4), 11);
    EXPECT_EQ(t.WordLeft(11), 4);
    int first = 0, last = 0;
    t.WordAt(6, first, last);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 9);
    t.MoveTo(3, false);
    EXPECT_TRUE(t.Delete(true));
    EXPECT_EQ(t.Text(), "on two_3  four");
    t.MoveTo(0, false);
    EXPECT_FALSE(t.Delete(true));  // nothing before the start
    t.SetSelection(3, 8);
    EXPECT_EQ(t.SelectedText(), "two_3");
    t.ReplaceSelection("2");
    EXPECT_EQ(t.Text(), "on 2  four");
    EXPECT_EQ(t.Caret(), 4);
    EXPECT_FALSE(t.HasSelection());
    EditText crlf = Make("a\r\nb");
    crlf.MoveTo(3, false);
    EXPECT_TRUE(crlf.Delete(true));  // the whole line break goes
    EXPECT_EQ(crlf.Text(), "ab");
}

}  // namespace
