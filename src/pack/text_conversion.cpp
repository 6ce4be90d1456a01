#include "pack/text_conversion.h"

#include <string>

#include "pack/character_names.h"
#include "pc/cp437.h"
#include "pc/pc_keys.h"
#include "pc/utf8_decoder.h"

namespace selfdoc {
namespace {

constexpr std::uint8_t kNul = 0x00;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kDel = 0x7F;
constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

std::string quotedCharacter(std::span<const std::uint8_t> utf8) {
    return " '" + std::string(utf8.begin(), utf8.end()) + "'";
}

std::string quotedGlyph(std::uint8_t byte) {
    return " '" + std::string(cp437::utf8Glyph(byte)) + "'";
}

std::string utf8FaultReason(const Utf8Character& character, std::uint8_t lead) {
    switch (character.fault) {
        case Utf8Fault::badLead:
            return "byte " + hexByte(lead) + " cannot begin a character";
        case Utf8Fault::cutShort:
        case Utf8Fault::incomplete:
            return "the character begun by byte " + hexByte(lead) + " is cut short";
        case Utf8Fault::overlong:
            return "overlong encoding of " + codePointName(character.codePoint);
        case Utf8Fault::surrogate:
            return codePointName(character.codePoint) + " is a surrogate";
        case Utf8Fault::beyondUnicode:
        case Utf8Fault::none:
            break;
    }
    return "a code beyond U+10FFFF";
}

bool startsWithByteOrderMark(std::span<const std::uint8_t> raw) {
    return raw.size() >= 3 && raw[0] == kByteOrderMark[0] && raw[1] == kByteOrderMark[1] &&
           raw[2] == kByteOrderMark[2];
}

// The stored byte for one decoded character, or why there is none.
Outcome<std::uint8_t> storedByteFor(char32_t cp, std::span<const std::uint8_t> utf8) {
    if (cp < 0x20 || cp == kDel) {
        const auto byte = static_cast<std::uint8_t>(cp);
        const char32_t glyph = cp437::codePoint(byte);
        return PackError{0, 0,
                         "control character " + codePointName(cp) +
                             " cannot be shown; for the glyph of byte " + hexByte(byte) +
                             " write " + codePointName(glyph) + quotedGlyph(byte)};
    }
    if (auto byte = cp437::byteFor(cp)) {
        // The glyphs of CR and LF cannot be stored: those bytes end the stored lines.
        if (*byte == kCarriageReturn || *byte == kLineFeed) {
            return PackError{0, 0,
                             codePointName(cp) + quotedCharacter(utf8) + " is the glyph of byte " +
                                 hexByte(*byte) + ", which the stored text keeps for line ends"};
        }
        return *byte;
    }
    // C1 controls would disturb the terminal the message is shown on.
    const std::string shown = cp >= 0xA0 ? quotedCharacter(utf8) : std::string();
    return PackError{0, 0, codePointName(cp) + shown + " cannot be shown in code page 437"};
}

class Converter {
  public:
    explicit Converter(const ConversionOptions& options) : options_(options) {}

    Outcome<std::vector<std::uint8_t>> run(std::span<const std::uint8_t> raw) {
        std::size_t at = 0;
        if (options_.encoding == Encoding::utf8 && startsWithByteOrderMark(raw)) {
            at = 3;
        }
        while (at < raw.size()) {
            const std::uint8_t byte = raw[at];
            if (byte == kLineFeed ||
                (byte == kCarriageReturn && at + 1 < raw.size() && raw[at + 1] == kLineFeed)) {
                endLine();
                at += byte == kLineFeed ? 1 : 2;
                continue;
            }
            if (byte == kCarriageReturn) {
                return errorHere("CR (0x0D) not followed by LF; a line must end with LF or CR LF");
            }
            if (byte == kNul) {
                return errorHere("NUL byte (0x00): this is a binary file, not a text document");
            }
            if (byte == kTab && !options_.keepTabs) {
                expandTab();
                ++at;
                continue;
            }
            if (options_.encoding == Encoding::cp437 || byte == kTab) {
                store(byte);
                ++at;
                continue;
            }
            const Utf8Character character = decodeUtf8(raw.subspan(at));
            if (character.fault != Utf8Fault::none) {
                return errorHere("invalid UTF-8: " + utf8FaultReason(character, byte) +
                                 "; for a code page 437 file use --encoding cp437");
            }
            const auto stored =
                storedByteFor(character.codePoint, raw.subspan(at, character.length));
            if (const auto* error = std::get_if<PackError>(&stored)) {
                return errorHere(error->message);
            }
            store(std::get<std::uint8_t>(stored));
            at += character.length;
        }
        if (text_.size() != lineStart_) {
            endLine();
        }
        return std::move(text_);
    }

  private:
    PackError errorHere(std::string message) const { return {line_, column_, std::move(message)}; }

    void store(std::uint8_t byte) {
        text_.push_back(byte);
        ++column_;
    }

    void expandTab() {
        const std::size_t lineLength = text_.size() - lineStart_;
        text_.insert(text_.end(), kTabWidth - lineLength % kTabWidth, ' ');
        ++column_;
    }

    void endLine() {
        text_.push_back(kCarriageReturn);
        text_.push_back(kLineFeed);
        lineStart_ = text_.size();
        ++line_;
        column_ = 1;
    }

    ConversionOptions options_;
    std::vector<std::uint8_t> text_;
    std::size_t lineStart_ = 0;  // where the current line begins in text_
    std::size_t line_ = 1;       // place in the file, for messages
    std::size_t column_ = 1;
};

}  // namespace

std::optional<Encoding> encodingNamed(std::string_view name) {
    if (name == "utf-8") {
        return Encoding::utf8;
    }
    if (name == "cp437") {
        return Encoding::cp437;
    }
    return std::nullopt;
}

Outcome<std::vector<std::uint8_t>> convertText(std::span<const std::uint8_t> raw,
                                               const ConversionOptions& options) {
    return Converter(options).run(raw);
}

}  // namespace selfdoc
