// The first step of reading a document: its bytes as a run of characters, in the encoding the
// author named. UTF-8 is decoded strictly here; code page 437 bytes stay bytes (each is a
// glyph); any other character set goes through the C library's iconv.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selfdoc {

enum class Encoding { Utf8, Cp437, Iconv };

struct DecodedCharacter {
    char32_t value = 0;  // the code point; for code page 437 the byte itself
    std::string fault;   // why these bytes are no character ("byte 0x81 …"); empty if fine
};

// The encoding a command line names: "utf-8" and "cp437" (in any case, also "utf8",
// "ibm437") are read by the packer itself, every other name by iconv; nothing when iconv
// does not know it either.
std::optional<Encoding> encodingNamed(std::string_view name);

// The characters of `raw` in `encoding` (`charset` names it for iconv). A UTF-8 byte order
// mark, or U+FEFF first in any Unicode encoding, is dropped. A bad sequence is one
// DecodedCharacter with its fault, and decoding goes on after it.
std::vector<DecodedCharacter> decodeCharacters(std::span<const std::uint8_t> raw, Encoding encoding,
                                               const std::string& charset);

// A UTF-16 or UTF-32 byte order mark at the start of `raw`: the charset iconv reads the
// rest as ("UTF-16LE", …) and the mark's length.
struct ByteOrderMark {
    std::string charset;
    std::size_t length;
};
std::optional<ByteOrderMark> unicodeByteOrderMark(std::span<const std::uint8_t> raw);

// For a file that is not UTF-8: the character set it most likely is ("utf-16", "utf-32",
// "cp437" or "windows-1252"), from its byte order mark, its zero bytes and its high bytes;
// "binary" for zero bytes in no pattern of a text.
std::string likelyEncoding(std::span<const std::uint8_t> raw);

}  // namespace selfdoc
