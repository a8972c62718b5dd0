/*
 * Keeps named sections of string entries in memory and mirrors them to a small text file. Opening
 * binds a path and parses the file into the section list; lookups then work on memory alone. Each
 * change edits the list first and then rewrites the whole file, so a failed write still leaves the
 * new value readable. Names are matched without regard to case, and escaping keeps arbitrary text
 * from disturbing the line structure.
 */
#include "platform/afx/profile.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/afx/file_replacer.h"

namespace afx {

namespace {

constexpr const char* PROFILE_FILE_NAME = "settings.ini";
// A profile larger than this is not ours (or is damaged) and is ignored.
constexpr std::uintmax_t MAX_PROFILE_BYTES = 1u << 20;

// Equal lengths are required first, so one index serves both strings. The casts to unsigned char
// are needed because tolower is undefined for negative values other than EOF, which bytes above
// 127 would give where char is signed.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Names and values may hold any byte; the characters that structure the file are escaped.
std::string Escape(const std::string& text) {
    // The name "a=b" becomes "a\eb", so the first bare '=' on a written line is always the
    // separator between name and value.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '=': out += "\\e"; break;
        case '[': out += "\\o"; break;
        case ']': out += "\\c"; break;
        case '\0': out += "\\0"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Reverses Escape. On false, out may hold the part decoded so far, so callers must discard it.
bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end has nothing to escape and makes the text invalid, as does an
        // unknown letter after one.
        if (++i == text.size()) return false;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'e': out += '='; break;
        case 'o': out += '['; break;
        case 'c': out += ']'; break;
        case '0': out += '\0'; break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

std::filesystem::path ProfileStore::ConfigDirectory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value is invalid by the convention and is ignored.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".config";
    return {};
}

void ProfileStore::Open(const std::string& registryKey, const std::string& appName) {
    std::filesystem::path dir = ConfigDirectory();
    // Without a configuration directory the store is unbound: lookups find nothing, IsOpen is
    // false, and writes change memory but return false.
    if (dir.empty()) {
        filePath.clear();
        sections.clear();
        return;
    }
    if (!registryKey.empty()) dir /= registryKey;
    dir /= appName.empty() ? std::string("application") : appName;
    OpenFile(dir / PROFILE_FILE_NAME);
}

void ProfileStore::OpenFile(const std::filesystem::path& file) {
    filePath = file;
    Load();
}

void ProfileStore::Load() {
    // Clearing before any check means a missing, oversized or unreadable file leaves an empty
    // store, not the entries of the file bound before.
    sections.clear();
    std::error_code ec;
    const auto size = std::filesystem::file_size(filePath, ec);
    // A missing file is reported through ec, so a first run simply starts empty. A file of exactly
    // 1048576 bytes is still accepted.
    if (ec || size > MAX_PROFILE_BYTES) return;
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str());
}

void ProfileStore::Parse(const std::string& text) {
    sections.clear();
    // Points into sections, whose growth can move the elements, so it is taken afresh after every
    // push_back.
    Section* current = nullptr;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Accepts files with CRLF line ends. A carriage return that belongs to a value was written
        // as an escape, so it is not lost here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Comment lines are not stored, so the next write of the file leaves them out.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        std::string name;
        if (line.front() == '[') {
            // Reset before the header is checked, so entries below a malformed header are skipped
            // and do not land in the section above it.
            current = nullptr;
            // A lone "[" fails the test for ']', so the line has at least two characters when 2 is
            // subtracted from its size.
            if (line.back() != ']' || !Unescape(line.substr(1, line.size() - 2), name)) continue;
            // A section that appears twice is merged into its first occurrence.
            current = FindSection(name);
            if (!current) {
                sections.push_back({name, {}});
                current = &sections.back();
            }
            continue;
        }
        // Splitting at the first '=' turns the line "a\eb=c=d" into the name "a=b" and the value
        // "c=d", so a hand-written value may contain a bare '='.
        const auto eq = line.find('=');
        std::string value;
        if (!current || eq == std::string::npos || !Unescape(line.substr(0, eq), name) ||
            !Unescape(line.substr(eq + 1), value))
            continue;
        bool replaced = false;
        // For a repeated name the last value wins but keeps the place of the first.
        for (Entry& e : current->entries) {
            if (SameName(e.name, name)) {
                e.value = value;
                replaced = true;
            }
        }
        if (!replaced) current->entries.push_back({name, value});
    }
}

