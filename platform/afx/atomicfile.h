// Replacing a file safely: the new contents go to a temporary file in the target's folder,
// which is flushed to disk and then renamed over the target. Until that rename the target is
// untouched, so a failure at any point leaves the old file exactly as it was.
#pragma once

#include <filesystem>
#include <string>

namespace afx {

class TempFileBeside {
public:
    // Creates an empty, uniquely named file next to `target` (next to the file a symbolic
    // link points to, which is what gets replaced). On failure Path() is empty and Error()
    // says why.
    explicit TempFileBeside(const std::filesystem::path& target);
    ~TempFileBeside();  // removes the temporary file unless it was committed
    TempFileBeside(const TempFileBeside&) = delete;
    TempFileBeside& operator=(const TempFileBeside&) = delete;

    const std::filesystem::path& Path() const { return tempPath; }
    const std::string& Error() const { return error; }

    // Flushes the temporary file to disk, gives it the target's permission bits (or the
    // usual ones for a new file) and renames it over the target. False with Error() set on
    // failure; the target is then unchanged.
    bool Commit();

private:
    std::filesystem::path targetPath;
    std::filesystem::path tempPath;
    std::string error;
    bool committed = false;
};

// Writes `bytes` to `target` through a TempFileBeside. False with the reason in `error`.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes,
                         std::string& error);

}  // namespace afx
