// The browser page of a packed document: one self-contained HTML file holding the page's
// code, the viewer's WebAssembly module and the document, with nothing to fetch.
//
// The module is a viewer stub like the native one: it holds a reserved region
// (stub_region.h), which is filled with the title and the image exactly as in a native
// program, and the filled module then stands in the page in base64.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace selfdoc {

// Placeholders of the page template; each stands in it exactly once.
inline constexpr std::string_view kPageTitlePlaceholder{"@@SELFDOC_TITLE@@"};
inline constexpr std::string_view kPageModulePlaceholder{"@@SELFDOC_WASM@@"};

struct HtmlPageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the 80-byte stored `title` and `image` into the one reserved region of `stub`: the
// magic followed by this build's version and capacity. Throws HtmlPageError when `stub`
// holds no such region, or more than one, or when the image does not fit.
void fillRegion(std::span<std::uint8_t> stub, std::span<const std::uint8_t> title,
                std::span<const std::uint8_t> image);

// The page: `pageTemplate` with the title as HTML text and a copy of `moduleStub`, its
// region filled, in base64. Throws HtmlPageError as fillRegion does, or when a placeholder
// does not stand in the template exactly once.
std::vector<std::uint8_t> makeHtmlPage(std::string_view pageTemplate,
                                       std::span<const std::uint8_t> moduleStub,
                                       std::span<const std::uint8_t> title,
                                       std::span<const std::uint8_t> image);

// Standard base64 with padding.
std::string base64(std::span<const std::uint8_t> bytes);

}  // namespace selfdoc
