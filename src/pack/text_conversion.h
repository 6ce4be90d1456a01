// Turns a document file's bytes into stored text: code page 437, every line ended by CR LF.
//
// - utf-8: the bytes must be valid UTF-8; a leading byte order mark is dropped, and each
//   character becomes the code page 437 byte whose glyph it is (U+263A '☺' is 0x01).
//   Control characters other than tab and the line ends are refused rather than guessed
//   at: the author writes the glyph instead (U+2190 '←' for byte 0x1B).
// - cp437: the bytes are taken as they are, control bytes included, since each is a glyph.
//
// In both, LF and CR LF end a line and a CR before anything else is refused; the last line
// gets a line end if it has none; tabs become spaces up to the next multiple of 8 bytes of
// the stored line unless tabs are kept; a NUL byte marks a binary file and is refused. An
// empty file is a document without lines.
//
// Error places are 1-based lines and columns of the file, a column counting characters
// (bytes for cp437), a tab as one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "pack/pack_error.h"

namespace selfdoc {

enum class Encoding { utf8, cp437 };

struct ConversionOptions {
    Encoding encoding = Encoding::utf8;
    bool keepTabs = false;
};

inline constexpr std::size_t kTabWidth = 8;

// The encoding a command line names: "utf-8" or "cp437".
std::optional<Encoding> encodingNamed(std::string_view name);

Outcome<std::vector<std::uint8_t>> convertText(std::span<const std::uint8_t> raw,
                                               const ConversionOptions& options);

}  // namespace selfdoc
