// The browser page as selfdoc-pack writes it: the page template and the viewer's
// WebAssembly module that selfdoc-pack carries inside itself, filled with a document.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace selfdoc::web {

// False when this selfdoc-pack was built without Emscripten and carries no module.
bool pagesAvailable();

// The page for the 80-byte stored `title` and `image`. Throws HtmlPageError (see
// document/html_page.h), also when pagesAvailable() is false.
std::vector<std::uint8_t> packHtmlPage(std::span<const std::uint8_t> title,
                                       std::span<const std::uint8_t> image);

}  // namespace selfdoc::web
