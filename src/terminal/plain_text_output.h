// Writes the document's plain text (image/plain_text.h) to a file descriptor, for when the
// output is not a terminal.
#pragma once

#include <string_view>

#include "image/document_image.h"

namespace selfdoc {

// False when it could not all be written, errno saying why.
bool writePlainText(const DocumentImage& image, int fd);

// Writes the plain text to standard output as a command like cat does, and answers the exit
// status: 0 when all of it was written, else as endAfterFailedWrite says.
int emitPlainText(const DocumentImage& image, std::string_view program = "selfdoc");

// After a failed write of `what` ("text", "help") to standard output, errno saying why: when
// the reader has gone (EPIPE) the program ends by SIGPIPE, quietly, as cat does; any other
// failure says why on standard error under the program's own name (the last part of
// `program`): "notes: cannot write the text: No space left on device", and answers 1.
int endAfterFailedWrite(std::string_view program, std::string_view what);

// The program's own name in its messages: the last part of how it was started.
std::string_view ownName(std::string_view program);

}  // namespace selfdoc
