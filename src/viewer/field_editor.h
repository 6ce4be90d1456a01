// The editor every prompt hands its field to. The caller writes its prompt, puts the cursor
// on the field's first cell and calls editField; the field is shown in reverse video.
//
// Keys, in the order they are tested: Esc (character 0x1B) or Ctrl+C clears the field and ends;
// Enter (0x0D) ends; Del, Left, Right, Ins, Home, End by scan code; Backspace (character
// 0x08); anything else types its character code when it is 0x1C to 0x7F.
#pragma once

#include <cstdint>

#include "pc/console_services.h"
#include "pc/pc_keys.h"
#include "viewer/input_field.h"

namespace selfdoc {

inline constexpr std::uint8_t kFieldAttribute = 0x70;

// Edits `field` from the cursor position, typing over or inserting as `insertMode` (0 or 1,
// switched by Ins) says; answers kEnterCode for Enter or kEscCode for Esc (the
// field is then all zero). The cursor is left at the final position. The call starts from the
// text as drawn: bytes behind the field's first zero become zero first.
std::uint8_t editField(ConsoleServices& console, InputField& field, std::uint8_t& insertMode);

// Draws the field's cells at `leftEnd` and leaves the cursor there.
void drawField(ConsoleServices& console, const InputField& field, CursorPosition leftEnd);

// All text bytes become zero; the end byte is not touched.
void clearField(InputField& field);

}  // namespace selfdoc
