/*
 * Keeps an undo and redo history, limited in bytes, for edits that overwrite a buffer in place. A
 * step holds the bytes of one range, recorded before the edit; undo and redo exchange them with
 * the buffer's, so a single copy serves both directions. The steps before index done can be
 * undone, those from done on can be redone. Steps leaving the front are counted in dropped, which
 * keeps the saved mark comparable with the current position. If the limit cannot be met by
 * dropping old steps, the whole history is forgotten.
 */
#include "control/undo.h"

#include <algorithm>
#include <new>

namespace corvane {

std::size_t CUndoHistory::StepOverhead() { return sizeof(Step); }

// Charges capacity, not size, because that is the memory held. Code that changes a step's bytes
// must therefore take its old cost out of stored and add the new one.
std::size_t CUndoHistory::Cost(const Step& step) const {
    return step.bytes.capacity() + StepOverhead();
}

// Starts numbering again at 0 and puts the saved mark there, so freshly bound data counts as
// saved.
void CUndoHistory::Clear() {
    steps.clear();
    done = 0;
    dropped = 0;
    savedPosition = 0;
    stored = 0;
    typingOpen = false;
}

void CUndoHistory::SetLimit(std::size_t bytes) {
    limit = bytes;
    Trim();
}

// Summed in 64 bits so that a count near 4 GiB plus the overhead cannot wrap to a small number. A
// limit of 0 turns recording off.
bool CUndoHistory::CanKeep(std::uint32_t count) const {
    return limit > 0 && std::uint64_t{count} + StepOverhead() <= limit;
}

void CUndoHistory::Forget() {
    // Read before done is reset: numbering continues from here, so earlier positions are not
    // handed out again.
    dropped = Position();
    steps.clear();
    done = 0;
    stored = 0;
    typingOpen = false;
    savedPosition.reset();
}

// Must be called before the edit, since it copies the bytes as they are now. The range has to lie
// inside the buffer; no length is passed to check it. False means the edit cannot be undone and
// the earlier history is gone as well.
bool CUndoHistory::Record(EditKind kind, const std::uint8_t* data, std::uint32_t first,
                          std::uint32_t count, const EditPlace& before) {
    typingOpen = false;
    if (!CanKeep(count) || data == nullptr) {
        Forget();
        return false;
    }
    Step step;
    step.kind = kind;
    step.first = first;
    step.before = before;
    step.after = before;
    try {
        step.bytes.assign(data + first, data + first + count);
    } catch (const std::bad_alloc&) {
        Forget();
        return false;
    }
    Push(std::move(step));
    return true;
}

// Typing at 10 opens a run; typing at 10 again adds nothing, 11 extends the run, and 15 starts a
// new step.
bool CUndoHistory::RecordTyped(const std::uint8_t* data, std::uint32_t address,
                               const EditPlace& before) {
    // A run goes on only from where it ended, with nothing undone, and never across a save:
    // undoing back to the saved state must stop there.
    if (typingOpen && done > 0 && done == steps.size() && !AtSavedState()) {
        Step& run = steps[done - 1];
        const std::uint64_t end = std::uint64_t{run.first} + run.bytes.size();
        if (address >= run.first && address < end) {
            return true;  // its old value is kept already
        }
        // The most bytes a run may hold within the limit; the test keeps the unsigned subtraction
        // from wrapping.
        const std::size_t room = limit > StepOverhead() ? limit - StepOverhead() : 0;
        if (address == end && run.bytes.size() < room) {
            const std::size_t before = Cost(run);
            try {
                if (run.bytes.size() == run.bytes.capacity()) {
                    // Reserving by hand keeps the growth, and so the charged cost, within room. A
                    // capacity of 16 grows to 48, or to room if that is less.
                    run.bytes.reserve(std::min(room, 2 * run.bytes.capacity() + 16));
                }
                run.bytes.push_back(data[address]);
            } catch (const std::bad_alloc&) {
                Forget();
                return false;
            }
            stored += Cost(run) - before;
            Trim();
            return true;
        }
    }
    if (!Record(EditKind::Typing, data, address, 1, before)) {
        return false;
    }
    // Set only now, because Record closes any open run.
    typingOpen = true;
    return true;
}

void CUndoHistory::SetPlaceAfter(const EditPlace& after) {
    if (done > 0) {
        steps[done - 1].after = after;
    }
}

// Keeps the first count bytes of the newest step, for an edit that changed less than was recorded.
// Does nothing once a step has been undone.
void CUndoHistory::ShrinkLast(std::uint32_t count) {
    if (done == 0 || done != steps.size()) {
        return;
    }
    Step& last = steps[done - 1];
    if (count >= last.bytes.size()) {
        return;
    }
    if (count == 0) {
        // With null data the step goes away and the buffer is not touched.
        TakeBackLast(nullptr, 0);
        return;
    }
    const std::size_t before = Cost(last);
    try {
        // A fresh, smaller store gives memory back; resizing in place would keep the capacity and
        // its cost.
        ByteStore kept(last.bytes.begin(), last.bytes.begin() + count);
        last.bytes.swap(kept);
    } catch (const std::bad_alloc&) {
        last.bytes.resize(count);  // keeps the memory; the range is what counts
    }
    stored = stored - before + Cost(last);
}

// Unlike Undo, removes the step altogether, so it cannot be redone. Given a buffer, it first puts
// the old bytes back.
void CUndoHistory::TakeBackLast(std::uint8_t* data, std::uint32_t length) {
    typingOpen = false;
    if (done == 0 || done != steps.size()) {
        return;
    }
    Step& last = steps[done - 1];
    if (data != nullptr) {
        Swap(last, data, length);
    }
    stored -= Cost(last);
    steps.pop_back();
    --done;
}

void CUndoHistory::Push(Step step) {
    // A new change replaces whatever could still be redone.
    while (steps.size() > done) {
        stored -= Cost(steps.back());
        steps.pop_back();
    }
    // A saved state among the steps just dropped can never come back.
    if (savedPosition && *savedPosition > Position()) {
        savedPosition.reset();
    }
    stored += Cost(step);
    steps.push_back(std::move(step));
    ++done;
    Trim();
}

void CUndoHistory::DropOldest() {
    // A mark equal to dropped is the state before the oldest step, which cannot be reached without
    // that step. With dropped at 4, a mark at 4 is lost and one at 5 stays.
    if (savedPosition && *savedPosition == dropped) {
        savedPosition.reset();
    }
    stored -= Cost(steps.front());
    steps.pop_front();
    ++dropped;
    --done;
}

void CUndoHistory::Trim() {
    // Stops at one done step, so the newest change is not dropped singly.
    while (stored > limit && done > 1) {
        DropOldest();
    }
    if (stored <= limit) {
        return;
    }
    // Still too much: only the newest change (and what can be redone) is left. Nothing is
    // kept then; the bytes stay as they are, so a saved mark on them still holds.
    const bool atSaved = AtSavedState();
    Forget();
    if (atSaved) {
        savedPosition = Position();
    }
}

// Exchanging leaves the step holding the other version, ready for the opposite direction. The
// 64-bit end check refuses a step that does not fit the buffer, before any byte moves.
bool CUndoHistory::Swap(Step& step, std::uint8_t* data, std::uint32_t length) {
    if (data == nullptr || std::uint64_t{step.first} + step.bytes.size() > length) {
        return false;
    }
    std::swap_ranges(step.bytes.begin(), step.bytes.end(), data + step.first);
    return true;
}

bool CUndoHistory::Undo(std::uint8_t* data, std::uint32_t length, AddressRange& range,
                        EditPlace& place) {
    return Apply(true, data, length, range, place);
}

bool CUndoHistory::Redo(std::uint8_t* data, std::uint32_t length, AddressRange& range,
                        EditPlace& place) {
    return Apply(false, data, length, range, place);
}

bool CUndoHistory::Apply(bool back, std::uint8_t* data, std::uint32_t length, AddressRange& range,
                         EditPlace& place) {
    typingOpen = false;
    if (back ? !CanUndo() : !CanRedo()) {
        return false;
    }
    // With three steps and done at 2, undo takes index 1 and redo takes index 2.
    Step& step = steps[back ? done - 1 : done];
    if (!Swap(step, data, length)) {
        // A step that does not fit shows that history and buffer no longer match, so none of it is
        // kept.
        Forget();
        return false;
    }
    done = back ? done - 1 : done + 1;
    range = RangeOf(step);
    place = back ? step.before : step.after;
    return true;
}

// The last address is inclusive, so the step must hold at least one byte.
AddressRange CUndoHistory::RangeOf(const Step& step) {
    return {step.first, static_cast<std::uint32_t>(step.first + step.bytes.size() - 1)};
}

void CUndoHistory::MarkSaved() {
    savedPosition = Position();
    // The next typed byte starts its own step, so undo can stop exactly at the saved state.
    typingOpen = false;
}

bool CUndoHistory::AtSavedState() const {
    return savedPosition && *savedPosition == Position();
}

// False means the saved state cannot be reached through the steps; true with no ranges means
// nothing differs from it.
bool CUndoHistory::ChangedSinceSaved(std::vector<AddressRange>& ranges) const {
    ranges.clear();
    if (!savedPosition || *savedPosition < dropped || *savedPosition > dropped + steps.size()) {
        return false;
    }
    // With dropped 2 and the mark at 5, saved is 3. If done is 5, steps 3 and 4 came after the
    // save; if done is 1, steps 1 and 2 were undone since, and their ranges differ just the same.
    const auto saved = static_cast<std::size_t>(*savedPosition - dropped);
    const std::size_t from = std::min(saved, done);
    const std::size_t to = std::max(saved, done);
    for (std::size_t i = from; i < to; ++i) {
        ranges.push_back(RangeOf(steps[i]));
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const AddressRange& a, const AddressRange& b) { return a.first < b.first; });
    std::size_t kept = 0;
    for (const AddressRange& r : ranges) {
        // Overlapping and touching ranges merge: 0 to 3 and 4 to 6 become 0 to 6. The 64-bit sum
        // keeps a last address at the 32-bit maximum from wrapping to 0.
        if (kept > 0 && std::uint64_t{r.first} <= std::uint64_t{ranges[kept - 1].last} + 1) {
            ranges[kept - 1].last = std::max(ranges[kept - 1].last, r.last);
        } else {
            ranges[kept++] = r;
        }
    }
    ranges.resize(kept);
    return true;
}

}  // namespace corvane
