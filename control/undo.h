// The hex control's undo history: the changes made to its bound bytes, each kept as the bytes
// it overwrote, so that they can be taken back and made again. Plain logic on a byte buffer:
// the control decides what a change is and where the caret goes; this keeps the bytes, the
// order, the memory bound and the mark of the last saved state.
//
// Memory: a step stores one copy of its range only. Undoing a step swaps the stored bytes with
// the buffer's, so the same storage then holds what redo needs. The bytes of all steps together
// (with a small allowance per step) stay within a limit; the oldest steps go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "control/byte_store.h"

namespace corvane {

// Addresses first to last, both inclusive.
struct AddressRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    friend bool operator==(const AddressRange&, const AddressRange&) = default;
};

// Where the caret and the selection stand; kept with a change so that undo and redo put them
// back as they were before, or after, it.
struct EditPlace {
    std::uint32_t caretAddress = 0;
    bool caretOnHighNibble = true;
    std::uint32_t selectionBegin = 0xFFFFFFFFu;
    std::uint32_t selectionEnd = 0xFFFFFFFFu;
    std::uint32_t selectionAnchor = 0xFFFFFFFFu;
};

// What a step was made by; menus name it ("Undo Typing").
enum class EditKind : std::uint8_t { None, Typing, Paste };

class CUndoHistory {
public:
    static constexpr std::size_t DEFAULT_LIMIT = std::size_t{256} << 20;  // 256 MiB

    // Bytes one step costs besides its stored bytes; counted against the limit, so that a long
    // run of one-byte steps is bounded too.
    static std::size_t StepOverhead();

    // No steps; the bytes as they are now are the saved state.
    void Clear();

    // The limit in bytes; 0 keeps no history at all. Lowering it drops oldest steps at once.
    void SetLimit(std::size_t bytes);
    std::size_t Limit() const { return limit; }
    // What the steps hold now, allowances included.
    std::size_t StoredBytes() const { return stored; }
    // Whether a step of `count` bytes can be kept at all.
    bool CanKeep(std::uint32_t count) const;

    // Records a change that is about to overwrite data[first .. first + count): keeps those
    // bytes and `before`, ends any typing run and drops the steps that could be redone. False
    // when the step cannot be kept (too large for the limit, or no memory): the history is
    // then forgotten, since no earlier step could be undone across the change.
    bool Record(EditKind kind, const std::uint8_t* data, std::uint32_t first, std::uint32_t count,
                const EditPlace& before);
    // Records one typed digit about to change the byte at `address`. While a typing run is
    // open and the byte is the one it ended on or the next, the run's step grows (and keeps
    // its `before`); otherwise a new step begins.
    bool RecordTyped(const std::uint8_t* data, std::uint32_t address, const EditPlace& before);
    // The caret and selection after the last recorded change (redo restores them).
    void SetPlaceAfter(const EditPlace& after);
    // The last recorded change was made on only the first `count` bytes of its range (a
    // paste whose block ran short): the step keeps only those. A count of 0 withdraws it.
    void ShrinkLast(std::uint32_t count);
    // The last recorded change could not be completed: its kept bytes go back into `data`
    // and the step is withdrawn, as if it had never been recorded.
    void TakeBackLast(std::uint8_t* data, std::uint32_t length);
    // Closes the typing run: the next digit begins a step of its own.
    void EndTyping() { typingOpen = false; }
    // A change that was made without a step: nothing before it can be undone any more, and
    // the saved state cannot be reached again.
    void Forget();

    bool CanUndo() const { return done > 0; }
    bool CanRedo() const { return done < steps.size(); }
    EditKind NextUndoKind() const { return CanUndo() ? steps[done - 1].kind : EditKind::None; }
    EditKind NextRedoKind() const { return CanRedo() ? steps[done].kind : EditKind::None; }

    // Takes the last change back in data (of `length` bytes): its range and the place before
    // it. False when there is nothing to undo, or the step no longer fits the data (the
    // history is then forgotten).
    bool Undo(std::uint8_t* data, std::uint32_t length, AddressRange& range, EditPlace& place);
    // Makes the last undone change again: its range and the place after it.
    bool Redo(std::uint8_t* data, std::uint32_t length, AddressRange& range, EditPlace& place);

    // The bytes as they are now are what was saved.
    void MarkSaved();
    // Whether the bytes are the saved ones by the history's account.
    bool AtSavedState() const;
    // The ranges that may differ from the saved state, in address order, merged where they
    // touch; empty at the saved state. A range is listed even if its bytes were changed back
    // by hand. False (and `ranges` empty) when the saved state was dropped or forgotten:
    // then any byte may differ.
    bool ChangedSinceSaved(std::vector<AddressRange>& ranges) const;

private:
    struct Step {
        EditKind kind = EditKind::None;
        std::uint32_t first = 0;
        ByteStore bytes;  // before the change while done, after it while undone
        EditPlace before;
        EditPlace after;
    };

    // Steps are numbered from the first one ever kept; `dropped` of them are gone.
    std::uint64_t Position() const { return dropped + done; }
    std::size_t Cost(const Step& step) const;
    // Drops the steps that could be redone, then pushes `step` as done.
    void Push(Step step);
    // Drops oldest steps until the limit holds (the newest is never dropped).
    void Trim();
    void DropOldest();
    // Exchanges the step's bytes with the data's; false when they do not fit in the data.
    static bool Swap(Step& step, std::uint8_t* data, std::uint32_t length);
    static AddressRange RangeOf(const Step& step);
    // Undo (back) or redo of one step.
    bool Apply(bool back, std::uint8_t* data, std::uint32_t length, AddressRange& range,
               EditPlace& place);

    std::deque<Step> steps;
    std::size_t done = 0;  // steps[0, done) are in the data; the rest can be redone
    std::uint64_t dropped = 0;
    std::optional<std::uint64_t> savedPosition = 0;
    std::size_t stored = 0;
    std::size_t limit = DEFAULT_LIMIT;
    bool typingOpen = false;
};

}  // namespace corvane
