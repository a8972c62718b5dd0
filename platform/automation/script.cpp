// Parsing and playing headless scripts.
#include "platform/automation/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/automation/snapshot.h"
#include "platform/win/constants.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"

namespace automation {

using namespace host;

namespace {

// What the stream's word reading skips (the "C" locale's white space).
constexpr const char* BLANKS = " \t\n\v\f\r";

// The lambda takes an unsigned char because std::toupper is undefined for the negative values a
// plain char may hold.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Built on first use and shared afterwards. The names are in capitals because KeyCodeOfName looks
// them up in that form, and several names may share one code, as PRIOR and PAGEUP do.
const std::map<std::string, int>& KeyNames() {
    static const std::map<std::string, int> names = {
        {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},
        {"TAB", VK_TAB}, {"BACK", VK_BACK}, {"BACKSPACE", VK_BACK}, {"SPACE", VK_SPACE},
        {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP}, {"DOWN", VK_DOWN},
        {"HOME", VK_HOME}, {"END", VK_END}, {"PRIOR", VK_PRIOR}, {"PAGEUP", VK_PRIOR},
        {"NEXT", VK_NEXT}, {"PAGEDOWN", VK_NEXT}, {"INSERT", VK_INSERT}, {"DELETE", VK_DELETE},
        {"APPS", VK_APPS}, {"SHIFT", VK_SHIFT}, {"CONTROL", VK_CONTROL}, {"CTRL", VK_CONTROL},
        {"MENU", VK_MENU}, {"ALT", VK_MENU}, {"CAPITAL", VK_CAPITAL}, {"CAPSLOCK", VK_CAPITAL},
        {"F1", VK_F1}, {"F2", VK_F2}, {"F3", VK_F3}, {"F4", VK_F4}, {"F5", VK_F5}, {"F6", VK_F6},
        {"F7", VK_F7}, {"F8", VK_F8}, {"F9", VK_F9}, {"F10", VK_F10}, {"F11", VK_F11}, {"F12", VK_F12},
    };
    return names;
}

struct KeyChord {
    int vk = 0;
    KeyModifiers modifiers;
};

// Strips modifier prefixes one at a time, in any order and letter case, until a plain key name is
// left. "Ctrl+Shift+a" sets control and shift and ends with key 65. A prefix with nothing after
// it, such as "ctrl+", leaves an empty name and yields nothing.
std::optional<KeyChord> ParseKeyChord(std::string chord) {
    KeyChord k;
    for (;;) {
        // Prefixes are matched in the capitalized copy but cut from the original. Both have the
        // same length, so the offsets agree.
        const std::string u = Upper(chord);
        if (u.rfind("CTRL+", 0) == 0) { k.modifiers.control = true; chord = chord.substr(5); continue; }
        if (u.rfind("SHIFT+", 0) == 0) { k.modifiers.shift = true; chord = chord.substr(6); continue; }
        if (u.rfind("ALT+", 0) == 0) { k.modifiers.alt = true; chord = chord.substr(4); continue; }
        break;
    }
    k.vk = KeyCodeOfName(chord);
    if (k.vk == 0) {
        return std::nullopt;
    }
    return k;
}

// The character a key types, as a keyboard with the given modifiers makes it.
std::uint8_t CharacterOf(int vk, const KeyModifiers& m, bool capsLock) {
    // Alt alone gives the small letter whatever shift and caps lock say, and no character for
    // other keys. Control with Alt skips this branch and is treated as Control.
    if (m.alt && !m.control) {
        return vk >= 'A' && vk <= 'Z' ? static_cast<std::uint8_t>(vk - 'A' + 'a') : 0;
    }
    if (vk >= 'A' && vk <= 'Z') {
        // Control turns letters into the codes 1 to 26: for C, 67 - 65 + 1 = 3.
        if (m.control) return static_cast<std::uint8_t>(vk - 'A' + 1);
        // Shift and caps lock cancel each other: a capital comes out only when exactly one of them
        // is on.
        return static_cast<std::uint8_t>(m.shift != capsLock ? vk : vk - 'A' + 'a');
    }
    // Stands before the switch so that Control with Enter, Tab or Space types nothing; 0 means no
    // character.
    if (m.control) return 0;
    // A shifted digit would type a symbol that depends on the keyboard layout, so none is
    // reported.
    if (vk >= '0' && vk <= '9') return m.shift ? 0 : static_cast<std::uint8_t>(vk);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return 8;
    case VK_ESCAPE: return 27;
    default: return 0;
    }
}

// The whole word has to be a number: "12x" fails because parsing stops before the end, and an
// empty word, a leading plus sign or a value too large for long long fails as well.
bool ParseInt(const std::string& word, long long& value) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::optional<MouseButton> ParseButton(const std::string& word) {
    const std::string u = Upper(word);
    if (u == "LEFT") return MouseButton::Left;
    if (u == "RIGHT") return MouseButton::Right;
    if (u == "MIDDLE") return MouseButton::Middle;
    return std::nullopt;
}

// Only \n and \t have a meaning of their own. Any other character after a backslash stands for
// itself, so a doubled backslash gives one, and a single backslash at the very end is kept.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "0A1B..." as bytes; nothing when the digits are odd in number or not hexadecimal.
std::optional<std::vector<std::uint8_t>> ParseHex(const std::string& text) {
    // An empty string passes this test and gives an empty list, which is different from no result.
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (const char ch : {text[i], text[i + 1]}) {
            const int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                          : (ch >= 'a' && ch <= 'f')                   ? ch - 'a' + 10
                          : (ch >= 'A' && ch <= 'F')                   ? ch - 'A' + 10
                                                                       : -1;
            if (d < 0) return std::nullopt;
            // The first digit is the high half: for "1B", 1 and then 1 * 16 + 11 = 27.
            value = value * 16 + d;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// Counts and indexes leave out the command word, so index 0 is the first argument. The number
// range excludes numbersTo, and equal bounds mean that no argument is a number.
struct CommandShape {
    std::size_t minArgs;
    std::size_t maxArgs;
    std::size_t numbersFrom;  // arguments from this index on are integers (up to numbersTo)
    std::size_t numbersTo;
};

// Names are matched exactly, in small letters. A new command needs an entry here to get past
// CheckLine and a branch in Run to do anything.
const std::map<std::string, CommandShape>& Commands() {
    static const std::map<std::string, CommandShape> commands = {
        {"key", {1, 64, 0, 0}},      {"keydown", {1, 1, 0, 0}},    {"keyup", {1, 1, 0, 0}},
        {"type", {0, 100000, 0, 0}}, {"move", {2, 2, 0, 2}},       {"click", {2, 3, 0, 2}},
        {"dblclick", {2, 2, 0, 2}},  {"down", {2, 3, 0, 2}},       {"up", {2, 3, 0, 2}},
        {"drag", {4, 5, 0, 5}},      {"wheel", {3, 3, 0, 3}},      {"wait", {1, 1, 0, 1}},
        {"snapshot", {1, 1, 0, 0}},  {"file", {1, 1, 0, 0}},       {"clipboard", {0, 100000, 0, 0}},
        {"saveclipboard", {2, 2, 0, 0}}, {"resize", {2, 2, 0, 2}}, {"close", {0, 0, 0, 0}},
        {"clipboard-binary", {1, 1, 0, 0}}, {"clipboard-text", {0, 100000, 0, 0}},
        {"clipboard-save", {2, 2, 0, 0}}, {"command", {1, 1, 0, 1}},
        {"rclick", {2, 2, 0, 2}},    {"activate", {0, 0, 0, 0}},   {"deactivate", {0, 0, 0, 0}},
        {"drop", {3, 100000, 0, 2}}, {"idle", {0, 0, 0, 0}},
    };
    return commands;
}

// The values a number argument may take, and what it is called in a message.
struct NumberRange {
    // Both bounds are themselves allowed values.
    long long lowest;
    long long highest;
    const char* what;
};

// Positions travel in 16 bits of a message, wheel turns too; sizes, waits, steps and command
// ids have bounds of their own.
constexpr NumberRange COORDINATE{-32768, 32767, "a coordinate"};
constexpr NumberRange WHEEL_DELTA{-32768, 32767, "a wheel turn"};
// The upper bound is the largest 32-bit int. All the ranges here fit in one, so the narrowing in
// Int loses nothing.
constexpr NumberRange WAIT_MS{0, 2147483647, "a wait"};
constexpr NumberRange DRAG_STEPS{1, 10000, "a number of steps"};
constexpr NumberRange WINDOW_SIZE{0, 1000000, "a size"};
constexpr NumberRange COMMAND_ID{0, 65535, "a command id"};

// The argument index starts at 0 after the command word. For "drag", index 4 is the optional fifth
// argument; for "wheel", index 0 is the turn and the other two are coordinates.
NumberRange RangeOf(const std::string& command, std::size_t argument) {
    if (command == "wait") return WAIT_MS;
    if (command == "resize") return WINDOW_SIZE;
    if (command == "command") return COMMAND_ID;
    if (command == "drag" && argument == 4) return DRAG_STEPS;
    if (command == "wheel" && argument == 0) return WHEEL_DELTA;
    return COORDINATE;
}

// Returns an empty string for a good line, otherwise the message. The line must have at least one
// word. Run depends on these checks: it converts numbers and dereferences parsed keys, buttons and
// bytes without testing them again.
std::string CheckLine(const ScriptLine& line) {
    const std::string& command = line.words[0];
    const auto it = Commands().find(command);
    if (it == Commands().end()) {
        return "unknown command \"" + command + "\"";
    }
    const CommandShape& shape = it->second;
    const std::size_t args = line.words.size() - 1;
    if (args < shape.minArgs || args > shape.maxArgs) {
        return "wrong number of arguments for \"" + command + "\"";
    }
    // Limited to the arguments present, since optional ones may be left out: "drag 1 2 3 4" is
    // checked for four numbers, not five. The + 1 below skips the command word.
    for (std::size_t i = shape.numbersFrom; i < std::min(shape.numbersTo, args); ++i) {
        long long v = 0;
        if (!ParseInt(line.words[i + 1], v)) {
            return "\"" + line.words[i + 1] + "\" is not a whole number";
        }
        // Comes before the range check, which would refuse the value too but with a more general
        // message.
        if (command == "wait" && v < 0) {
            return "a wait cannot be negative";
        }
        const NumberRange range = RangeOf(command, i);
        if (v < range.lowest || v > range.highest) {
            return "\"" + line.words[i + 1] + "\" is out of range for " + range.what + " (" +
                   std::to_string(range.lowest) + " to " + std::to_string(range.highest) + ")";
        }
    }
    if (command == "key") {
        for (std::size_t i = 1; i < line.words.size(); ++i) {
            if (!ParseKeyChord(line.words[i])) return "unknown key \"" + line.words[i] + "\"";
        }
    }
    if (command == "clipboard-binary" && !ParseHex(line.words[1])) {
        return "\"" + line.words[1] + "\" is not an even number of hexadecimal digits";
    }
    // These two take a bare key name, not a chord, so "keydown CTRL+A" is refused. A modifier is
    // pressed by a line of its own.
    if ((command == "keydown" || command == "keyup") && KeyCodeOfName(line.words[1]) == 0) {
        return "unknown key \"" + line.words[1] + "\"";
    }
    // The count is tested first because words[3] exists only when the optional button is given.
    if ((command == "click" || command == "down" || command == "up") && args == 3 && !ParseButton(line.words[3])) {
        return "unknown button \"" + line.words[3] + "\"";
    }
    return {};
}

// Gives 0 for a word that is not a number, with no sign of the failure, so it is meant for words
// CheckLine has already accepted.
int Int(const std::string& word) {
    long long v = 0;
    ParseInt(word, v);
    return static_cast<int>(v);
}

}  // namespace

// Returns 0 for an unknown name. Letters and digits need no table, since their key codes equal the
// ASCII codes of the capital or digit: "a" gives 65 and "7" gives 55.
int KeyCodeOfName(const std::string& name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return std::toupper(static_cast<unsigned char>(name[0]));
    }
    std::string u = Upper(name);
    // The prefix is optional and may be in any case, so "vk_return" and "Return" name the same
    // key.
    if (u.rfind("VK_", 0) == 0) {
        u = u.substr(3);
    }
    const auto it = KeyNames().find(u);
    return it != KeyNames().end() ? it->second : 0;
}

// Checks the whole script before any of it is played and stops at the first bad line. error is
// written only when nothing is returned.
std::optional<Script> ParseScript(const std::string& text, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Measured before the carriage return is removed, so that character counts towards the
        // limit.
        if (raw.size() > MAX_SCRIPT_LINE) {
            error = "line " + std::to_string(number) + ": longer than " + std::to_string(MAX_SCRIPT_LINE) + " characters";
            return std::nullopt;
        }
        // Lets scripts with CR LF line ends parse like those with LF alone; otherwise the carriage
        // return would become part of rest.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Words are split where the stream splits them, so a line of only blanks of any kind
        // (a form feed, a vertical tab) has no command and is skipped like an empty one.
        const std::size_t start = raw.find_first_not_of(BLANKS);
        // A # starts a comment only as the first character that is not blank; later in the line it
        // is ordinary text. Skipped lines still count in number, so messages match what an editor
        // shows.
        if (start == std::string::npos || raw[start] == '#') continue;
        ScriptLine line;
        line.number = number;
        std::istringstream words(raw.substr(start));
        std::string word;
        while (words >> word) line.words.push_back(word);
        const std::size_t afterCommand = raw.find_first_of(BLANKS, start);
        if (afterCommand != std::string::npos) {
            // Drops exactly one blank after the command and keeps the remainder as written.
            // Further leading blanks, runs inside the text and trailing blanks survive here, while
            // splitting into words would lose them.
            line.rest = raw.substr(afterCommand + 1);
        }
        const std::string problem = CheckLine(line);
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        script.lines.push_back(std::move(line));
    }
    return script;
}

