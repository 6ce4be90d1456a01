// The 80-byte title row text: the title in code page 437, centred in bytes 1 to 78 with
// spaces around it; bytes 0 and 79 are zero.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "image/stub_region.h"
#include "pack/pack_error.h"
#include "pack/text_conversion.h"

namespace selfdoc {

inline constexpr std::size_t kMaxTitleLength = kTitleLength - 2;

using TitleText = std::array<std::uint8_t, kTitleLength>;

// A title given by the author: UTF-8, whatever the document's encoding, converted like the
// document otherwise (tabs, transliteration). Refused when it does not
// convert, holds a line end or is longer than kMaxTitleLength characters; places in the
// message are columns of the title.
Outcome<TitleText> makeTitleText(std::string_view title, const ConversionOptions& options);

// The title of a document that was given none: its file name, read as UTF-8. The author did
// not ask for it, so it never fails: what cannot be shown becomes '?' and a long name is cut.
TitleText titleFromFileName(std::string_view fileName);

}  // namespace selfdoc
