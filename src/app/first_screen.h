// The first screen a packed program shows, made without a terminal: the viewer's own start-up
// run on a TextScreen up to its first wait for a key.
#pragma once

#include <cstdint>
#include <span>

#include "pc/text_screen.h"

namespace selfdoc {

// `title` is the 80-byte title text, `image` a DocumentImage.
TextScreen firstScreen(const std::uint8_t* title, std::span<const std::uint8_t> image);

}  // namespace selfdoc
