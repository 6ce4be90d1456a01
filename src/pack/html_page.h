// The browser page of a packed document: one self-contained HTML file holding the page's
// code, the viewer's WebAssembly module and the document, with nothing to fetch.
//
// The module is a viewer stub like the native one: it holds a reserved region
// (stub_region.h), which patchStub fills with the title and the image exactly as in a
// native program; the patched module, sized to the document and deflated
// (module_compression.h), then stands in the page in base 85 (base85 below).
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
// the page's code reads it (deflated), in base 85. Refused when a placeholder does not stand in the
// template exactly once.
Outcome<std::vector<std::uint8_t>> makeHtmlPage(std::string_view pageTemplate,
                                                std::span<const std::uint8_t> module,
                                                const TitleText& title);

// selfdoc-pack --html: `moduleStub` patched with the document as for a program, sized to it
// and deflated, in the page made of `pageTemplate`; both must outlive the writer.
Writer pageWriter(std::string_view pageTemplate, std::span<const std::uint8_t> moduleStub);

// Bytes as text that may stand in the page's script elements, 5 characters for every 4 bytes
// (base64 takes 5.33): each group of 4 bytes, a big-endian number, as 5 digits in base 85,
// the first digit first; a last group of n < 4 bytes as the first n + 1 digits of the group
// filled with zeros. The digits are the characters '(' to '~' but '<' and '>', in this order,
// so no markup can start or end inside the text. The page's start-up script reads it
// (page_boot.js).
std::string base85(std::span<const std::uint8_t> bytes);

}  // namespace selfdoc
