// GDK key events in the window system's terms: virtual-key codes and Latin-1 characters.
#pragma once

#include <gdk/gdk.h>

#include <cstdint>

namespace host::gtk {

// The virtual-key code of a key symbol, or 0 when the window system has none for it.
// Letters of either case give 'A'..'Z', digits '0'..'9'; keypad keys follow the symbol
// (KP_1 is VK_NUMPAD1, KP_End is VK_END), as Num Lock decides.
int VirtualKeyFromKeyval(guint keyval);

// The virtual-key code of a key event: the event's own symbol for keys that do not type
// (F-keys, navigation, keypad), otherwise the key's unshifted symbol, so that Shift+1 is
// still the key '1' and layouts without Latin letters still reach Ctrl+C.
int VirtualKeyOf(GdkKeymap* keymap, const GdkEventKey& event);

// The Latin-1 character a key types with the given modifiers, 0 when it types none (or one
// outside Latin-1). With Control, letters and @[\]^_ give control characters, as terminals
// and the window system's keyboards do; Delete types nothing.
std::uint8_t CharacterOf(guint keyval, GdkModifierType state);

}  // namespace host::gtk
