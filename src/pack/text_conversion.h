// Turns a document file's bytes into stored text: code page 437, every line ended by CR LF.
//
// - utf-8 (or any character set iconv knows): each character becomes the code page 437 byte
//   whose glyph it is (U+263A '☺' is 0x01). Control characters other than tab and the line
//   ends are refused rather than guessed at: the author writes the glyph instead (U+2190 '←'
//   for byte 0x1B). With transliterate, a character without a glyph becomes its look-alike
//   (transliteration.h) where it has one.
// - cp437: the bytes are taken as they are, control bytes included, since each is a glyph.
//
// In all, LF and CR LF end a line and a CR before anything else is refused; the last line
// gets a line end if it has none; tabs become spaces up to the next multiple of 8 bytes of
// the stored line unless tabs are kept; a NUL byte marks a binary file and is refused. An
// empty file is a document without lines. Without markup each '~' is stored as "~~", which
// shows one tilde, so a plain text packs as written.
//
// With fromAnsi, ANSI sequences are read as ansi_text.h says: colours become colour escapes
// before the glyphs they colour, each '~' is text, the text ends in the normal colour, a
// code page 437 text (a .ANS file) wraps at 80 columns, SUB ends it, and every other sequence
// is dropped with one warning for each kind.
//
// Every fault in the file is found in one reading (a NUL ends it). Places are 1-based lines
// and columns of the file, a column counting its characters as an editor does, a tab as one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pack/character_decoding.h"
#include "pack/pack_error.h"

namespace selfdoc {

struct ConversionOptions {
    ConversionOptions(Encoding documentEncoding = Encoding::Utf8, bool keepTabsAsTheyAre = false)
        : encoding(documentEncoding), keepTabs(keepTabsAsTheyAre) {}

    Encoding encoding;
    bool keepTabs;
    std::string charset;         // the name iconv knows, for Encoding::Iconv
    bool transliterate = false;  // look-alikes for characters without a glyph
    bool noMarkup = false;       // every '~' is text: stored as the markup's "~~"
    bool fromAnsi = false;       // ANSI colour codes become colour escapes (ansi_text.h)
    bool markedUnicode = true;   // a UTF-16 or UTF-32 byte order mark first, in a text read
                                 // as UTF-8, says what the text is in (as Notepad writes it)
};

inline constexpr std::size_t kTabWidth = 8;

// A character written as its look-alike, and where.
struct Replacement {
    std::size_t line;
    std::size_t column;
    char32_t codePoint;
    std::string written;  // code page 437 bytes

    bool operator==(const Replacement&) const = default;
};

struct ConvertedText {
    std::vector<std::uint8_t> text;   // complete only when there are no errors
    std::vector<PackError> errors;    // in the order of the file
    std::vector<PackError> warnings;  // what reading the file found, in its order
    std::vector<Replacement> replacements;
    bool markupFromPacker = false;  // the colour escapes are the packer's, not the author's

    // The file's line for a 1-based stored line (art wrapped at 80 columns makes more of them).
    std::size_t fileLine(std::size_t storedLine) const;
    // The file's column for a 1-based stored line and a 1-based column of the stored text.
    std::size_t fileColumn(std::size_t line, std::size_t storedColumn) const;

    std::vector<std::size_t> lineStarts;   // where each stored line begins in text
    std::vector<std::size_t> fileLines;    // for each stored line, the file's line
    std::vector<std::size_t> fileColumns;  // for each stored byte, its character's column
};

ConvertedText convertDocument(std::span<const std::uint8_t> raw, const ConversionOptions& options);

// The stored text, or the first error.
Outcome<std::vector<std::uint8_t>> convertText(std::span<const std::uint8_t> raw,
                                               const ConversionOptions& options);

}  // namespace selfdoc