// Sections and entries come out in stored order with a blank line between sections; section A with
// x set to 1 gives "[A]", then "x=1".
std::string ProfileStore::Serialize() const {
    std::string out;
    for (const Section& s : sections) {
        if (!out.empty()) out += '\n';
        out += '[' + Escape(s.name) + "]\n";
        for (const Entry& e : s.entries) out += Escape(e.name) + '=' + Escape(e.value) + '\n';
    }
    return out;
}

bool ProfileStore::Save() const {
    if (filePath.empty()) return false;
    std::error_code ec;
    // Directories that already exist are not an error, so this can run on every write.
    std::filesystem::create_directories(filePath.parent_path(), ec);
    if (ec) return false;
    // A settings file that is a link to a device (/dev/null) receives the text and stays.
    CFileReplacer::Options options;
    options.nonRegular = NonRegularTarget::WriteInto;
    std::string error;
    // The error text is dropped; callers learn only whether the write succeeded.
    return ReplaceFileContent(filePath.string(), Serialize(), options, error);
}

// The pointer holds only until sections is next changed.
ProfileStore::Section* ProfileStore::FindSection(const std::string& name) {
    for (Section& s : sections)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

const ProfileStore::Section* ProfileStore::FindSection(const std::string& name) const {
    for (const Section& s : sections)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

// An empty optional means no such entry, which differs from an entry stored with an empty value;
// GetString therefore returns a stored empty string and not its fallback.
std::optional<std::string> ProfileStore::Find(const std::string& section,
                                              const std::string& entry) const {
    if (const Section* s = FindSection(section)) {
        for (const Entry& e : s->entries)
            if (SameName(e.name, entry)) return e.value;
    }
    return std::nullopt;
}

std::string ProfileStore::GetString(const std::string& section, const std::string& entry,
                                    const std::string& fallback) const {
    return Find(section, entry).value_or(fallback);
}

int ProfileStore::GetInt(const std::string& section, const std::string& entry,
                         int fallback) const {
    const auto text = Find(section, entry);
    if (!text) return fallback;
    int value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be a number that fits an int: "-7" is accepted, while "12px", " 5", an
    // empty string and "3000000000" give the fallback.
    if (ec != std::errc() || ptr != last) return fallback;
    return value;
}

bool ProfileStore::WriteString(const std::string& section, const std::string& entry,
                               const std::string& value) {
    Section* s = FindSection(section);
    if (!s) {
        sections.push_back({section, {}});
        // Taken after the push_back, which may have moved the sections.
        s = &sections.back();
    }
    bool found = false;
    for (Entry& e : s->entries) {
        if (SameName(e.name, entry)) {
            e.value = value;
            found = true;
        }
    }
    if (!found) s->entries.push_back({entry, value});
    return Save();
}

bool ProfileStore::WriteInt(const std::string& section, const std::string& entry, int value) {
    return WriteString(section, entry, std::to_string(value));
}

bool ProfileStore::RemoveEntry(const std::string& section, const std::string& entry) {
    if (Section* s = FindSection(section)) {
        std::erase_if(s->entries, [&](const Entry& e) { return SameName(e.name, entry); });
    }
    // The file is written even when nothing matched, so the result reports the write and not
    // whether an entry was removed.
    return Save();
}

bool ProfileStore::RemoveSection(const std::string& section) {
    std::erase_if(sections, [&](const Section& s) { return SameName(s.name, section); });
    return Save();
}

bool ProfileStore::ReplaceSection(const std::string& section,
                                  const std::vector<std::pair<std::string, std::string>>& entries) {
    Section* s = FindSection(section);
    if (!s) {
        sections.push_back({section, {}});
        s = &sections.back();
    }
    // The section is emptied in place, so it keeps its position in the file; an empty entry list
    // leaves just its header.
    s->entries.clear();
    for (const auto& [name, value] : entries) s->entries.push_back({name, value});
    return Save();
}

}  // namespace afx
