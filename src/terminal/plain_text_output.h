// Writes the document's plain text (image/plain_text.h) to a file descriptor, for when the
// output is not a terminal.
#pragma once

#include "image/document_image.h"

namespace selfdoc {

// False when it could not all be written.
bool writePlainText(const DocumentImage& image, int fd);

}  // namespace selfdoc
