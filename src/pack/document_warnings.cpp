/*
 * Looks for what may not show or work as its writer expects: tildes read as markup, a colour left
 * on, lines wider than the screen, and markers that no key reaches or that are used twice.
 * WarningScan::run reads the lines in order, each by markup tokens and then by the marker scan,
 * and gathers the notes in notes_. Colour escapes are kept in escapes_ and judged after the last
 * line, because the next escape helps to tell whether one was meant. lastColour_ and firstMarkers_
 * carry over between lines, so the order of reading matters.
 */
#include "pack/document_warnings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "image/markup.h"
#include "pack/character_names.h"
#include "pc/cp437.h"
#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

std::string glyphs(std::span<const std::uint8_t> bytes) {
    std::string shown;
    for (const std::uint8_t byte : bytes) {
        shown += cp437::utf8Glyph(byte);
    }
    return shown;
}

bool isMarkerDigit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

class WarningScan {
  public:
    explicit WarningScan(const ConvertedText& converted) : converted_(converted) {}

    std::vector<PackError> run() {
        for (std::size_t line = 1; line <= converted_.lineStarts.size(); ++line) {
            readLine(line);
        }
        if (!converted_.markupFromPacker) {
            proseEscapes();
        }
        // The converter's own warnings join before the sort, so that all notes come out in one
        // order.
        notes_.insert(notes_.end(), converted_.warnings.begin(), converted_.warnings.end());
        // After the last line this is the document's final escape. A document without escapes, or
        // one that ends on the normal attribute, leaves nothing in force.
        if (lastColour_ && lastColour_->value != kNormalAttribute) {
            warn(lastColour_->line, lastColour_->position,
                 "colour ~" + hexDigits(lastColour_->value) +
                     " is still in force at the end of the document; end it with ~07");
        }
        std::stable_sort(notes_.begin(), notes_.end(), comesBefore);
        // Moves the notes out, so a scan is good for one run.
        return std::move(notes_);
    }

  private:
    struct Place {
        std::size_t line;
        std::size_t position;  // in the stored text
        std::uint8_t value;
    };

    std::span<const std::uint8_t> text() const { return converted_.text; }

    void warn(std::size_t line, std::size_t position, std::string message, Advice advice = {}) {
        // `position` counts from the start of the whole text, the column from 1 within the line:
        // position 44 in a line that starts at 40 is column 5. fileLine and fileColumn then turn
        // the stored place into the one to report.
        const std::size_t storedColumn = position - converted_.lineStarts[line - 1] + 1;
        notes_.push_back(warningAt(converted_.fileLine(line),
                                   converted_.fileColumn(line, storedColumn), std::move(message),
                                   std::move(advice)));
    }

    static Advice tildeAdvice() {
        return {AdviceKind::NoMarkup,
                "--no-markup stores every '~' as text; with markup, '~~' is one tilde"};
    }

    // A colour escape and what the markup around it says about it.
    struct Escape {
        std::size_t line;
        std::size_t position;
        std::uint8_t value;
        std::uint8_t before;  // the colour in force before it
        bool placed;          // where markup is written on purpose
    };

    // Markup written on purpose changes colour at the start or the end of a line or right
    // after other markup, and changes it back after a run of text in the same line; a tilde
    // of prose ("takes ~20 minutes", "1.6~beta1", "10~20 s") stands in running text and
    // nothing in its line restores the colour it set.
    void proseEscapes() {
        for (std::size_t i = 0; i < escapes_.size(); ++i) {
            const Escape& e = escapes_[i];
            // The next escape must be in the same line and bring back the colour from before this
            // one. With 07 in force, "~1Eword~07" passes for ~1E: its `before` is 07 and the next
            // value is 07. The last condition leaves out an escape that changed nothing, which has
            // no colour to restore.
            const bool restored = i + 1 < escapes_.size() && escapes_[i + 1].line == e.line &&
                                  escapes_[i + 1].value == e.before && e.value != e.before;
            if (e.placed || restored) {
                continue;
            }
            warn(e.line, e.position,
                 "'" + glyphs(text().subspan(e.position, 3)) +
                     "' is taken as a colour change, not shown as text",
                 tildeAdvice());
        }
    }

