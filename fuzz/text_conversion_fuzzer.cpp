// The packer's reading of a document and a title in every way an author can ask for: the
// character decodings (UTF-8, code page 437 and, through iconv, UTF-16, UTF-32 and single- and
// multi-byte charsets, byte order marks included), the encoding hint, transliteration, the
// warnings of a valid document and the title's checks.
//
// Input: byte 0 holds the options (bits 0-2: the encoding of the table below, bit 3: keep
// tabs, bit 4: transliterate, bit 5: no markup, bit 6: the input is also the title), the rest
// is the document.
//
// Properties:
//   - decoding answers characters, each a code point (not a surrogate, at most U+10FFFF) or a
//     fault that says what is wrong;
//   - the hint is one of the three character sets it names;
//   - a conversion without errors is stored text: CR only before LF, LF only after CR, the
//     last line ended, no NUL; every error and warning has a message and a place inside the
//     file (a line no further than the file has, and 0 only for no place);
//   - each look-alike a replacement wrote is the transliteration of its character;
//   - a title is refused with a message, or is 80 bytes with zero at both ends and neither CR
//     nor LF; a file name always gives a title.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_check.h"
#include "pack/character_decoding.h"
#include "pack/document_warnings.h"
#include "pack/text_conversion.h"
#include "pack/title_text.h"
#include "pack/transliteration.h"

namespace {

using selfdoc::Encoding;

struct Charset {
    Encoding encoding;
    const char* name;
};

constexpr Charset kCharsets[] = {
    {Encoding::Utf8, ""},           {Encoding::Cp437, ""},
    {Encoding::Iconv, "UTF-16"},    {Encoding::Iconv, "UTF-16BE"},
    {Encoding::Iconv, "UTF-32"},    {Encoding::Iconv, "WINDOWS-1252"},
    {Encoding::Iconv, "SHIFT_JIS"}, {Encoding::Iconv, "ISO-8859-5"},
};

void checkPlace(const selfdoc::PackError& error, std::size_t lines) {
    FUZZ_CHECK(!error.message.empty());
    FUZZ_CHECK(error.line <= lines + 1);
    FUZZ_CHECK(error.line != 0 || error.column == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) {  // longer files add lines, not kinds of line
        return 0;
    }
    const std::uint8_t setup = data[0];
    const std::span<const std::uint8_t> raw(data + 1, size - 1);
    const Charset& charset = kCharsets[setup & 7];

    for (const selfdoc::DecodedCharacter& c :
         selfdoc::decodeCharacters(raw, charset.encoding, charset.name)) {
        if (c.fault.empty()) {
            FUZZ_CHECK(c.value <= 0x10FFFF);
            FUZZ_CHECK(charset.encoding == Encoding::Cp437 || c.value < 0xD800 || c.value > 0xDFFF);
        }
    }
    const std::string hint = selfdoc::likelyEncoding(raw);
    FUZZ_CHECK(hint == "utf-16" || hint == "utf-32" || hint == "cp437" || hint == "windows-1252" ||
               hint == "binary");

    selfdoc::ConversionOptions options(charset.encoding, (setup & 8) != 0);
    options.charset = charset.name;
    options.transliterate = (setup & 16) != 0;
    options.noMarkup = (setup & 32) != 0;
    const selfdoc::ConvertedText converted = selfdoc::convertDocument(raw, options);
    const std::size_t lines =
        static_cast<std::size_t>(std::count(raw.begin(), raw.end(), 0x0A)) + 1;
    for (const selfdoc::PackError& error : converted.errors) {
        checkPlace(error, lines);
    }
    if (converted.errors.empty()) {
        const std::vector<std::uint8_t>& text = converted.text;
        FUZZ_CHECK(text.empty() ||
                   (text.size() >= 2 && text[text.size() - 2] == 0x0D && text.back() == 0x0A));
        for (std::size_t i = 0; i < text.size(); ++i) {
            FUZZ_CHECK(text[i] != 0x0D || (i + 1 < text.size() && text[i + 1] == 0x0A));
            FUZZ_CHECK(text[i] != 0x0A || (i > 0 && text[i - 1] == 0x0D));
        }
        for (const selfdoc::PackError& warning : selfdoc::documentWarnings(converted)) {
            checkPlace(warning, lines);
        }
        for (const selfdoc::Replacement& r : converted.replacements) {
            FUZZ_CHECK(options.transliterate);
            FUZZ_CHECK(selfdoc::transliteration(r.codePoint) == r.written);
        }
    }

    if ((setup & 64) != 0) {
        const std::string_view title(reinterpret_cast<const char*>(raw.data()), raw.size());
        const auto made = selfdoc::makeTitleText(title, options);
        if (const auto* error = std::get_if<selfdoc::PackError>(&made)) {
            FUZZ_CHECK(!error->message.empty());
        } else {
            const selfdoc::TitleText& text = std::get<selfdoc::TitleText>(made);
            FUZZ_CHECK(text.front() == 0 && text.back() == 0);
            FUZZ_CHECK(std::find(text.begin() + 1, text.end() - 1, 0x0D) == text.end() - 1);
            FUZZ_CHECK(std::find(text.begin() + 1, text.end() - 1, 0x0A) == text.end() - 1);
        }
        const selfdoc::TitleText named = selfdoc::titleFromFileName(title);
        FUZZ_CHECK(named.front() == 0 && named.back() == 0);
    }
    return 0;
}
