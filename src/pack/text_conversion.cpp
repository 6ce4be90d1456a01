/*
 * Decodes a document into characters and stores them as code page 437 bytes, in one pass that
 * collects faults and goes on reading. Converter::run handles line ends, tabs, NUL and ANSI
 * sequences itself and passes other characters to storeCharacter or straight to put, which hands
 * bytes to append. Tables grown beside the text lead from a stored line and column back to the
 * place in the file. ANSI colours are only remembered when read, and are written out when the next
 * glyph needs them.
 */
#include "pack/text_conversion.h"

#include <algorithm>
#include <map>
#include <string>

#include "base/utf8_encoder.h"
#include "image/markup.h"
#include "pack/ansi_text.h"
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

// Serves one conversion: run moves the result out of the object. The bytes and the options are
// only referred to and must outlive it. While run is reading, lineStarts and fileLines hold one
// entry more than there are finished lines, for the line being built.
class Converter {
  public:
    Converter(std::span<const std::uint8_t> raw, const ConversionOptions& options)
        : raw_(raw), options_(options) {}

    ConvertedText run() {
        // A UTF-16 or UTF-32 mark says what the file is, as Notepad writes it.
        const auto mark = options_.encoding == Encoding::Utf8 && options_.markedUnicode
                              ? unicodeByteOrderMark(raw_)
                              : std::nullopt;
        if (mark) {
            markedCharset_ = mark->charset;
        }
        // The mark is skipped so that it does not become a character of the text. A marked file is
        // decoded through iconv although the options say UTF-8, so encodingName asks
        // markedCharset_ first.
        const auto characters =
            mark ? decodeCharacters(raw_.subspan(mark->length), Encoding::Iconv, mark->charset)
                 : decodeCharacters(raw_, options_.encoding, options_.charset);
        out_.lineStarts.push_back(0);
        out_.fileLines.push_back(1);
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const DecodedCharacter& character = characters[i];
            const char32_t value = character.value;
            if (!character.fault.empty()) {
                errorHere("invalid " + encodingName() + ": " + character.fault, encodingAdvice());
            } else if (options_.fromAnsi && value == kAnsiEscape) {
                const AnsiSequence sequence = readAnsiSequence(characters, i);
                ansiSequence(sequence);
                // The loop's own ++i takes the last character: for ESC [ 3 1 m, five characters, i
                // moves by 4 and then by 1. The column moves by all 5 here, since `continue` skips
                // the shared increment.
                i += sequence.length - 1;
                column_ += sequence.length;
                continue;
            } else if (options_.fromAnsi && value == kEndOfFileMark) {
                break;  // where a DOS text file ends
            } else if (value == kAnsiEscape && beginsAnsiColours(characters, i)) {
                // Only the ESC is handled here; the characters after it are read as ordinary text.
                // The flag holds for this one character, so an ESC without a colour code gets the
                // general control character message.
                ansiColoursAhead_ = true;
                ansiColoursSeen();
                if (options_.encoding == Encoding::Cp437) {
                    put(std::string(1, static_cast<char>(value)));
                } else {
                    storeCharacter(value);
                }
                ansiColoursAhead_ = false;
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
                // Zero bytes are normal in UTF-16 and UTF-32, so a file that looks like either
                // keeps the errors found so far. This return leaves the extra lineStarts and
                // fileLines entries in place, but the result then always holds an error.
                const bool text = likely() == "utf-16" || likely() == "utf-32";
                if (!text) {
                    out_.errors.clear();  // a binary file's bytes are no mistakes of a text
                }
                errorHere("NUL byte (0x00): this is a binary file, not a text document",
                          text ? encodingAdvice() : Advice{});
                return std::move(out_);  // what follows a NUL is no text to report on
            } else if (value == kTab && !options_.keepTabs) {
                expandTab();
            } else if (options_.encoding == Encoding::Cp437 || value == kTab) {
                // A kept tab goes straight to put, as storeCharacter would refuse it as a control
                // character.
                put(std::string(1, static_cast<char>(value)));
            } else {
                storeCharacter(value);
            }
            ++column_;
        }
        // lineStarts.back() is where the next line would begin, so any other size means an
        // unfinished last line. An "a" with or without its LF becomes three bytes and one line; an
        // empty file adds nothing here and ends with no lines.
        if (out_.text.size() != out_.lineStarts.back()) {
            endLine();
        }
        out_.lineStarts.pop_back();  // the start of a line that does not exist
        out_.fileLines.pop_back();
        // This has to follow the last line end, because endAnsiText inserts before the final two
        // bytes.
        if (options_.fromAnsi) {
            endAnsiText();
        }
        return std::move(out_);
    }

  private:
    void errorHere(std::string message, Advice advice = {}) {
        out_.errors.emplace_back(line_, column_, std::move(message), std::string(),
                                 std::move(advice));
    }

    std::string encodingName() const {
        if (!markedCharset_.empty()) {
            return markedCharset_;
        }
        return options_.encoding == Encoding::Iconv ? options_.charset : std::string("UTF-8");
    }

    // Where the author is pointed for a file that is not UTF-8.
    Advice encodingAdvice() {
        if (options_.encoding != Encoding::Utf8 || !markedCharset_.empty()) {
            return {};
        }
        if (hint_.empty()) {
            hint_ = "the file looks like " + likely() + ": try --encoding " + likely();
        }
        return {AdviceKind::Encoding, hint_};
    }

    void storeCharacter(char32_t cp) {
        if (cp < 0x20 || cp == kDel) {
            const auto byte = static_cast<std::uint8_t>(cp);
            // An ESC that begins a colour code stands for no glyph.
            if (ansiColoursAhead_) {
                errorHere("control character " + codePointName(cp) + " (ESC) cannot be shown",
                          ansiAdvice());
                return;
            }
            errorHere("control character " + codePointName(cp) +
                      " cannot be shown; for the glyph of byte " + hexByte(byte) + " write " +
                      codePointName(cp437::codePoint(byte)) + quotedGlyph(byte));
            return;
        }
        if (const auto byte = cp437::byteFor(cp)) {
            // The glyphs of CR and LF cannot be stored: those bytes end the stored lines.
            if (*byte == kCarriageReturn || *byte == kLineFeed) {
                // U+266A '♪' (0x0D) and U+25D9 '◙' (0x0A) end up here. Stored, the first would
                // look like the line end that titleCharacters searches for.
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
            // One character can become several bytes: a '…' at column 5 written as "..." stores
            // three bytes, all with column 5.
            out_.replacements.push_back({line_, column_, cp, *lookAlike});
            put(*lookAlike);
            return;
        }
        // C1 controls would disturb the terminal the message is shown on.
        const std::string shown = cp >= 0xA0 ? " '" + shownCharacter(cp) + "'" : std::string();
        Advice advice;
        if (lookAlike && !options_.transliterate) {
            advice = {AdviceKind::Transliterate,
                      "--transliterate writes look-alikes for such characters ('" +
                          shownBytes(*lookAlike) + "' for this one)"};
        }
        errorHere(codePointName(cp) + shown + " cannot be shown in code page 437",
                  std::move(advice));
    }

    // Glyphs, one a byte.
    void put(const std::string& bytes) {
        for (const char byte : bytes) {
            if (options_.fromAnsi) {
                beforeAnsiGlyph();
            }
            // The escape doubled stands for itself.
            if (byte == static_cast<char>(kEscapeChar) &&
                (options_.noMarkup || options_.fromAnsi)) {
                // Appended directly, so the doubled escape takes two bytes but counts as one glyph
                // in screenColumn_.
                append(kEscapeChar);
            }
            append(static_cast<std::uint8_t>(byte));
        }
    }

    // Keeps text and fileColumns the same length, one column for each byte; code that adds bytes
    // another way must add their columns too.
    void append(std::uint8_t byte) {
        out_.text.push_back(byte);
        out_.fileColumns.push_back(column_);
    }

    void expandTab() {
        // Colour escapes take bytes but no cells, so ANSI text is measured in glyphs. A length of
        // 10 gives 8 - 2 = 6 spaces and a length of 16 gives 8: a tab always stores at least one.
        const std::size_t lineLength =
            options_.fromAnsi ? screenColumn_ : out_.text.size() - out_.lineStarts.back();
        put(std::string(kTabWidth - lineLength % kTabWidth, ' '));
    }

    void endLine() {
        endStoredLine();
        ++line_;
        column_ = 1;
        // endStoredLine has filed the new line under the old file line, so it is corrected here. A
        // wrap at the screen's edge calls endStoredLine alone, and the row it starts rightly stays
        // with the same file line.
        out_.fileLines.back() = line_;
    }

    void endStoredLine() {
        append(kCarriageReturn);
        append(kLineFeed);
        out_.lineStarts.push_back(out_.text.size());
        out_.fileLines.push_back(line_);
        screenColumn_ = 0;
    }

    // --from ansi: colours become colour escapes, written before the glyph they colour.
    void beforeAnsiGlyph() {
        // Art for the PC's 80 columns is drawn on as the next row there.
        if (options_.encoding == Encoding::Cp437 && screenColumn_ == kScreenColumns) {
            // Tested before a glyph is stored rather than after the 80th, so a row of exactly 80
            // glyphs followed by a line end makes no empty row.
            endStoredLine();
        }
        const std::uint8_t attribute = colours_.attribute();
        if (attribute != shownAttribute_) {
            // Uses append, since put would double the '~' and count the escape as glyphs. Of
            // several colour changes with no glyph between them, only the last is stored.
            for (const char c : "~" + hexDigits(attribute)) {
                append(static_cast<std::uint8_t>(c));
            }
            shownAttribute_ = attribute;
        }
        ++screenColumn_;
    }

    void ansiSequence(const AnsiSequence& sequence) {
        switch (sequence.kind) {
            case AnsiKind::Colours:
                colours_.apply(sequence.parameters);
                return;
            case AnsiKind::CursorForward: {
                // The cells moved over keep the terminal's own colours, within the line.
                const int asked = sequence.parameters.front();
                // Clips the move to the row so that it cannot wrap: with 75 glyphs in the row, a
                // move of 10 writes 5 spaces, and with 80 it writes none. A count of zero or less
                // moves by 1.
                const std::size_t room =
                    screenColumn_ < kScreenColumns ? kScreenColumns - screenColumn_ : 0;
                const AnsiColours kept = colours_;
                colours_ = AnsiColours{};
                put(std::string(std::min<std::size_t>(asked <= 0 ? 1 : asked, room), ' '));
                // The next glyph finds these colours differing from shownAttribute_ and writes
                // their escape again, if the spaces changed it.
                colours_ = kept;
                return;
            }
            case AnsiKind::Other:
                break;
        }
        auto& dropped = dropped_[sequence.family];
        if (dropped.count++ == 0) {
            dropped.line = line_;
            dropped.column = column_;
            dropped.name = sequence.name;
        }
    }

    // The text ends in the normal colour, and each kind of sequence dropped is named once.
    void endAnsiText() {
        out_.markupFromPacker = true;
        if (shownAttribute_ != kNormalAttribute && out_.text.size() >= 2) {
            const std::string normal = "~" + hexDigits(kNormalAttribute);
            // The text ends in CR LF by now, so the escape goes before those two bytes and stays
            // in the last line. No line starts after this point, so lineStarts needs no shift;
            // fileColumns gets one entry for each byte inserted, with the CR's column.
            const auto at = static_cast<std::ptrdiff_t>(out_.text.size() - 2);
            out_.text.insert(out_.text.begin() + at, normal.begin(), normal.end());
            out_.fileColumns.insert(out_.fileColumns.begin() + at, normal.size(),
                                    out_.fileColumns[static_cast<std::size_t>(at)]);
        }
        for (const auto& [family, dropped] : dropped_) {  // by family: one order for every run
            const std::size_t more = dropped.count - 1;
            out_.warnings.push_back(
                warningAt(dropped.line, dropped.column,
                          dropped.name + " is no colour code: dropped" +
                              (more == 0 ? std::string()
                                         : ", and " + std::to_string(more) + " more like it")));
        }
        std::stable_sort(out_.warnings.begin(), out_.warnings.end(), comesBefore);
    }

    // Without --from ansi, colour codes are pointed at it; in code page 437 they are glyphs,
    // which is worth one warning.
    void ansiColoursSeen() {
        // Elsewhere no warning is needed, as storeCharacter refuses the ESC with the same advice.
        if (options_.encoding != Encoding::Cp437 || ansiWarned_) {
            return;
        }
        ansiWarned_ = true;
        out_.warnings.push_back(warningAt(line_, column_,
                                          "byte 0x1B begins an ANSI colour code and is shown as "
                                          "its glyph, with the code's characters",
                                          ansiAdvice()));
    }

    // What the whole file's bytes look like, read once.
    const std::string& likely() {
        if (likely_.empty()) {
            likely_ = likelyEncoding(raw_);
        }
        return likely_;
    }

    static Advice ansiAdvice() {
        return {AdviceKind::FromAnsi, "looks like ANSI colour codes: try --from ansi"};
    }

    std::span<const std::uint8_t> raw_;
    const ConversionOptions& options_;
    ConvertedText out_;
    std::string hint_;
    std::string likely_;
    std::string markedCharset_;  // what the file's byte order mark says it is
    std::size_t line_ = 1;       // place in the file, for messages
    std::size_t column_ = 1;

    struct Dropped {
        std::size_t count = 0;
        std::size_t line = 0;  // of the first
        std::size_t column = 0;
        std::string name;
    };
    AnsiColours colours_;                             // what the SGR sequences set
    // Kept across line ends, so a colour running over several lines is written once.
    std::uint8_t shownAttribute_ = kNormalAttribute;  // what the stored escapes set
    std::size_t screenColumn_ = 0;                    // glyphs in the stored line so far
    std::map<std::string, Dropped> dropped_;          // by family
    bool ansiWarned_ = false;
    bool ansiColoursAhead_ = false;  // the character being stored begins an SGR sequence
};

}  // namespace

std::size_t ConvertedText::fileLine(std::size_t storedLine) const {
    return storedLine == 0 || storedLine > fileLines.size() ? storedLine
                                                            : fileLines[storedLine - 1];
}

// With transliteration "a…b" is stored as "a...b" with columns 1, 2, 2, 2, 3, so stored column 5
// gives 3. The column should lie within its line, since the bound checked is the end of the whole
// text. Places outside the tables come back unchanged.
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
    // Warnings, replacements and the place tables are dropped here; callers who need them use
    // convertDocument.
    ConvertedText converted = convertDocument(raw, options);
    if (!converted.errors.empty()) {
        return std::move(converted.errors.front());
    }
    return std::move(converted.text);
}

}  // namespace selfdoc
