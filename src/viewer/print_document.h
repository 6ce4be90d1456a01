// The T command: asks for a printer device or file name in the window and writes the whole
// stored document to it, byte for byte as stored, through the file services.
//
// Screen during the prompt: rows 1 to 23 cleared in textAttribute, the title row drawn, the
// status row as it was; "  If you want to print the file enter LPT1 or LPT2" on row 3 and
// "  ENTER: " on row 5, both written by teletype so they keep the window's attribute; the
// 64-cell name field on row 5, columns 9 to 72.
#pragma once

#include <array>
#include <cstdint>

#include "viewer/viewer_state.h"

namespace selfdoc {

inline constexpr int kPrintPromptLength = 118;
inline constexpr int kPrintPromptRow = 2;

// 53 spaces, CR LF, the suggestion, CR LF LF, "  ENTER: ", ended by '$' (not shown).
extern const std::array<std::uint8_t, kPrintPromptLength> printPrompt;

// Prompts for a name; on Enter creates it (or, when that fails, opens it) and writes
// documentLength bytes of the text in one write, then closes it. A name that can be neither
// created nor opened, a failed write or a failed close is reported on the status row
// ("Print to NAME failed: REASON"); success says nothing. The view does not change; the loop
// always goes on at the full redraw.
Reentry printDocument(Viewer& viewer);

}  // namespace selfdoc
