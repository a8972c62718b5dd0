// Fuzz target: a random sequence of input and calls into one control bound to a small
// guarded buffer -- keys with modifiers, characters, mouse presses, drags and double-clicks,
// the wheel, scroll-bar codes with any position, autoscroll timer ticks, the presentation
// and range setters with any arguments, resizes, font changes, copy and paste of any
// clipboard block, undo and redo, and paints in between and of the state at the end. After
// every step GuardedControl::Check holds, and at the end undoing every change gives back the
// first bytes and redoing them all the last.
#pragma once

#include <cstring>
#include <vector>

#include "fuzz/guarded_control.h"
#include "platform/afx/ids.h"

namespace fuzz {

inline void SetAnyBinaryData(GuardedControl& g, Input& in) {
    std::vector<std::uint8_t> block = in.Bytes(in.Below(48));
    g.host.SetClipboard({host::ClipboardItem{"BinaryData", block}});
}

inline void ControlStep(GuardedControl& g, Input& in) {
    static constexpr int KEYS[] = {VK_LEFT, VK_RIGHT, VK_UP,    VK_DOWN,  VK_PRIOR, VK_NEXT,
                                   VK_HOME, VK_END,   VK_TAB,   VK_SHIFT, 'A',      'C',
                                   'V',     VK_BACK,  VK_RETURN, VK_DELETE};
    static constexpr UINT SCROLL_CODES[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN,
                                            SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM,
                                            SB_ENDSCROLL, 9, 0xFFFF};
    CCorvaneBase& c = g.Control();
    const HWND w = g.Hwnd();
    const auto surface = g.Surface();
    auto anyX = [&] { return static_cast<int>(in.Below(g.WIDTH + 80)) - 40; };
    auto anyY = [&] { return static_cast<int>(in.Below(g.HEIGHT + 80)) - 40; };
    switch (in.Below(25)) {
    case 0: {
        host::KeyModifiers mods{};
        const std::uint8_t m = in.Byte();
        mods.shift = (m & 1) != 0;
        mods.control = (m & 2) != 0;
        g.host.PressKey(KEYS[in.Below(std::size(KEYS))], 0, mods, surface);
        break;
    }
    case 1: ::SendMessageA(w, WM_CHAR, in.U16(), 0); break;
    case 2: g.host.TypeText(std::string(1, static_cast<char>(in.Byte())), surface); break;
    case 3: g.host.ButtonDown(host::MouseButton::Left, anyX(), anyY(), surface); break;
    case 4: g.host.MouseMove(anyX(), anyY(), surface); break;
    case 5: g.host.ButtonUp(host::MouseButton::Left, anyX(), anyY(), surface); break;
    case 6: {
        const int x = anyX();
        const int y = anyY();
        g.host.Click(x, y, host::MouseButton::Left, surface);
        g.host.Click(x, y, host::MouseButton::Left, surface);
        break;
    }
    case 7: g.host.Wheel(static_cast<std::int16_t>(in.U16()), anyX(), anyY(), surface); break;
    case 8: {
        const UINT code = SCROLL_CODES[in.Below(std::size(SCROLL_CODES))];
        ::SendMessageA(w, in.Bit() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, in.U16()), 0);
        break;
    }
    case 9: {
        // Autoscroll ticks while a drag may be under way; other timer ids are ignored.
        const unsigned ticks = in.Below(40);
        for (unsigned i = 0; i < ticks; ++i) {
            g.host.AdvanceTime(CCorvaneBase::AUTOSCROLL_PERIOD_MS);
            DeliverAllButPaints();
        }
        ::SendMessageA(w, WM_TIMER, in.Bit() ? CCorvaneBase::AUTOSCROLL_TIMER_ID : in.U16(), 0);
        break;
    }
    case 10: c.SetRowWidth(in.Bit() ? in.Below(300) : in.U32(), in.Bit(), in.Bit()); break;
    case 11: c.ShowAddressColumn(in.Bit(), in.Bit()); break;
    case 12: c.ShowAsciiColumn(in.Bit(), in.Bit()); break;
    case 13: c.SetAddressDigits(in.Byte(), in.Bit()); break;
    case 14: c.SelectRange(in.Bit() ? in.Below(400) : in.U32(), in.Bit() ? in.Below(400) : in.U32(), in.Bit(), in.Bit()); break;
    case 15: c.HighlightRange(in.Bit() ? in.Below(400) : in.U32(), in.Bit() ? in.Below(400) : in.U32(), in.Bit(), in.Bit()); break;
    case 16: c.SetReadOnlyMode(in.Bit(), in.Bit()); break;
    case 17:
        switch (in.Below(5)) {
        case 0: c.SetTopRow(in.U32(), in.Bit()); break;
        case 1: c.SetScrollX(in.U32(), in.Bit()); break;
        case 2: c.ScrollRows(static_cast<std::int32_t>(in.U32()), in.Bit()); break;
        case 3: c.ScrollPixelsX(static_cast<std::int32_t>(in.U32()), in.Bit()); break;
        default: c.ScrollIntoView(in.U32(), in.U32(), in.Bit()); break;
        }
        break;
    case 18: c.MoveCaretBy(static_cast<std::int32_t>(in.U32()), in.Bit()); break;
    case 19: ::MoveWindow(w, 0, 0, static_cast<int>(in.Below(2 * g.WIDTH + 40)), static_cast<int>(in.Below(2 * g.HEIGHT + 40)), in.Bit()); break;
    case 20: {
        static constexpr int FONTS[] = {ANSI_FIXED_FONT, SYSTEM_FIXED_FONT, OEM_FIXED_FONT, DEFAULT_GUI_FONT};
        ::SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(FONTS[in.Below(4)])), in.Bit());
        break;
    }
    case 21: SetAnyBinaryData(g, in); c.CmdPaste(); break;
    case 22:
        if (in.Bit()) c.CmdCopy(); else c.CmdSelectAll();
        break;
    case 23: ::SendMessageA(w, WM_COMMAND, in.Bit() ? ID_EDIT_UNDO : ID_EDIT_REDO, 0); break;
    default:
        ::InvalidateRect(w, nullptr, in.Bit());
        ::UpdateWindow(w);
        break;
    }
    DeliverAllButPaints();
}

inline int ControlMessages(const std::uint8_t* bytes, std::size_t size) {
    Input in(bytes, size);
    const std::uint32_t length = in.Below(600);
    GuardedControl g(Shared(), length, in.Below(4) != 0);
    for (int step = 0; step < 300 && !in.Empty(); ++step) {
        ControlStep(g, in);
        g.Check();
    }
    // The state the steps left, painted.
    win::PumpPending();
    g.Check();
    CCorvaneBase& c = g.Control();
    c.SetReadOnlyMode(false, false);
    while (c.Redo()) g.Check();  // the newest state the history holds
    const std::vector<std::uint8_t> last(g.Bytes(), g.Bytes() + length);
    while (c.Undo()) g.Check();
    FUZZ_CHECK(length == 0 || g.Unchanged(0, length));
    FUZZ_CHECK(c.IsAtSavedState());
    while (c.Redo()) g.Check();
    FUZZ_CHECK(length == 0 || std::memcmp(g.Bytes(), last.data(), length) == 0);
    return 0;
}

}  // namespace fuzz
