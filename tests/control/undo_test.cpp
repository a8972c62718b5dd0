// The undo history on its own, over a plain byte buffer: steps of kept bytes taken back and
// made again, typing runs, the memory bound with the oldest steps dropped first, the saved
// mark and the ranges changed since it.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "control/undo.h"

namespace {

using corvane::AddressRange;
using corvane::CUndoHistory;
using corvane::EditKind;
using corvane::EditPlace;

// Runs CUndoHistory against a 64-byte buffer in which each byte starts out equal to its address,
// so the value an undo must bring back can be read off the index. Change and Type let the history
// take the old bytes from the buffer before they write the new ones. Undo and Redo pass the same
// buffer to the history, which patches it and reports the touched range and the caret place
// through the members range and place. Both are shared by all calls, so a test checks them before
// its next Undo or Redo. gtest builds a new fixture for each test, so no history carries over.
class UndoTest : public ::testing::Test {
protected:
    UndoTest() : bytes(64) { std::iota(bytes.begin(), bytes.end(), std::uint8_t{0}); }

    // A change as the control makes one: recorded first, then written.
    bool Change(EditKind kind, std::uint32_t first, std::vector<std::uint8_t> with, EditPlace before = {}) {
        // A refused record does not stop the write: the buffer changes either way, and only the
        // result tells whether the step can be undone. Nothing here checks bounds, so first plus
        // the length must stay within the 64 bytes.
        if (!history.Record(kind, bytes.data(), first, static_cast<std::uint32_t>(with.size()), before)) {
            std::memcpy(bytes.data() + first, with.data(), with.size());
            return false;
        }
        std::memcpy(bytes.data() + first, with.data(), with.size());
        return true;
    }
    // Takes the whole byte as it stands after a key, not a digit. Two digits on one byte are
    // therefore two calls with the same address, for example 0xA5 and then 0xAB.
    bool Type(std::uint32_t address, std::uint8_t value, EditPlace before = {}) {
        const bool kept = history.RecordTyped(bytes.data(), address, before);
        bytes[address] = value;
        return kept;
    }
    bool Undo() { return history.Undo(bytes.data(), Length(), range, place); }
    bool Redo() { return history.Redo(bytes.data(), Length(), range, place); }
    std::uint32_t Length() const { return static_cast<std::uint32_t>(bytes.size()); }
    // Only for states in which the saved bytes can still be reached, since a false result fails
    // the test. Tests that expect an unknown saved state call ChangedSinceSaved themselves.
    std::vector<AddressRange> Changed() {
        std::vector<AddressRange> ranges;
        EXPECT_TRUE(history.ChangedSinceSaved(ranges));
        return ranges;
    }

    std::vector<std::uint8_t> bytes;
    CUndoHistory history;
    AddressRange range;
    EditPlace place;
};

EditPlace At(std::uint32_t caret, bool high = true) {
    EditPlace p;
    p.caretAddress = caret;
    p.caretOnHighNibble = high;
    return p;
}

TEST_F(UndoTest, UndoTakesAChangeBackAndRedoMakesItAgain) {
    const std::vector<std::uint8_t> original = bytes;
    EditPlace before = At(10);
    before.selectionBegin = 10;
    before.selectionEnd = 12;
    ASSERT_TRUE(Change(EditKind::Paste, 10, {0xAA, 0xBB, 0xCC}, before));
    // Gives the newest step the place that Redo reports. It differs from the place before in both
    // address and nibble, so a mix-up of the two would show.
    history.SetPlaceAfter(At(12, false));
    const std::vector<std::uint8_t> changed = bytes;
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.NextUndoKind(), EditKind::Paste);

    ASSERT_TRUE(Undo());
    EXPECT_EQ(bytes, original);
    // Ranges include their last address: three bytes from 10 on are 10 to 12.
    EXPECT_EQ(range, (AddressRange{10, 12}));
    EXPECT_EQ(place.caretAddress, 10u);
    EXPECT_EQ(place.selectionBegin, 10u);
    EXPECT_EQ(place.selectionEnd, 12u);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.NextRedoKind(), EditKind::Paste);
    EXPECT_FALSE(Undo());  // nothing left: the bytes stay
    EXPECT_EQ(bytes, original);

    ASSERT_TRUE(Redo());
    EXPECT_EQ(bytes, changed);
    EXPECT_EQ(range, (AddressRange{10, 12}));
    EXPECT_EQ(place.caretAddress, 12u);
    EXPECT_FALSE(place.caretOnHighNibble);
    EXPECT_FALSE(Redo());
    // Round trips keep giving the same two states.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Undo());
        EXPECT_EQ(bytes, original);
        ASSERT_TRUE(Redo());
        EXPECT_EQ(bytes, changed);
    }
}

