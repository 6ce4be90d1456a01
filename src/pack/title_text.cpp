/*
 * Builds the fixed-size title row, either from a title the author gave or from a file name.
 * makeTitleText sends the title through the document's own conversion and passes on any refusal,
 * while titleFromFileName decodes by itself and replaces what it cannot store. Both finish in
 * centred, which relies on them to keep within kMaxTitleLength.
 */
#include "pack/title_text.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "base/utf8_decoder.h"
#include "pc/cp437.h"
#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

// Needs at most kMaxTitleLength bytes, or the unsigned subtraction wraps. Five characters start at
// 1 + (78 - 5) / 2 = 37, with 36 spaces before them and 37 after: an odd space goes to the right.
TitleText centred(std::span<const std::uint8_t> title) {
    TitleText text;
    text.fill(' ');
    text.front() = 0;
    text.back() = 0;
    const std::size_t left = 1 + (kMaxTitleLength - title.size()) / 2;
    std::copy(title.begin(), title.end(), text.begin() + static_cast<std::ptrdiff_t>(left));
    return text;
}

std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The stored characters of a one-line title, without the line end conversion gives it.
Outcome<std::vector<std::uint8_t>> titleCharacters(std::string_view title,
                                                   const ConversionOptions& options) {
    // The title is text of the command line, so UTF-8 whatever the document is in; bytes that
    // would mark a file as UTF-16 are no UTF-8 here either.
    ConversionOptions utf8 = options;
    utf8.encoding = Encoding::Utf8;
    utf8.markedUnicode = false;
    auto converted = convertText(bytesOf(title), utf8);
    if (auto* error = std::get_if<PackError>(&converted)) {
        // The title is no file: no other character set or reading is advised for it.
        const AdviceKind kind = error->advice.kind;
        Advice advice =
            kind == AdviceKind::Encoding || kind == AdviceKind::FromAnsi ? Advice{} : error->advice;
        // Line and column are 0 because the place is not in a file; the title's column goes into
        // the message instead.
        return PackError{0,
                         0,
                         "column " + std::to_string(error->column) + ": " + error->message,
                         {},
                         std::move(advice)};
    }
    auto characters = std::get<std::vector<std::uint8_t>>(std::move(converted));
    if (!characters.empty()) {
        // Converted text that is not empty ends in CR LF, so two bytes can be taken off.
        // Conversion stores CR only for line ends, so one still left, as in "a", CR LF, "b", means
        // a second line.
        characters.resize(characters.size() - 2);
    }
    if (std::find(characters.begin(), characters.end(), kCarriageReturn) != characters.end()) {
        return PackError{0, 0, "a title is one line, this one holds a line end"};
    }
    return characters;
}

}  // namespace

Outcome<TitleText> makeTitleText(std::string_view title, const ConversionOptions& options) {
    auto characters = titleCharacters(title, options);
    if (auto* error = std::get_if<PackError>(&characters)) {
        return std::move(*error);
    }
    const auto& stored = std::get<std::vector<std::uint8_t>>(characters);
    // Counts stored bytes, not the characters typed: a '…' written as "..." counts as three.
    if (stored.size() > kMaxTitleLength) {
        return PackError{0, 0,
                         "title too long: " + std::to_string(stored.size()) +
                             " characters, the limit is " + std::to_string(kMaxTitleLength) +
                             " characters"};
    }
    return centred(stored);
}

TitleText titleFromFileName(std::string_view fileName) {
    const auto bytes = bytesOf(fileName);
    std::vector<std::uint8_t> stored;
    for (std::size_t at = 0; at < bytes.size() && stored.size() < kMaxTitleLength;) {
        const Utf8Character character = decodeUtf8(bytes.subspan(at));
        const bool valid = character.fault == Utf8Fault::None;
        const auto byte = valid && character.codePoint >= 0x20 && character.codePoint != 0x7F
                              ? cp437::byteFor(character.codePoint)
                              : std::nullopt;
        stored.push_back(byte.value_or('?'));
        // An undecodable byte becomes one '?' and reading resumes at the next byte, so the loop
        // moves on even through a damaged name.
        at += valid ? character.length : 1;
    }
    return centred(stored);
}

}  // namespace selfdoc
