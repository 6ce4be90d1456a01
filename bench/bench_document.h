// The benchmark's document: deterministic, 757 lines of at most 80 characters, some empty,
// with box-drawing frames, about 54 KB: the size of a typical guide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace selfdoc::bench {

// UTF-8 text with LF line ends, as an author would write it.
std::string benchDocumentUtf8();

// UTF-8 with LF line ends in stored form: code page 437, CR LF line ends. Only for the bench
// documents, whose characters all have a glyph and whose bytes are valid UTF-8.
std::vector<std::uint8_t> storedForm(const std::string& utf8);

}  // namespace selfdoc::bench