TEST_F(UndoTest, ChangesAreUndoneNewestFirstAcrossOverlaps) {
    const std::vector<std::uint8_t> original = bytes;
    ASSERT_TRUE(Change(EditKind::Paste, 4, {1, 1, 1, 1}));
    const std::vector<std::uint8_t> first = bytes;
    // Covers 6 to 9 and so overwrites 6 and 7 of the first change. Its undo must bring back the 1s
    // there, not the original 6 and 7; those return only with the second undo.
    ASSERT_TRUE(Change(EditKind::Paste, 6, {2, 2, 2, 2}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(bytes, first);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(bytes, original);
}

TEST_F(UndoTest, ATypingRunIsOneStepUntilItEnds) {
    const std::vector<std::uint8_t> original = bytes;
    EXPECT_TRUE(Type(5, 0xA5, At(5)));
    EXPECT_TRUE(Type(5, 0xAB, At(5, false)));  // the low digit of the same byte
    EXPECT_TRUE(Type(6, 0xC6, At(6)));         // the next byte
    EXPECT_TRUE(Type(7, 0xD7, At(7)));
    history.SetPlaceAfter(At(8));
    const std::vector<std::uint8_t> typed = bytes;
    // Address 8 is just where the run over 5 to 7 would go on, so without this call the next byte
    // would join that run.
    history.EndTyping();
    EXPECT_TRUE(Type(8, 0xEE, At(8)));  // a run of its own
    EXPECT_TRUE(Type(20, 0x11, At(20)));  // not where the run ended: another run

    ASSERT_TRUE(Undo());
    EXPECT_EQ(range, (AddressRange{20, 20}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(range, (AddressRange{8, 8}));
    EXPECT_EQ(bytes, typed);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(range, (AddressRange{5, 7}));
    EXPECT_EQ(place.caretAddress, 5u);  // where the run began
    EXPECT_TRUE(place.caretOnHighNibble);
    EXPECT_EQ(bytes, original);
    EXPECT_FALSE(history.CanUndo());
    ASSERT_TRUE(Redo());
    EXPECT_EQ(bytes, typed);
    EXPECT_EQ(place.caretAddress, 8u);  // where it ended
}

TEST_F(UndoTest, DigitsTypedOnOneByteOverAndOverStayOneStep) {
    const std::uint8_t old = bytes[63];
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Type(63, static_cast<std::uint8_t>(i)));
    // Undoing the run needs only the value from before its first key, so one more key on the same
    // byte must not add to the store.
    const std::size_t stored = history.StoredBytes();
    EXPECT_TRUE(Type(63, 0x42));
    EXPECT_EQ(history.StoredBytes(), stored);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(bytes[63], old);
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoTest, ANewChangeDropsWhatCouldBeRedone) {
    ASSERT_TRUE(Change(EditKind::Paste, 0, {9}));
    ASSERT_TRUE(Change(EditKind::Paste, 1, {9}));
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(history.CanRedo());
    ASSERT_TRUE(Type(30, 0x77));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.NextUndoKind(), EditKind::Typing);
    // Two steps are left, the typing at 30 and the change at 0. The undone change at 1 was dropped
    // by the typing, and its byte already holds its old value.
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(bytes[0], 0u);
    EXPECT_EQ(bytes[1], 1u);
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoTest, TheMemoryLimitDropsTheOldestStepsFirst) {
    // A step costs its kept bytes plus a fixed overhead. The limit holds three steps of 8 bytes,
    // so the fourth change pushes out the one at 0 to 7 and the fifth the one at 8 to 15.
    const std::size_t step = 8 + CUndoHistory::StepOverhead();
    history.SetLimit(3 * step);
    const std::vector<std::uint8_t> original = bytes;
    for (std::uint32_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(Change(EditKind::Paste, 8 * i, std::vector<std::uint8_t>(8, 0xF0)));
        EXPECT_LE(history.StoredBytes(), history.Limit());
    }
    // The newest three are kept: undoing them restores their bytes, the oldest two stay.
    int undone = 0;
    while (Undo()) ++undone;
    EXPECT_EQ(undone, 3);
    EXPECT_TRUE(std::equal(bytes.begin() + 16, bytes.begin() + 40, original.begin() + 16));
    EXPECT_EQ(bytes[0], 0xF0);
    EXPECT_EQ(bytes[8], 0xF0);
    // The bytes bound first can no longer be reached: their state is unknown.
    std::vector<AddressRange> ranges;
    EXPECT_FALSE(history.ChangedSinceSaved(ranges));
    EXPECT_FALSE(history.AtSavedState());
}

TEST_F(UndoTest, LoweringTheLimitDropsStepsAtOnce) {
    for (std::uint32_t i = 0; i < 4; ++i) ASSERT_TRUE(Change(EditKind::Paste, 8 * i, {1, 2, 3, 4}));
    // Room for one step of four bytes: the three oldest go and the change at 24 to 27 remains.
    history.SetLimit(4 + CUndoHistory::StepOverhead());
    EXPECT_LE(history.StoredBytes(), history.Limit());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(range, (AddressRange{24, 27}));
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoTest, AStepTooLargeToKeepIsRefusedAndNothingBeforeItCanBeUndone) {
    // The limit fits a step of 16 bytes exactly, so 17 is the smallest size to be refused.
    history.SetLimit(16 + CUndoHistory::StepOverhead());
    EXPECT_TRUE(history.CanKeep(16));
    EXPECT_FALSE(history.CanKeep(17));
    ASSERT_TRUE(Change(EditKind::Paste, 0, {7, 7}));
    // The refused change is written all the same. Undoing the earlier step across it would give a
    // mix of bytes that never existed, so the history has to empty itself, and the way back to the
    // saved bytes is lost with it.
    EXPECT_FALSE(Change(EditKind::Paste, 10, std::vector<std::uint8_t>(17, 5)));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.StoredBytes(), 0u);
    EXPECT_FALSE(history.AtSavedState());
    std::vector<AddressRange> ranges;
    EXPECT_FALSE(history.ChangedSinceSaved(ranges));
    // The history goes on from here.
    ASSERT_TRUE(Type(40, 0));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(bytes[40], 40u);
}

TEST_F(UndoTest, WithLimitZeroNothingIsKept) {
    history.SetLimit(0);
    // Even a step without any bytes is refused at limit zero.
    EXPECT_FALSE(history.CanKeep(0));
    EXPECT_FALSE(Type(3, 0));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.StoredBytes(), 0u);
}

