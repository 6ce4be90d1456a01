#include "pack/transliteration.h"

#include <iconv.h>

#include <algorithm>
#include <array>

namespace selfdoc {
namespace {

struct LookAlike {
    char32_t codePoint;
    const char* written;
};

constexpr std::array kLookAlikes = {
    LookAlike{0x2018, "'"},    // ‘ left single quotation mark
    LookAlike{0x2019, "'"},    // ’ right single quotation mark, apostrophe
    LookAlike{0x201A, ","},    // ‚ single low-9 quotation mark
    LookAlike{0x201B, "'"},    // ‛ single high-reversed-9 quotation mark
    LookAlike{0x2032, "'"},    // ′ prime
    LookAlike{0x201C, "\""},   // “ left double quotation mark
    LookAlike{0x201D, "\""},   // ” right double quotation mark
    LookAlike{0x201E, "\""},   // „ double low-9 quotation mark
    LookAlike{0x201F, "\""},   // ‟ double high-reversed-9 quotation mark
    LookAlike{0x2033, "\""},   // ″ double prime
    LookAlike{0x2010, "-"},    // ‐ hyphen
    LookAlike{0x2011, "-"},    // ‑ non-breaking hyphen
    LookAlike{0x2012, "-"},    // ‒ figure dash
    LookAlike{0x2013, "-"},    // – en dash
    LookAlike{0x2014, "--"},   // — em dash
    LookAlike{0x2015, "--"},   // ― horizontal bar
    LookAlike{0x2212, "-"},    // − minus sign
    LookAlike{0x2026, "..."},  // … horizontal ellipsis
    LookAlike{0x20AC, "EUR"},  // € euro sign
};

std::optional<std::string> iconvTransliteration(char32_t cp) {
    const iconv_t cd = ::iconv_open("IBM437//TRANSLIT", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::array<char, 4> in = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                              static_cast<char>((cp >> 16) & 0xFF),
                              static_cast<char>((cp >> 24) & 0xFF)};
    std::array<char, 32> out{};
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t done = ::iconv(cd, &from, &fromLeft, &to, &toLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1) || to == out.data()) {
        return std::nullopt;
    }
    std::string written(out.data(), to);
    // '?' is iconv's word for "nothing like it"; control bytes would not show as text.
    const bool printable = std::all_of(written.begin(), written.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7F && byte != '?';
    });
    if (!printable) {
        return std::nullopt;
    }
    return written;
}

}  // namespace

std::optional<std::string> transliteration(char32_t cp) {
    for (const LookAlike& lookAlike : kLookAlikes) {
        if (lookAlike.codePoint == cp) {
            return std::string(lookAlike.written);
        }
    }
    return iconvTransliteration(cp);
}

}  // namespace selfdoc
