// What a printer is sent: printers today expect UTF-8 text, not code page 437, so each byte
// of the document goes as the UTF-8 of its glyph's code point, and the page shows the same
// glyphs as the screen. CR and LF stay as they are, so the CR LF line ends are kept; the
// escape bytes of the markup ('~', '#', hex digits) are ASCII and so reach the page as
// stored, while a marker's character is a byte like any other and goes as its glyph. 0x00
// goes as U+0000 and 0xFF as U+00A0; a control byte such as 0x0C goes as its glyph (here
// U+2640), never as a printer control, and no byte can end up as invalid UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace selfdoc {

// The longest UTF-8 form of one byte.
inline constexpr std::size_t kMaxPrinterBytesPerByte = 3;  // glyphs all lie below U+10000

// Writes the printer form of `text` to `out`, which holds at least
// kMaxPrinterBytesPerByte * text.size() bytes, and answers how many bytes it wrote.
std::size_t encodeForPrinter(std::span<const std::uint8_t> text, std::uint8_t* out);

}  // namespace selfdoc