// Reads until end of input and leaves fd open for the caller to close. Both limits are tested
// after each chunk, so memory use stays bounded even when the input never ends.
std::optional<Script> ReadScript(int fd, const std::string& name, std::string& error) {
    std::string text;
    std::size_t lineStart = 0;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read the script \"" + name + "\": " + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
        // Stopped as soon as it shows, so that an endless input (a device) ends the reading.
        if (const std::size_t newline = text.rfind('\n'); newline != std::string::npos && newline >= lineStart) {
            // Marks where the unfinished last line begins. Lines completed inside a chunk are
            // measured later by ParseScript.
            lineStart = newline + 1;
        }
        if (text.size() - lineStart > MAX_SCRIPT_LINE + 1) {
            const auto lines = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n');
            error = name + ", line " + std::to_string(lines + 1) + ": longer than " + std::to_string(MAX_SCRIPT_LINE) +
                    " characters";
            return std::nullopt;
        }
        // Tested after the append, so the text can pass the limit by up to one chunk before it is
        // refused. The shift by 20 turns bytes into MiB for the message.
        if (text.size() > MAX_SCRIPT_BYTES) {
            error = "the script \"" + name + "\" is larger than " + std::to_string(MAX_SCRIPT_BYTES >> 20) + " MiB";
            return std::nullopt;
        }
    }
    std::optional<Script> script = ParseScript(text, error);
    if (!script) {
        error = name + ", " + error;
    }
    return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer; the type can be
    // checked only after opening. O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) {
        error = "cannot read the script \"" + path + "\": " + std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on every return from here on. It is set up after the test for a failed
    // open, so -1 is never closed.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Asks about the open descriptor rather than the path, so the file checked is the file read
    // even if the path changes in between. A failing fstat is reported the same way.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "the script \"" + path + "\" is not a regular file";
        return std::nullopt;
    }
    return ReadScript(fd, path, error);
}