TEST_F(UndoTest, TheSavedStateIsFoundAgainByUndoAndRedo) {
    EXPECT_TRUE(history.AtSavedState());  // the bytes bound are the saved ones
    EXPECT_TRUE(Changed().empty());
    ASSERT_TRUE(Type(2, 0xFF));
    EXPECT_FALSE(history.AtSavedState());
    history.MarkSaved();
    EXPECT_TRUE(history.AtSavedState());
    // Typing on after the save is a step of its own, so that undo stops at the saved bytes.
    ASSERT_TRUE(Type(3, 0xFF));
    EXPECT_FALSE(history.AtSavedState());
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(history.AtSavedState());
    EXPECT_EQ(bytes[2], 0xFF);
    // The saved mark lies between the two steps, so it is met from both sides: by undoing the byte
    // at 3 and by redoing the byte at 2.
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(history.AtSavedState());
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(history.AtSavedState());
}

TEST_F(UndoTest, ASavedStateAmongDroppedRedoStepsIsLost) {
    ASSERT_TRUE(Change(EditKind::Paste, 0, {1}));
    history.MarkSaved();
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Change(EditKind::Paste, 5, {1}));  // the saved state was the undone one
    EXPECT_FALSE(history.AtSavedState());
    // The buffer is now as it was at the start, but MarkSaved had moved the mark away from that
    // state, so it does not count as saved.
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(history.AtSavedState());
    std::vector<AddressRange> ranges;
    EXPECT_FALSE(history.ChangedSinceSaved(ranges));
}

TEST_F(UndoTest, ChangedRangesSinceTheSaveAreMergedInAddressOrder) {
    history.MarkSaved();
    ASSERT_TRUE(Change(EditKind::Paste, 30, {0, 0, 0}));  // 30-32
    ASSERT_TRUE(Change(EditKind::Paste, 10, {0, 0}));     // 10-11
    ASSERT_TRUE(Change(EditKind::Paste, 12, {0}));        // 12: touches 10-11
    ASSERT_TRUE(Change(EditKind::Paste, 31, {0, 0, 0}));  // 31-33: overlaps 30-32
    // Ranges are joined when they overlap and also when one starts right after the other ends,
    // whatever the order of the changes.
    EXPECT_EQ(Changed(), (std::vector<AddressRange>{{10, 12}, {30, 33}}));
    // Undone changes no longer differ from the saved bytes.
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    // The two undone steps are those at 31 to 33 and at 12, so both ranges shrink to what the
    // older steps wrote.
    EXPECT_EQ(Changed(), (std::vector<AddressRange>{{10, 11}, {30, 32}}));
    // Undoing past the saved state: the undone steps now differ from it.
    history.MarkSaved();
    // Takes back the change at 10 to 11. The one at 30 to 32 was made before the new mark and is
    // part of the saved bytes.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Changed(), (std::vector<AddressRange>{{10, 11}}));
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(Changed().empty());
}

TEST_F(UndoTest, ClearingStartsOverWithTheCurrentBytesSaved) {
    ASSERT_TRUE(Change(EditKind::Paste, 0, {1}));
    // Forget leaves the bytes counted as unsaved, while Clear takes them as saved even though byte
    // 0 still holds the changed value.
    history.Forget();
    EXPECT_FALSE(history.AtSavedState());
    history.Clear();
    EXPECT_TRUE(history.AtSavedState());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.StoredBytes(), 0u);
}

TEST_F(UndoTest, AStepThatNoLongerFitsTheDataIsNotApplied) {
    // The step covers 60 to 63, but with a length of 62 only 60 and 61 exist. It must not be
    // applied in part, and the failed undo also removes it from the history.
    ASSERT_TRUE(Change(EditKind::Paste, 60, {1, 2, 3, 4}));
    const std::vector<std::uint8_t> now = bytes;
    EXPECT_FALSE(history.Undo(bytes.data(), 62, range, place));  // shorter data than the step
    EXPECT_EQ(bytes, now);
    EXPECT_FALSE(history.CanUndo());
}

}  // namespace
