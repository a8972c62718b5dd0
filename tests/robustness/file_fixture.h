// The whole application on a headless host (tests/app/app_fixture.h) with the messages it
// shows recorded, and helpers to make files of a given content.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/ids.h"
#include "platform/afx/prompt.h"
#include "tests/app/app_fixture.h"

namespace robustness {

class FileTest : public apptest::AppTest {
protected:
    // Every message box the program shows, answered with No (or OK).
    std::vector<std::string> messages;
    afx::ScopedMessageBoxHook answers{[this](const std::string& text, UINT) {
        messages.push_back(text);
        return IDNO;
    }};

    static std::vector<std::uint8_t> Pattern(std::size_t n, std::uint8_t seed = 0) {
        std::vector<std::uint8_t> bytes(n);
        for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + seed);
        return bytes;
    }

    std::string LastMessage() const { return messages.empty() ? std::string() : messages.back(); }

    // The files in a folder other than the profile's, by name.
    static std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename() != "config") names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

}  // namespace robustness
