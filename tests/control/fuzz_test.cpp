// Long random message sequences against one control: keys, characters, mouse, wheel, scroll
// codes, timer ticks, resizes, setters, rebinding, and clipboard blocks of any shape. After
// every step the data length is unchanged, every range end is unset or inside the data,
// the caret is inside non-empty data, and the guard bytes around the buffer are intact.
// Built with the address and undefined-behaviour sanitizers this also catches stray reads
// and writes in painting, pasting and hit testing.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/control/control_probe.h"

namespace controltest {
namespace {

// Marks a range end as unset. CheckInvariants accepts this value or an address inside the data for
// each end.
constexpr std::uint32_t NO = CCorvaneBase::NO_ADDRESS;
// Bytes placed on both sides of the data. With n = 3 the storage is 67 bytes: the data sits at
// indexes 32 to 34 and the guards at 0 to 31 and 35 to 66.
constexpr std::size_t GUARD = 32;
constexpr std::uint8_t GUARD_BYTE = 0xA5;

// Step makes one random change and CheckInvariants compares the control with what the fixture
// knows of the binding. All choices come from one generator seeded by the test parameter, so
// adding or removing a draw changes everything that follows for that seed.
class FuzzTest : public ControlTest, public ::testing::WithParamInterface<unsigned> {
protected:
    std::mt19937 rng{GetParam()};

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    bool Coin() { return Pick(0, 1) == 1; }
    // One draw in five is unset, one lies anywhere up to 0x7FFFFFFF, and three fall within 0 to
    // 700, around the buffer sizes in use. Two draws may come in reverse order or lie past the
    // data.
    std::uint32_t AnyAddress() {
        switch (Pick(0, 4)) {
        case 0: return NO;
        case 1: return static_cast<std::uint32_t>(Pick(0, 0x7FFFFFFF));
        default: return static_cast<std::uint32_t>(Pick(0, 700));
        }
    }

    // Binds a fresh buffer of random length inside guard bytes, borrowed or copied.
    void Rebind() {
        // Kind 0 binds a null pointer, 1 an empty range behind a valid pointer, 2 one to three
        // bytes, and the rest up to 900.
        const int kind = Pick(0, 5);
        if (kind == 0) {
            control->SetDataPointer(nullptr, 0, Coin());
            length = 0;
            return;
        }
        const std::uint32_t n = static_cast<std::uint32_t>(kind == 1 ? 0 : Pick(1, kind == 2 ? 3 : 900));
        // A borrowed binding may still point into the old storage, which this can reallocate, so
        // no message may be delivered before the new binding is made below.
        storage.assign(n + 2 * GUARD, GUARD_BYTE);
        for (std::uint32_t i = 0; i < n; ++i) storage[GUARD + i] = static_cast<std::uint8_t>(rng());
        if (Coin()) {
            // When borrowed, the control edits these bytes in place, so a write just outside the
            // range damages a guard byte.
            control->SetDataPointer(storage.data() + GUARD, n, Coin());
        } else {
            control->SetDataCopy(storage.data() + GUARD, n, Coin());
        }
        length = n;
    }

    // Offers 0 to 24 random bytes. From four bytes up, half of the blocks get a chosen
    // little-endian count in their first four bytes; the others keep a random one.
    void OfferRandomBlock() {
        const int size = Pick(0, 24);
        std::vector<std::uint8_t> block(static_cast<std::size_t>(size));
        for (auto& b : block) b = static_cast<std::uint8_t>(rng());
        if (size >= 4 && Coin()) {
            // For a block of 24 bytes the fourth count, 20, matches the payload exactly and the
            // fifth, 34, claims more than is there. The last two sit at the edges of 32-bit signed
            // and unsigned arithmetic.
            const std::uint32_t counts[] = {0, 1, 2, static_cast<std::uint32_t>(size - 4),
                                            static_cast<std::uint32_t>(size + 10), 0xFFFFFFFF, 0x80000000};
            const std::uint32_t count = counts[Pick(0, 6)];
            for (int i = 0; i < 4; ++i) block[i] = static_cast<std::uint8_t>(count >> (8 * i));
        }
        host.SetClipboard({host::ClipboardItem{"BinaryData", block}});
    }

