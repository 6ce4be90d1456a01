// --transliterate: look-alikes in code page 437 for characters it has no glyph for. The
// typographic quotes, dashes, ellipsis and euro sign of word processors come from a table of
// our own, so they read the same on every machine; anything else is what iconv's
// transliteration into code page 437 gives (a letter the code page lacks loses its accent: Ŝ
// becomes S), where
// it gives a real look-alike rather than '?'.
#pragma once

#include <optional>
#include <string>

namespace selfdoc {

// The code page 437 bytes written for `cp` (one or more printable characters), or nothing.
std::optional<std::string> transliteration(char32_t cp);

}  // namespace selfdoc
