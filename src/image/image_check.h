// The one check of a stored image that a program makes when it starts, before anything reads
// the document: a damaged program file (a changed byte in its region) must be refused with a
// reason, never read past its text.
#pragma once

#include "image/document_image.h"

namespace selfdoc {

// Why `image` cannot be read safely, as a short phrase ("the line index is out of order"),
// or nullptr when it is whole. The empty image of a stub (all header words zero) is whole.
const char* imageDamage(const DocumentImage& image);

}  // namespace selfdoc
