// The browser page of a packed document: one self-contained HTML file holding the page's
// code, the viewer's WebAssembly module and the document, with nothing to fetch.
//
// The module is a viewer stub like the native one: it holds a reserved region
// (stub_region.h), which patchStub fills with the title and the image exactly as in a
// native program; the patched module, sized to the document and deflated
// (module_compression.h), then stands in the page in base64.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack_error.h"
#include "pack/packer.h"
#include "pack/title_text.h"

namespace selfdoc {

// Placeholders of the page template; each stands in it exactly once.
inline constexpr std::string_view kPageTitlePlaceholder{"@@SELFDOC_TITLE@@"};
inline constexpr std::string_view kPageModulePlaceholder{"@@SELFDOC_WASM@@"};

// The page: `pageTemplate` with the title as HTML text and `module`, the viewer module as
// the page's code reads it (deflated), in base64. Refused when a placeholder does not stand in the
// template exactly once.
Outcome<std::vector<std::uint8_t>> makeHtmlPage(std::string_view pageTemplate,
                                                std::span<const std::uint8_t> module,
                                                const TitleText& title);

// selfdoc-pack --html: `moduleStub` patched with the document as for a program, sized to it
// and deflated, in the page made of `pageTemplate`; both must outlive the writer.
Writer pageWriter(std::string_view pageTemplate, std::span<const std::uint8_t> moduleStub);

// Standard base64 with padding.
std::string base64(std::span<const std::uint8_t> bytes);

}  // namespace selfdoc
