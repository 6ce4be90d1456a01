// Reads a document file whole, but never much more than a valid document can hold: a file
// past that bound is refused as too long without being read to its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/document_image.h"
#include "pack/pack_error.h"

namespace selfdoc {

// The largest file that can still convert to a text within kMaxDocumentLength: every glyph
// of code page 437 takes at most 3 bytes of UTF-8, and a byte order mark 3 more.
inline constexpr std::size_t kMaxDocumentFileSize = 3 * kMaxDocumentLength + 3;

// The file's bytes, or why they cannot be had (the error has no place).
Outcome<std::vector<std::uint8_t>> readDocumentFile(const std::string& path);

}  // namespace selfdoc