    // Reaches 60 pixels beyond each edge, so drags also leave the client area. An empty client
    // area still gives the valid range -60 to 60.
    POINT AnyPoint() {
        RECT client;
        ::GetClientRect(ControlHwnd(), &client);
        return POINT{Pick(-60, client.right + 60), Pick(-60, client.bottom + 60)};
    }

    // Performs one of 23 equally likely draws; an action with several case labels comes up more
    // often, such as keys with three in 23.
    void Step() {
        const HWND hwnd = ControlHwnd();
        host::KeyModifiers mods;
        mods.shift = Pick(0, 3) == 0;
        mods.control = Pick(0, 7) == 0;
        static const int keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME,
                                   VK_END, VK_SHIFT, VK_F5, 'A', 'C', 'V', VK_BACK, VK_SPACE};
        const POINT p = AnyPoint();
        switch (Pick(0, 22)) {
        case 0: case 1: case 2:
            Key(keys[Pick(0, static_cast<int>(std::size(keys)) - 1)], mods);
            break;
        // Sent directly because the Char helper takes an 8-bit character, while codes up to 300
        // are wanted here.
        case 3: case 4:
            ::SendMessageA(hwnd, WM_CHAR, static_cast<WPARAM>(Pick(0, 300)), 0);
            break;
        case 5:
            MouseDown(p.x, p.y);
            break;
        case 6: case 7:
            MouseMove(p.x, p.y);
            break;
        case 8:
            MouseUp(p.x, p.y);
            break;
        case 9:
            ::SendMessageA(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKEPOINTLPARAM(p.x, p.y));
            break;
        // The signed delta travels in the high word: -120 becomes 0xFF88. Most deltas are not
        // whole multiples of 120.
        case 10:
            ::SendMessageA(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(Pick(-500, 500))), 0);
            break;
        // Codes 0 to 8 span SB_LINEUP to SB_ENDSCROLL, and the position may exceed the scroll
        // range.
        case 11:
            ::SendMessageA(hwnd, Coin() ? WM_VSCROLL : WM_HSCROLL,
                           MAKEWPARAM(static_cast<WORD>(Pick(0, 8)), static_cast<WORD>(Pick(0, 2000))), 0);
            break;
        case 12: {
            // Moves the clock to the next due timer, which Pump then delivers. The tick sent
            // directly may arrive with no timer running, or with the id 3.
            const auto due = win::NextTimerDueMs();
            if (due.has_value() && *due > host.NowMs()) host.AdvanceTime(*due - host.NowMs());
            ::SendMessageA(hwnd, WM_TIMER, Coin() ? CCorvaneBase::AUTOSCROLL_TIMER_ID : 3, 0);
            break;
        }
        // Sizes go down to 0 x 0, where no row or column fits.
        case 13:
            ::MoveWindow(hwnd, 0, 0, Pick(0, 500), Pick(0, 350), TRUE);
            break;
        case 14:
            switch (Pick(0, 5)) {
            // Includes a row width of zero, and more bytes per row than the window has room for.
            case 0: control->SetRowWidth(static_cast<std::uint32_t>(Pick(0, 40)), Coin(), Coin()); break;
            case 1: control->ShowAddressColumn(Coin(), Coin()); break;
            case 2: control->ShowAsciiColumn(Coin(), Coin()); break;
            case 3: control->SetAddressDigits(static_cast<std::uint8_t>(Pick(0, 255)), Coin()); break;
            // Read-only is chosen one time in four, so that typing and pasting still change data
            // in most stretches.
            case 4: control->SetReadOnlyMode(Pick(0, 3) == 0, Coin()); break;
            default: control->SetTopRow(static_cast<std::uint32_t>(Pick(0, 100)), Coin()); break;
            }
            break;
        case 15:
            control->SelectRange(AnyAddress(), AnyAddress(), Coin(), Coin());
            break;
        case 16:
            control->HighlightRange(AnyAddress(), AnyAddress(), Coin(), Coin());
            break;
        case 17:
            // Comes to one step in 115, about 13 rebindings in a run of 1500 steps.
            if (Pick(0, 4) == 0) Rebind();
            break;
        case 18:
            OfferRandomBlock();
            if (Coin()) {
                // Half of the pastes pass through the key handling; the others call the command
                // directly.
                Key('V', host::KeyModifiers{false, true});
            } else {
                control->CmdPaste();
            }
            break;
        case 19:
            control->CmdCopy();
            break;
        case 20:
            control->CmdSelectAll();
            break;
        case 21:
            ::SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                           Coin() ? MAKELPARAM(0xFFFF, 0xFFFF) : MAKEPOINTLPARAM(p.x, p.y));
            break;
        default:
            if (Coin()) FocusControl(); else ::SetFocus(parent);
            break;
        }
        // Delivers what the action queued, so the invariants are checked on a settled control.
        Pump();
        if (Pick(0, 3) == 0) ::UpdateWindow(hwnd);
    }

    void CheckInvariants(int step) {
        SCOPED_TRACE(::testing::Message() << "seed " << GetParam() << " step " << step);
        ASSERT_EQ(control->dataLength, length);
        // Begin and end are not compared with each other. With no data only the unset value
        // passes, since no address is below zero.
        for (std::uint32_t end : {control->selectionBegin, control->selectionEnd,
                                  control->highlightBegin, control->highlightEnd}) {
            ASSERT_TRUE(end == NO || end < length) << end;
        }
        if (length > 0) {
            ASSERT_LT(control->caretAddress, length);
        }
        // The size test matters when the first binding was null: storage is then still empty, and
        // the index from its end would wrap.
        for (std::size_t i = 0; i < GUARD && storage.size() >= 2 * GUARD; ++i) {
            ASSERT_EQ(storage[i], GUARD_BYTE);
            ASSERT_EQ(storage[storage.size() - 1 - i], GUARD_BYTE);
        }
    }

    std::vector<std::uint8_t> storage;
    std::uint32_t length = 0;
};

