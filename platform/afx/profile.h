// The application's profile: named sections of string entries, kept in an INI-style file
// under the user's configuration directory ($XDG_CONFIG_HOME, else ~/.config), in a folder
// named after the registry key and the application name. Every write replaces the file
// safely (CFileReplacer: owner, mode and attributes kept; a link to a device is written
// into, never replaced), and a damaged or unreadable file only means that the defaults are
// used.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace afx {

class ProfileStore {
public:
    // The user's configuration directory; empty when neither XDG_CONFIG_HOME nor HOME is set.
    static std::filesystem::path ConfigDirectory();

    // Binds the store to <config>/<registryKey>/<appName>/settings.ini (without a registry
    // key, <config>/<appName>/settings.ini) and loads what is there.
    void Open(const std::string& registryKey, const std::string& appName);
    // Binds the store to an explicit file and loads it.
    void OpenFile(const std::filesystem::path& file);
    bool IsOpen() const { return !filePath.empty(); }
    const std::filesystem::path& FilePath() const { return filePath; }

    std::optional<std::string> Find(const std::string& section, const std::string& entry) const;
    std::string GetString(const std::string& section, const std::string& entry,
                          const std::string& fallback) const;
    int GetInt(const std::string& section, const std::string& entry, int fallback) const;

    // Stores a value and writes the file; false when the file could not be written (the
    // value is still kept for this run).
    bool WriteString(const std::string& section, const std::string& entry,
                     const std::string& value);
    bool WriteInt(const std::string& section, const std::string& entry, int value);
    // Removes one entry, or a whole section, and writes the file.
    bool RemoveEntry(const std::string& section, const std::string& entry);
    bool RemoveSection(const std::string& section);
    // Replaces a whole section with the given entries (name, value) and writes the file once.
    bool ReplaceSection(const std::string& section,
                        const std::vector<std::pair<std::string, std::string>>& entries);

    // The file's text for the current contents, and the parser for it (lines that do not
    // parse are skipped).
    std::string Serialize() const;
    void Parse(const std::string& text);

private:
    struct Entry {
        std::string name;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;
    void Load();
    bool Save() const;

    std::filesystem::path filePath;
    std::vector<Section> sections;
};

}  // namespace afx
