// Writes the document's plain text (image/plain_text.h) to a file descriptor, for when the
// output is not a terminal.
#pragma once

#include "image/document_image.h"

namespace selfdoc {

// False when it could not all be written, errno saying why.
bool writePlainText(const DocumentImage& image, int fd);

// Writes the plain text to standard output as a command like cat does, and answers the exit
// status: 0 when all of it was written; when the reader has gone (EPIPE) the program ends by
// SIGPIPE, quietly, as cat does; any other failure says why on standard error
// ("selfdoc: cannot write the text: No space left on device") and answers 1.
int emitPlainText(const DocumentImage& image);

}  // namespace selfdoc
