// From a document to its DocumentImage: the text is converted (text_conversion.h), held to
// the limits of the stored format, and laid out with its line index.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/document_image.h"
#include "pack/pack_error.h"
#include "pack/text_conversion.h"

namespace selfdoc {

// The most lines a document may have: indexCount, lines + 1, must fit kMaxIndexCount.
inline constexpr std::size_t kMaxLineCount = kMaxIndexCount - 1;

// Checks a stored text against the limits and lays out its image. The text must be in
// stored form (every line ended by CR LF, as convertText makes it). The first limit
// crossed, in document order, is reported at the place where it is crossed.
Outcome<std::vector<std::uint8_t>> buildImage(std::span<const std::uint8_t> storedText);

// convertText, then buildImage, with the place of a limit crossed in the file's columns.
Outcome<std::vector<std::uint8_t>> imageFromDocument(std::span<const std::uint8_t> raw,
                                                     const ConversionOptions& options);

}  // namespace selfdoc
