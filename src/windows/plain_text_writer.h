// The document as plain UTF-8 text, for when the output is not a console: each line as the
// viewer shows it, whole and without colours, then LF, as on a terminal. Written in pieces
// through a fixed buffer, so nothing is allocated.
#pragma once

#include <windows.h>

#include "image/document_image.h"

namespace selfdoc {

// False when it could not all be written.
bool writePlainText(const DocumentImage& image, HANDLE output);

}  // namespace selfdoc
