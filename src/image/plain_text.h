// The document as plain UTF-8 text, for a backend whose output is not a screen: each line as
// the viewer shows it, whole (not cut at 80 columns) and without colours, then LF. Colour
// escapes and markers are hidden, "~~" is one tilde, a lone or broken tilde shows as the
// line renderer shows it. Every byte is its code page 437 glyph.
#pragma once

#include <string>

#include "image/document_image.h"

namespace selfdoc {

std::string plainText(const DocumentImage& image);

}  // namespace selfdoc