ScriptRunner::ScriptRunner(HeadlessHost& host, Script script) : host_(host), script_(std::move(script)) {}

// Plays lines until one needs the caller to process its effects, then returns true. Lines for
// which Run returns false are followed by the next one within the same call. False comes back only
// when no wait is pending and no lines are left.
bool ScriptRunner::Step() {
    for (;;) {
        if (waitUntil_) {
            const std::uint64_t now = host_.NowMs();
            if (now < *waitUntil_) {
                // Move to the next timer tick or the end of the wait, whichever comes first.
                std::uint64_t target = *waitUntil_;
                // Stopping at each timer lets the caller handle it at its due time. With the clock
                // at 1000, a wait until 1500 and a timer due at 1200, this step moves 200 ms and a
                // later one covers the remaining 300 if no other timer intervenes. A timer already
                // due is passed over, since it would give no forward movement.
                if (const auto due = win::NextTimerDueMs(); due && *due > now && *due < target) {
                    target = *due;
                }
                host_.AdvanceTime(target - now);
                return true;
            }
            // The wait has run out, and the next line is played in this same call.
            waitUntil_.reset();
        }
        if (next_ >= script_.lines.size()) {
            return false;
        }
        // next_ moves on before Run is called; the "idle" branch relies on that to step back to
        // its own line.
        if (Run(script_.lines[next_++])) {
            return true;
        }
    }
}

