// The viewer on the terminal that standard output is, as a packed Linux program shows its
// document: the terminal's profile from the environment, the full screen where it can have
// one, the document as plain text where not. Shared by the program and selfdoc-pack --view,
// so that the preview is exactly what a reader sees.
#pragma once

#include <cstdint>
#include <string_view>

#include "image/document_image.h"

namespace selfdoc {

// `title` is the 80-byte title text, `program` how the program was started (its messages
// bear its name). Answers the exit status.
int showOnTerminal(const DocumentImage& image, const std::uint8_t* title,
                   std::string_view program = "selfdoc");

}  // namespace selfdoc
