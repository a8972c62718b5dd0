// Headless scripts: the input a user would give, one event per line, for running the whole
// program without a display (`corvanectrl --headless --script FILE`).
//
// Format. Lines of only white space and lines starting with '#' are ignored; words are
// separated by white space (spaces, tabs, form feeds).
// Coordinates are pixels of the active window's surface (its top-left pixel is 0 0); a point
// where a popup menu or another window lies over it reaches that window, as on a screen. Times
// are milliseconds of the virtual clock.
//
//   key CHORD [CHORD...]   press and release keys in turn. CHORD is KEY, optionally prefixed by
//                          any of ctrl+ shift+ alt+ (e.g. ctrl+c, shift+F10, alt+v). KEY is a
//                          letter or digit, or a key name with or without VK_: RETURN (ENTER),
//                          ESCAPE (ESC), TAB, BACK (BACKSPACE), SPACE, LEFT, RIGHT, UP, DOWN,
//                          HOME, END, PRIOR (PAGEUP), NEXT (PAGEDOWN), INSERT, DELETE, APPS,
//                          F1..F12, SHIFT, CONTROL, MENU (ALT), CAPITAL (CAPSLOCK).
//   keydown KEY            hold a key down (KEY as above, no prefixes)
//   keyup KEY              release it
//   type TEXT              type the rest of the line; \n is Enter, \t Tab, \\ a backslash
//   move X Y               move the mouse
//   click X Y [BUTTON]     press and release a button (left, right or middle; left if omitted)
//   rclick X Y             press and release the right button (click X Y right)
//   dblclick X Y           two left clicks in quick succession
//   down X Y [BUTTON]      press a button
//   up X Y [BUTTON]        release it
//   drag X0 Y0 X1 Y1 [N]   press the left button at X0 Y0, move there in N steps (4), release
//   wheel DELTA X Y        turn the wheel (120 per notch, positive away from the user)
//   wait MS                let MS milliseconds pass; every timer tick in between is delivered
//   idle                   wait until a large file being loaded or saved is done (while it
//                          is, the following lines are played as a user's input: a key then
//                          waits until the work is done, and Esc stops it)
//   snapshot PATH          write the active window's picture as a PNG file
//   file PATH              answer the next file dialog with PATH
//   file cancel            cancel the next file dialog
//   clipboard TEXT         another program puts TEXT (rest of the line) on the clipboard
//   clipboard-text TEXT    the same
//   clipboard-binary HEX   another program puts the block HEX (hex digits, the 4-byte count
//                          included, so a malformed block can be given) there as "BinaryData"
//   saveclipboard FORMAT PATH  (or clipboard-save) write the clipboard's bytes of FORMAT ("text" or a registered
//                          name such as BinaryData) to PATH
//   drop X Y PATH [PATH...]  files dragged from a file manager are dropped at X Y (each PATH
//                          one word)
//   resize W H             the user resizes the active window's surface
//   close                  the user closes the active window
//   deactivate             the user switches to another program: the active window loses
//                          the activation
//   activate               the user switches back: that window is activated again
//   command ID             the main window receives the command ID (WM_COMMAND), as when its
//                          menu item is chosen; e.g. command 32786 opens the highlight dialog
//
// Numbers lie in what they stand for: coordinates and wheel turns -32768 to 32767, drag steps
// 1 to 10000, sizes 0 to 1000000, waits 0 to 2147483647, command ids 0 to 65535. A line has at
// most MAX_SCRIPT_LINE characters.
//
// When the script has run out the program ends as if its message loop had received WM_QUIT.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"

namespace automation {

using host::HeadlessHost;

struct ScriptLine {
    int number = 0;  // in the file, from 1
    std::vector<std::string> words;
    std::string rest;  // everything after the command word, for type and clipboard
};

struct Script {
    std::vector<ScriptLine> lines;
};

// Bounds of a script: no line is longer, and no script larger.
inline constexpr std::size_t MAX_SCRIPT_LINE = std::size_t{1} << 20;
inline constexpr std::size_t MAX_SCRIPT_BYTES = std::size_t{64} << 20;

// Parses and checks a whole script; on a mistake, nothing and a message naming the line.
// Numbers must lie in the range of what they stand for (coordinates and wheel turns in 16
// bits, sizes and waits not negative, command ids below 65536).
std::optional<Script> ParseScript(const std::string& text, std::string& error);
// Reads and parses a script from an open descriptor (standard input), `name` in messages.
std::optional<Script> ReadScript(int fd, const std::string& name, std::string& error);
// Reads and parses a script file, which must be a regular file.
std::optional<Script> LoadScript(const std::string& path, std::string& error);

// Plays a script into a headless host, one step each time the program has nothing left to
// do (install Step as the desktop's idle handler). Steps never dispatch messages themselves:
// the program's own message loop does, as it would for a user.
class ScriptRunner {
public:
    ScriptRunner(HeadlessHost& host, Script script);

    // Feeds the next input or moves the clock; false once the script is done.
    bool Step();
    // Messages about commands that failed (a snapshot that could not be written, ...).
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    bool Run(const ScriptLine& line);  // true when the line gave the program something to do

    HeadlessHost& host_;
    Script script_;
    std::size_t next_ = 0;
    std::optional<std::uint64_t> waitUntil_;
    std::vector<std::string> errors_;
};

// For tests: lets `ms` pass on the virtual clock, delivering everything pending at every timer
// tick in between and at the end (win::PumpPending).
void RunFor(HeadlessHost& host, std::uint64_t ms);

// The virtual-key code of a key name or single character as scripts write it; 0 if unknown.
int KeyCodeOfName(const std::string& name);

}  // namespace automation
