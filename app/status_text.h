// The texts of the status bar's caret panes: where the caret is and how much is selected,
// in hexadecimal and decimal. Plain functions, so that the panes' widths can be checked
// against the longest texts they will ever show.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

// "Offset 0x0000002A (42)".
std::string CaretPaneText(std::uint32_t address);
// "Sel 0x10 (16)": the selection's length in bytes.
std::string SelectionPaneText(std::uint64_t length);

}  // namespace corvane
