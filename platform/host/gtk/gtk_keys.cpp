// Key symbols to virtual keys: a table for the keys that do not type, ranges for letters,
// digits, keypad and F-keys, and the US-layout punctuation keys.
#include "platform/host/gtk/gtk_keys.h"

#include "platform/host/keys.h"

#include <utility>

namespace host::gtk {

namespace {


constexpr std::pair<guint, int> KEY_TABLE[] = {
    {GDK_KEY_BackSpace, VK_BACK},     {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},   {GDK_KEY_Return, VK_RETURN},
    {GDK_KEY_KP_Enter, VK_RETURN},    {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_space, VK_SPACE},        {GDK_KEY_KP_Space, VK_SPACE},
    {GDK_KEY_Page_Up, VK_PRIOR},      {GDK_KEY_KP_Page_Up, VK_PRIOR},
    {GDK_KEY_Page_Down, VK_NEXT},     {GDK_KEY_KP_Page_Down, VK_NEXT},
    {GDK_KEY_End, VK_END},            {GDK_KEY_KP_End, VK_END},
    {GDK_KEY_Home, VK_HOME},          {GDK_KEY_KP_Home, VK_HOME},
    {GDK_KEY_Left, VK_LEFT},          {GDK_KEY_KP_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},              {GDK_KEY_KP_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},        {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_Down, VK_DOWN},          {GDK_KEY_KP_Down, VK_DOWN},
    {GDK_KEY_Insert, VK_INSERT},      {GDK_KEY_KP_Insert, VK_INSERT},
    {GDK_KEY_Delete, VK_DELETE},      {GDK_KEY_KP_Delete, VK_DELETE},
    {GDK_KEY_KP_Begin, VK_CLEAR},     {GDK_KEY_Clear, VK_CLEAR},
    {GDK_KEY_Shift_L, VK_SHIFT},      {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL},  {GDK_KEY_Control_R, VK_CONTROL},
    {GDK_KEY_Alt_L, VK_MENU},         {GDK_KEY_Alt_R, VK_MENU},
    {GDK_KEY_Meta_L, VK_MENU},        {GDK_KEY_Meta_R, VK_MENU},
    {GDK_KEY_Super_L, VK_LWIN},       {GDK_KEY_Super_R, VK_RWIN},
    {GDK_KEY_Menu, VK_APPS},          {GDK_KEY_Caps_Lock, VK_CAPITAL},
    {GDK_KEY_Num_Lock, VK_NUMLOCK},   {GDK_KEY_Scroll_Lock, VK_SCROLL},
    {GDK_KEY_Pause, VK_PAUSE},        {GDK_KEY_Break, VK_CANCEL},
    {GDK_KEY_Print, VK_SNAPSHOT},     {GDK_KEY_KP_Multiply, VK_MULTIPLY},
    {GDK_KEY_KP_Add, VK_ADD},              {GDK_KEY_KP_Separator, VK_SEPARATOR},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT}, {GDK_KEY_KP_Decimal, VK_DECIMAL},
    {GDK_KEY_KP_Divide, VK_DIVIDE},   {GDK_KEY_semicolon, VK_OEM_1},
    {GDK_KEY_equal, VK_OEM_PLUS},     {GDK_KEY_comma, VK_OEM_COMMA},
    {GDK_KEY_minus, VK_OEM_MINUS},    {GDK_KEY_period, VK_OEM_PERIOD},
    {GDK_KEY_slash, VK_OEM_2},        {GDK_KEY_grave, VK_OEM_3},
    {GDK_KEY_bracketleft, VK_OEM_4},  {GDK_KEY_backslash, VK_OEM_5},
    {GDK_KEY_bracketright, VK_OEM_6}, {GDK_KEY_apostrophe, VK_OEM_7},
};

bool IsTypingKey(guint keyval) {
    return keyval >= 0x20 && keyval <= 0xFF;  // Latin-1 key symbols are their own characters
}

}  // namespace

int VirtualKeyFromKeyval(guint keyval) {
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) {
        return static_cast<int>('A' + (keyval - GDK_KEY_a));
    }
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) {
        return static_cast<int>(keyval);
    }
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) {
        return static_cast<int>(keyval);
    }
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) {
        return VK_NUMPAD0 + static_cast<int>(keyval - GDK_KEY_KP_0);
    }
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) {
        return VK_F1 + static_cast<int>(keyval - GDK_KEY_F1);
    }
    if (keyval == GDK_KEY_less || keyval == GDK_KEY_greater || keyval == GDK_KEY_bar) {
        return VK_OEM_102;  // the extra key beside left Shift on 102-key keyboards
    }
    for (const auto& [sym, vk] : KEY_TABLE) {
        if (sym == keyval) {
            return vk;
        }
    }
    return 0;
}

int VirtualKeyOf(GdkKeymap* keymap, const GdkEventKey& event) {
    if (!IsTypingKey(gdk_keyval_to_lower(event.keyval)) || keymap == nullptr) {
        return VirtualKeyFromKeyval(event.keyval);
    }
    // The key's own identity: its symbol without Shift, in the active layout, else in the
    // first layout (a Cyrillic layout's keys still carry the Latin letters of group 0).
    for (const gint group : {static_cast<gint>(event.group), 0}) {
        guint base = 0;
        if (gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode, static_cast<GdkModifierType>(0),
                                                group, &base, nullptr, nullptr, nullptr)) {
            if (const int vk = VirtualKeyFromKeyval(base); vk != 0) {
                return vk;
            }
        }
        // Layouts that put symbols below the digits (AZERTY's "é" on the 2 key) still have
        // the digit keys.
        guint shifted = 0;
        if (gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode, GDK_SHIFT_MASK, group, &shifted,
                                                nullptr, nullptr, nullptr) &&
            shifted >= GDK_KEY_0 && shifted <= GDK_KEY_9) {
            return static_cast<int>(shifted);
        }
    }
    return VirtualKeyFromKeyval(event.keyval);
}

std::uint8_t CharacterOf(guint keyval, GdkModifierType state) {
    if (keyval == GDK_KEY_Delete || keyval == GDK_KEY_KP_Delete) {
        return 0;
    }
    if (keyval == GDK_KEY_ISO_Left_Tab) {
        return '\t';
    }
    const gunichar ch = gdk_keyval_to_unicode(keyval);
    if (ch == 0 || ch > 0xFF) {
        return 0;
    }
    if ((state & GDK_CONTROL_MASK) != 0) {
        if (ch >= 0x40 && ch <= 0x7F && ch != 0x60) {
            return static_cast<std::uint8_t>(ch & 0x1F);
        }
        if (ch == '2' || ch == ' ') {
            return 0;  // Ctrl+2 and Ctrl+Space type NUL, which is no character
        }
    }
    return static_cast<std::uint8_t>(ch);
}

}  // namespace host::gtk
