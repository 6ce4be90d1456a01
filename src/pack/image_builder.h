// From a stored text to its DocumentImage: held to the limits of the stored format and laid
// out with its line index. The packer converts the document first (prepareDocument,
// packer.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/document_image.h"
#include "pack/pack_error.h"

namespace selfdoc {

// The most lines a document may have: indexCount, lines + 1, must fit kMaxIndexCount.
inline constexpr std::size_t kMaxLineCount = kMaxIndexCount - 1;

// Checks a stored text against the limits and lays out its image. The text must be in
// stored form (every line ended by CR LF, as convertText makes it). The first limit
// crossed, in document order, is reported at the place where it is crossed.
Outcome<std::vector<std::uint8_t>> buildImage(std::span<const std::uint8_t> storedText);

}  // namespace selfdoc
