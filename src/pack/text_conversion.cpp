#include "pack/text_conversion.h"

#include <string>

#include "base/utf8_encoder.h"
#include "image/markup.h"
#include "pack/character_names.h"
#include "pack/transliteration.h"
#include "pc/cp437.h"
#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

constexpr std::uint8_t kNul = 0x00;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kDel = 0x7F;

std::string quotedGlyph(std::uint8_t byte) {
    return " '" + std::string(cp437::utf8Glyph(byte)) + "'";
}

std::string shownCharacter(char32_t cp) {
    std::string utf8;
    appendUtf8(utf8, cp);
    return utf8;
}

std::string shownBytes(const std::string& cp437Bytes) {
    std::string shown;
    for (const char c : cp437Bytes) {
        shown += cp437::utf8Glyph(static_cast<std::uint8_t>(c));
    }
    return shown;
}

std::string encodingName(const ConversionOptions& options) {
    return options.encoding == Encoding::iconv ? options.charset : std::string("UTF-8");
}

class Converter {
  public:
    Converter(std::span<const std::uint8_t> raw, const ConversionOptions& options)
        : raw_(raw), options_(options) {}

    ConvertedText run() {
        const auto characters = decodeCharacters(raw_, options_.encoding, options_.charset);
        out_.lineStarts.push_back(0);
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const DecodedCharacter& character = characters[i];
            const char32_t value = character.value;
            if (!character.fault.empty()) {
                errorHere("invalid " + encodingName(options_) + ": " + character.fault,
                          encodingAdvice());
            } else if (value == kLineFeed) {
                endLine();
                continue;
            } else if (value == kCarriageReturn) {
                const bool lineEnd = i + 1 < characters.size() && characters[i + 1].fault.empty() &&
                                     characters[i + 1].value == kLineFeed;
                if (lineEnd) {
                    ++i;
                    endLine();
                    continue;
                }
                errorHere("CR (0x0D) not followed by LF; a line must end with LF or CR LF");
            } else if (value == kNul) {
                errorHere("NUL byte (0x00): this is a binary file, not a text document",
                          options_.encoding == Encoding::utf8 && likelyEncoding(raw_) == "utf-16"
                              ? encodingAdvice()
                              : Advice{});
                return std::move(out_);  // what follows a NUL is no text to report on
            } else if (value == kTab && !options_.keepTabs) {
                expandTab();
            } else if (options_.encoding == Encoding::cp437 || value == kTab) {
                put(std::string(1, static_cast<char>(value)));
            } else {
                storeCharacter(value);
            }
            ++column_;
        }
        if (out_.text.size() != out_.lineStarts.back()) {
            endLine();
        }
        out_.lineStarts.pop_back();  // the start of a line that does not exist
        return std::move(out_);
    }

  private:
    void errorHere(std::string message, Advice advice = {}) {
        out_.errors.emplace_back(line_, column_, std::move(message), std::string(),
                                 std::move(advice));
    }

    // Where the author is pointed for a file that is not UTF-8.
    Advice encodingAdvice() {
        if (options_.encoding != Encoding::utf8) {
            return {};
        }
        if (hint_.empty()) {
            const std::string likely = likelyEncoding(raw_);
            hint_ = "the file looks like " + likely + ": try --encoding " + likely;
        }
        return {AdviceKind::encoding, hint_};
    }

    void storeCharacter(char32_t cp) {
        if (cp < 0x20 || cp == kDel) {
            const auto byte = static_cast<std::uint8_t>(cp);
            errorHere("control character " + codePointName(cp) +
                      " cannot be shown; for the glyph of byte " + hexByte(byte) + " write " +
                      codePointName(cp437::codePoint(byte)) + quotedGlyph(byte));
            return;
        }
        if (const auto byte = cp437::byteFor(cp)) {
            // The glyphs of CR and LF cannot be stored: those bytes end the stored lines.
            if (*byte == kCarriageReturn || *byte == kLineFeed) {
                errorHere(codePointName(cp) + " '" + shownCharacter(cp) +
                          "' is the glyph of byte " + hexByte(*byte) +
                          ", which the stored text keeps for line ends");
                return;
            }
            put(std::string(1, static_cast<char>(*byte)));
            return;
        }
        const auto lookAlike = transliteration(cp);
        if (options_.transliterate && lookAlike) {
            out_.replacements.push_back({line_, column_, cp, *lookAlike});
            put(*lookAlike);
            return;
        }
        // C1 controls would disturb the terminal the message is shown on.
        const std::string shown = cp >= 0xA0 ? " '" + shownCharacter(cp) + "'" : std::string();
        Advice advice;
        if (lookAlike && !options_.transliterate) {
            advice = {AdviceKind::transliterate,
                      "--transliterate writes look-alikes for such characters ('" +
                          shownBytes(*lookAlike) + "' for this one)"};
        }
        errorHere(codePointName(cp) + shown + " cannot be shown in code page 437",
                  std::move(advice));
    }

    void put(const std::string& bytes) {
        for (const char byte : bytes) {
            // The escape doubled stands for itself.
            if (byte == static_cast<char>(kEscapeChar) && options_.noMarkup) {
                out_.text.push_back(kEscapeChar);
                out_.fileColumns.push_back(column_);
            }
            out_.text.push_back(static_cast<std::uint8_t>(byte));
            out_.fileColumns.push_back(column_);
        }
    }

    void expandTab() {
        const std::size_t lineLength = out_.text.size() - out_.lineStarts.back();
        put(std::string(kTabWidth - lineLength % kTabWidth, ' '));
    }

    void endLine() {
        put("\r\n");
        out_.lineStarts.push_back(out_.text.size());
        ++line_;
        column_ = 1;
    }

    std::span<const std::uint8_t> raw_;
    const ConversionOptions& options_;
    ConvertedText out_;
    std::string hint_;
    std::size_t line_ = 1;  // place in the file, for messages
    std::size_t column_ = 1;
};

}  // namespace

std::size_t ConvertedText::fileColumn(std::size_t line, std::size_t storedColumn) const {
    if (line == 0 || line > lineStarts.size() || storedColumn == 0) {
        return storedColumn;
    }
    const std::size_t at = lineStarts[line - 1] + storedColumn - 1;
    return at < fileColumns.size() ? fileColumns[at] : storedColumn;
}

ConvertedText convertDocument(std::span<const std::uint8_t> raw, const ConversionOptions& options) {
    return Converter(raw, options).run();
}

Outcome<std::vector<std::uint8_t>> convertText(std::span<const std::uint8_t> raw,
                                               const ConversionOptions& options) {
    ConvertedText converted = convertDocument(raw, options);
    if (!converted.errors.empty()) {
        return std::move(converted.errors.front());
    }
    return std::move(converted.text);
}

}  // namespace selfdoc