    void readLine(std::size_t line) {
        const std::size_t start = converted_.lineStarts[line - 1];
        std::size_t columns = 0;
        std::size_t overAt = 0;
        bool lineStart = true;     // nothing but blanks and markup so far
        bool afterMarkup = false;  // the token before was markup
        for (MarkupToken token = readMarkup(text(), start); token.kind != MarkupKind::LineEnd;
             token = readMarkup(text(), token.end())) {
            switch (token.kind) {
                case MarkupKind::Glyph:
                    // The count passes this value once a line, so overAt keeps the first glyph
                    // beyond the screen while `columns` goes on to the full width.
                    if (++columns == kScreenColumns + 1) {
                        overAt = token.position;
                    }
                    // A tilde glyph of one byte is a '~' standing alone; the doubled form '~~'
                    // takes two bytes of the text.
                    if (token.length == 1 && token.value == kEscapeChar &&
                        text()[token.position] == kEscapeChar) {
                        loneTilde(line, token);
                    }
                    // Blanks leave lineStart as it is, and the first other glyph clears it for the
                    // rest of the line.
                    lineStart = lineStart && token.value == ' ';
                    afterMarkup = false;
                    // Goes straight to the next token, past the assignment below the switch, so
                    // that only markup sets afterMarkup.
                    continue;
                case MarkupKind::DroppedTilde:
                    warn(line, token.position,
                         "'~" + glyphs(text().subspan(token.position + 1, 2)) +
                             "' is no colour escape: the '~' is dropped and the rest shown",
                         tildeAdvice());
                    break;
                case MarkupKind::Marker:
                    marker(line, token);
                    break;
                case MarkupKind::ColourEscape:
                    // endsLine reads ahead to answer, so it comes last and runs only when the two
                    // cheaper tests fail.
                    colourEscape(line, token, lineStart || afterMarkup || endsLine(token));
                    break;
                case MarkupKind::LineEnd:
                    break;
            }
            afterMarkup = true;
        }
        if (columns > kScreenColumns) {
            warn(line, overAt,
                 "line is " + std::to_string(columns) + " columns wide; the screen shows " +
                     std::to_string(kScreenColumns) + " at a time");
        }
        markerScan(line, start);
    }

    void loneTilde(std::size_t line, const MarkupToken& token) {
        // A glyph in stored text is followed at least by its line's carriage return, so this byte
        // exists.
        const std::uint8_t next = text()[token.end()];
        const std::string what =
            next == kCarriageReturn
                ? "'~' at the end of the line"
                : "'~' followed by '" + glyphs(text().subspan(token.end(), 1)) + "'";
        warn(line, token.position, what + " is shown as written", tildeAdvice());
    }

    // Whether only markup follows `token` to the end of its line: a colour for the lines
    // below.
    bool endsLine(const MarkupToken& token) const {
        // Colour escapes and markers are stepped over; a glyph, even a blank, or a dropped tilde
        // means that the line goes on.
        MarkupToken next = readMarkup(text(), token.end());
        while (next.kind == MarkupKind::ColourEscape || next.kind == MarkupKind::Marker) {
            next = readMarkup(text(), next.end());
        }
        return next.kind == MarkupKind::LineEnd;
    }

    void colourEscape(std::size_t line, const MarkupToken& token, bool placed) {
        // The colour carries over from earlier lines, and is the normal attribute until the first
        // escape.
        const std::uint8_t before = lastColour_ ? lastColour_->value : kNormalAttribute;
        // Changing back to the colour the last change replaced ends a run of colour.
        const bool restores = !escapes_.empty() && escapes_.back().line == line &&
                              token.value == escapes_.back().before &&
                              escapes_.back().value != escapes_.back().before;
        escapes_.push_back({line, token.position, token.value, before, placed || restores});
        lastColour_ = Place{line, token.position, token.value};
    }

    void marker(std::size_t line, const MarkupToken& token) {
        if (isMarkerDigit(token.value)) {
            return;
        }
        // Here the marker's character is the line end itself, so there is no glyph to name in the
        // message.
        if (token.value == kCarriageReturn) {
            warn(line, token.position,
                 "'~#' at the end of the line is a marker that no key reaches");
            return;
        }
        // The character after '~#', which the marker takes up and the screen does not show.
        const std::string hidden = glyphs(text().subspan(token.position + 2, 1));
        warn(line, token.position,
             "marker '~#" + hidden +
                 "' is reached by no key (F1 to F10 reach 1 to 9 and 0) "
                 "and hides the '" +
                 hidden + "'");
    }

    // Markers as the marker jump finds them, which is what a second use of one confuses.
    void markerScan(std::size_t line, std::size_t start) {
        for (auto found = nextMarker(text(), start); found;
             found = nextMarker(text(), found->position + 2)) {
            if (!isMarkerDigit(found->value)) {
                continue;
            }
            auto& first = firstMarkers_[found->value - '0'];
            if (first == 0) {
                first = line;
                continue;
            }
            // The digit is the key's number except for '0', which belongs to F10.
            const int key = found->value == '0' ? 10 : found->value - '0';
            warn(line, found->position,
                 "marker " + std::string(1, static_cast<char>(found->value)) +
                     " is used again (first at line " + std::to_string(first) + "); F" +
                     std::to_string(key) + " jumps to whichever comes next");
        }
    }

    const ConvertedText& converted_;
    std::vector<PackError> notes_;
    std::optional<Place> lastColour_;
    std::vector<Escape> escapes_;
    std::array<std::size_t, 10> firstMarkers_{};
};

}  // namespace

// The scan keeps only a reference to `converted`, and lives no longer than this call.
std::vector<PackError> documentWarnings(const ConvertedText& converted) {
    return WarningScan(converted).run();
}

}  // namespace selfdoc