TEST_P(FuzzTest, InvariantsHoldAfterEveryMessage) {
    CreateControl(MULTI_LINE, 420, 300);
    Rebind();
    FocusControl();
    // Any popup menu the sequence opens is closed again as soon as its loop waits.
    int idleCalls = 0;
    // A context menu runs its own loop inside Step; without the Escape pressed here, that call
    // would wait for input that never comes.
    desktop->SetIdleHandler([&]() {
        if (++idleCalls > 100000) return false;
        host.PressKey(VK_ESCAPE);
        return true;
    });
    for (int step = 0; step < 1500; ++step) {
        Step();
        CheckInvariants(step);
        // A failed ASSERT leaves only CheckInvariants, so the loop has to stop itself.
        if (HasFatalFailure()) return;
        // True at steps 299, 599, 899, 1199 and 1499. The style bit is flipped each time, so steps
        // 300 to 599 and 900 to 1199 run in single-line mode.
        if (step % 300 == 299) {
            // Single-line mode for a while: its own layout rules.
            const DWORD style = static_cast<DWORD>(::GetWindowLongA(ControlHwnd(), GWL_STYLE));
            ::SetWindowLongA(ControlHwnd(), GWL_STYLE, static_cast<LONG>(style ^ ES_MULTILINE));
            ::MoveWindow(ControlHwnd(), 0, 0, Pick(100, 500), Pick(20, 350), TRUE);
        }
    }
    desktop->SetIdleHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FuzzTest, ::testing::Values(1u, 2u, 3u, 20261222u));

}  // namespace
}  // namespace controltest
