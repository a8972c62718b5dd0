// Carrying what a file is over to the file that replaces it, through descriptors only: its
// owner and group, and its extended attributes (access control lists, security labels, user
// attributes). Each step says whether it managed, so that a caller who cannot carry
// something can write into the old file instead of changing what it is.
#pragma once

#include <sys/stat.h>

#include <string>

namespace afx {

// Gives `replacement` the owner and group that `original` describes. False when that is not
// allowed (only the superuser gives a file away, or to a group the user is not in).
bool CarryOwner(const struct stat& original, int replacement);

// Makes the extended attributes of `replacement` those of the file open as `original`:
// each one of the original is copied (apart from those the system's attribute configuration
// says never to copy), and those the replacement got on its own, such as a folder's default
// access list, are removed. False, with the reason, when any of them cannot be carried.
bool CarryAttributes(int original, int replacement, std::string& reason);

}  // namespace afx
