// The document as plain UTF-8 text, for when the output is not a terminal: each line as the
// viewer shows it, whole (not cut at 80 columns) and without colours, then LF. Markup is
// read as the line renderer reads it: colour escapes and markers are hidden, "~~" is one
// tilde, a lone or broken tilde shows as the renderer shows it. Every byte is its code page
// 437 glyph.
#pragma once

#include <string>

#include "image/document_image.h"

namespace selfdoc {

std::string plainText(const DocumentImage& image);

// Writes plainText(image) to `fd`; false when it could not all be written.
bool writePlainText(const DocumentImage& image, int fd);

}  // namespace selfdoc