// Returns true when the caller should process what the line caused before the next one is played,
// false when the next may follow at once. A failure is added to errors_ and returns false, so the
// script goes on after it.
bool ScriptRunner::Run(const ScriptLine& line) {
    const std::string& c = line.words[0];
    const auto& w = line.words;
    const auto fail = [&](const std::string& message) {
        errors_.push_back("script line " + std::to_string(line.number) + ": " + message);
        return false;
    };
    if (c == "key") {
        for (std::size_t i = 1; i < w.size(); ++i) {
            const KeyChord k = *ParseKeyChord(w[i]);
            // Caps lock is read again for each chord, because an earlier one on the same line may
            // have switched it.
            host_.PressKey(k.vk, CharacterOf(k.vk, k.modifiers, host_.Modifiers().capsLock), k.modifiers);
        }
        return true;
    }
    if (c == "keydown") {
        const int vk = KeyCodeOfName(w[1]);
        // The modifiers come from the host's present state, not from the line, so modifier keys
        // still held affect the character.
        host_.KeyDown(vk, CharacterOf(vk, host_.Modifiers(), host_.Modifiers().capsLock));
        return true;
    }
    if (c == "keyup") {
        host_.KeyUp(KeyCodeOfName(w[1]));
        return true;
    }
    if (c == "type") {
        // Uses rest rather than the words, so that blanks are typed as they stand in the script.
        host_.TypeText(Unescape(line.rest));
        return true;
    }
    if (c == "move") {
        host_.MouseMove(Int(w[1]), Int(w[2]));
        return true;
    }
    if (c == "click" || c == "down" || c == "up") {
        // Size 4 is the command, two coordinates and the button; without the last, the left button
        // is used.
        const MouseButton b = w.size() > 3 ? *ParseButton(w[3]) : MouseButton::Left;
        if (c == "click") host_.Click(Int(w[1]), Int(w[2]), b);
        if (c == "down") host_.ButtonDown(b, Int(w[1]), Int(w[2]));
        if (c == "up") host_.ButtonUp(b, Int(w[1]), Int(w[2]));
        return true;
    }
    if (c == "rclick") {
        host_.Click(Int(w[1]), Int(w[2]), MouseButton::Right);
        return true;
    }
    if (c == "dblclick") {
        // Two clicks at one place, with nothing here moving the clock between them.
        host_.Click(Int(w[1]), Int(w[2]));
        host_.Click(Int(w[1]), Int(w[2]));
        return true;
    }
    if (c == "drag") {
        // The fifth argument is the number of steps, 4 when it is left out.
        host_.Drag(Int(w[1]), Int(w[2]), Int(w[3]), Int(w[4]), w.size() > 5 ? Int(w[5]) : 4);
        return true;
    }
    if (c == "wheel") {
        host_.Wheel(Int(w[1]), Int(w[2]), Int(w[3]));
        return true;
    }
    if (c == "wait") {
        // Stored as a point in time on the host's clock, so the wait can span several calls of
        // Step. After "wait 0" that point is already reached and the next line follows
        // immediately.
        waitUntil_ = host_.NowMs() + static_cast<std::uint64_t>(Int(w[1]));
        return false;  // Step moves the clock
    }
    if (c == "snapshot") {
        SurfaceId surface = host_.ActiveSurface();
        if (surface == NO_SURFACE) {
            // With no active surface the last visible one in the host's list is taken, since later
            // matches replace earlier ones.
            for (SurfaceId id : host_.Surfaces()) {
                if (host_.Surface(id)->visible) surface = id;
            }
        }
        std::string error;
        if (surface == NO_SURFACE) return fail("no window to take a snapshot of");
        if (!WriteSurfacePng(host_, surface, w[1], &error)) return fail(error);
        return false;
    }
    if (c == "file") {
        // The word "cancel" becomes an empty answer, so a file of that very name has to be written
        // another way, for instance as "./cancel".
        host_.QueueFileAnswer(w[1] == "cancel" ? std::nullopt : std::optional<std::string>(w[1]));
        return false;
    }
    if (c == "command") {
        // To the main window, as choosing the menu item would: the owner of whatever is open.
        HWND target = ::GetActiveWindow();
        // Climbs the chain of owners to its end: from a dialog owned by another dialog to the
        // window that owns them both.
        while (HWND owner = target != nullptr ? ::GetWindow(target, GW_OWNER) : nullptr) {
            target = owner;
        }
        if (target == nullptr) return fail("there is no window to send the command to");
        ::PostMessageA(target, WM_COMMAND, static_cast<WPARAM>(Int(w[1]) & 0xFFFF), 0);
        // The command was posted, not sent, so it takes effect only once Step has returned and the
        // messages are pumped.
        return true;
    }
    if (c == "clipboard-binary") {
        // The block as given, count included, so that a malformed one can be offered too.
        host_.SetClipboard({ClipboardItem{"BinaryData", *ParseHex(w[1])}});
        return false;
    }
    if (c == "clipboard" || c == "clipboard-text") {
        // The bytes are the text alone, with no terminating null added. With no argument this
        // offers an empty text item.
        const std::string text = Unescape(line.rest);
        host_.SetClipboard({ClipboardItem{TEXT_FORMAT_NAME, std::vector<std::uint8_t>(text.begin(), text.end())}});
        return false;
    }
    if (c == "saveclipboard" || c == "clipboard-save") {
        // "text" is a short form for the text format's name; any other word is used as the format
        // name unchanged.
        const std::string format = w[1] == "text" ? std::string(TEXT_FORMAT_NAME) : w[1];
        const std::optional<SharedBytes> bytes = host_.ReadClipboard(format);
        if (!bytes) return fail("the clipboard holds no \"" + w[1] + "\"");
        std::ofstream out(w[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        // One test covers both failures: a stream that could not be opened is already in a failed
        // state, and the write leaves it so.
        if (!out) return fail("cannot write \"" + w[2] + "\"");
        return false;
    }
    if (c == "drop") {
        // The words from index 3 on are the files, and CheckLine has made sure there is at least
        // one. Since words split at blanks, a path given here cannot contain any.
        host_.DropFiles(Int(w[1]), Int(w[2]), std::vector<std::string>(w.begin() + 3, w.end()));
        return true;
    }
    if (c == "resize") {
        host_.ResizeBy(Int(w[1]), Int(w[2]));
        return true;
    }
    if (c == "close") {
        host_.RequestClose();
        return true;
    }
    if (c == "idle") {
        // Between two slices of a load or save the line waits, and is played again.
        if (!win::InBusyWork()) return false;
        // Takes back the increment made in Step, so this line is played again on the next call.
        // Returning true lets the caller carry on with the work in between.
        --next_;
        return true;
    }
    if (c == "deactivate" || c == "activate") {
        // The host keeps the surface that was active while another program has the user.
        if (host_.ActiveSurface() == NO_SURFACE) return fail("there is no window to " + c);
        host_.FocusSurface(host_.ActiveSurface(), c == "activate");
        return true;
    }
    // Reached only by a command that has no branch above.
    return false;
}

// Lets ms of host time pass and handles timers on the way. The first pump deals with messages
// already waiting before the clock moves, so a call with 0 ms still does that much.
void RunFor(HeadlessHost& host, std::uint64_t ms) {
    const std::uint64_t end = host.NowMs() + ms;
    win::PumpPending();
    while (host.NowMs() < end) {
        std::uint64_t target = end;
        // Jumps from timer to timer instead of straight to the end. For 100 ms with a timer every
        // 30 ms, the clock stops at 30, 60, 90 and 100, and the pump after each jump lets the
        // timer run before time goes on. A timer that is not later than now is ignored, so each
        // jump moves forward.
        if (const auto due = win::NextTimerDueMs(); due && *due > host.NowMs() && *due < target) {
            target = *due;
        }
        host.AdvanceTime(target - host.NowMs());
        win::PumpPending();
    }
}

}  // namespace automation
