/*
 * Plays the part of a terminal: it takes the bytes a program writes, keeps the grid of cells they
 * would produce, and compares that grid with the PC text screen that was meant. feed() splits the
 * bytes into glyphs, control bytes and escape sequences; glyphs go through put(), CSI sequences
 * through control(), and both change the same cursor, pen and scroll band. A TerminalBehaviour
 * switches off or alters the features in which terminal families differ. Input the model does not
 * know is recorded as an error, and differences() reports those errors along with the cells that
 * differ.
 */
#include "support/terminal_model.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "pc/cp437.h"
#include "pc/vga_palette.h"
#include "terminal/look_alike_glyphs.h"
#include "terminal/palette_256.h"

namespace selfdoc::testing {

// Starts from the defaults of TerminalBehaviour and changes only what sets a family apart, so the
// first group, which breaks at once, has the defaults themselves.
TerminalBehaviour behaviourOf(TerminalFamily family) {
    TerminalBehaviour b;
    switch (family) {
        case TerminalFamily::XtermItself:
        case TerminalFamily::Vte:
        case TerminalFamily::Konsole:
        case TerminalFamily::Foot:
        case TerminalFamily::Alacritty:
            break;
        case TerminalFamily::Tmux:
            // put() then forgets any glyph from 0x80 up, so a REP after one does nothing.
            b.repeatAnyGlyph = false;
            break;
        case TerminalFamily::Kitty:
            b.suFills = b.sdFills = false;
            b.wideDecSet = true;
            break;
        case TerminalFamily::XtermJs:
            b.sdFills = false;
            break;
        case TerminalFamily::Mlterm:
        case TerminalFamily::St:
            b.wideDecSet = true;
            break;
        case TerminalFamily::Rxvt:
            b.repeat = false;
            b.wideDecSet = true;
            break;
        case TerminalFamily::Screen:
            b.repeat = false;
            // Rows and cells cleared here get the default background and not the pen's.
            b.suFills = b.sdFills = b.lineScrollFills = b.erasesFill = false;
            break;
        case TerminalFamily::Linux:
            b.scrollUpDown = false;
            b.repeat = false;
            b.stickyBright = true;
            b.wideDecSet = true;  // in its 8-bit mode
            break;
        case TerminalFamily::Xterm:  // rxvt-unicode, kitty, xterm.js, st, mlterm with TERM=xterm
            b.repeat = false;
            b.suFills = b.sdFills = false;
            b.wideDecSet = true;
            break;
        case TerminalFamily::Unknown:
        case TerminalFamily::Dumb:
        case TerminalFamily::Vt:
            // These values are matched to the fields by position, so a field added or moved in
            // TerminalBehaviour changes their meaning without a compile error.
            b = {false, false, false, false, false, false, false, false, false, false, true, true};
            break;
    }
    return b;
}

// The scroll band starts as the whole screen: with 25 rows, bottom_ is 24.
TerminalModel::TerminalModel(int rows, int columns, TerminalBehaviour behaviour)
    : behaviour_(behaviour),
      rows_(rows),
      columns_(columns),
      cells_(static_cast<std::size_t>(rows),
             std::vector<ModelCell>(static_cast<std::size_t>(columns))),
      bottom_(rows - 1) {}

// Fills the screen with junk, so that a cell the program wrongly takes to be blank already shows
// up in the comparison. The numbers vary from cell to cell: row 2, column 3 gets 1 + 5 % 6 = 6 and
// 2 + 6 % 5 = 3.
void TerminalModel::scribble() {
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            cells_[r][c] = {U'#', 1 + (r + c) % 6, 2 + (r * c) % 5, true};
        }
    }
}

// Cursor, pen and modes carry over from one call to the next, but an unfinished sequence does not:
// one cut off by the end of `bytes` is recorded as an error and dropped. Callers must therefore
// pass whole sequences and whole UTF-8 characters.
void TerminalModel::feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B) {
            if (i + 1 >= bytes.size()) {
                errors_.push_back("ESC at the end");
                return;
            }
            const char next = bytes[i + 1];
            // CSI is left out here because control() decides for itself: REP is a CSI sequence and
            // still needs the glyph.
            if (next != '[') {
                lastGlyph_.reset();
            }
            if (next == 'D') {
                lineFeed();
                i += 2;
            } else if (next == 'M') {
                reverseLineFeed();
                i += 2;
            } else if (next == '7') {  // DECSC
                // The colours, the character set and the intensity are saved along with the
                // position, so ESC 8 brings back all of them. A pending wrap is not saved, and ESC
                // 8 clears it.
                saved_ = {row_, column_, pen_, lineDrawing_, intense_};
                i += 2;
            } else if (next == '8') {  // DECRC
                if (!saved_) {
                    errors_.push_back("ESC 8 with nothing saved");
                } else {
                    row_ = saved_->row;
                    column_ = saved_->column;
                    pen_ = saved_->pen;
                    lineDrawing_ = saved_->lineDrawing;
                    intense_ = saved_->intense;
                }
                wrapPending_ = false;
                i += 2;
            } else if (next == '(') {
                if (i + 2 >= bytes.size() || (bytes[i + 2] != '0' && bytes[i + 2] != 'B')) {
                    errors_.push_back("unknown character set");
                    return;
                }
                // Only two sets are known: 0 selects the DEC line drawing glyphs, B plain ASCII.
                lineDrawing_ = bytes[i + 2] == '0';
                i += 3;
            } else if (next == '[') {
                // Parameter and intermediate bytes lie in 0x20 to 0x3F, and the first byte beyond
                // them names the function. For ESC [ 12;5H the scan stops at H and control() gets
                // "12;5".
                std::size_t j = i + 2;
                while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x3F) {
                    ++j;
                }
                if (j >= bytes.size()) {
                    errors_.push_back("CSI cut short");
                    return;
                }
                control(bytes[j], std::string(bytes.substr(i + 2, j - i - 2)));
                i = j + 1;
            } else {
                errors_.push_back(std::string("unknown escape ESC ") + next);
                i += 2;
            }
            continue;
        }
        if (b < 0x20) {
            // Without this, a carriage return and line feed after a full row would be followed by
            // a second line feed when the next glyph is put.
            wrapPending_ = false;
            lastGlyph_.reset();
            switch (b) {
                case '\r':
                    column_ = 0;
                    break;
                // Moves down only; the column stays until a carriage return.
                case '\n':
                    lineFeed();
                    break;
                case '\b':
                    column_ = std::max(column_ - 1, 0);
                    break;
                case 0x07:
                    ++bells_;
                    break;
                case 0x0E:  // tmux's capture marks its runs of DEC glyphs with SO and SI
                    lineDrawing_ = true;
                    break;
                case 0x0F:
                    lineDrawing_ = false;
                    break;
                default:
                    errors_.push_back("control byte " + std::to_string(b));
            }
            ++i;
            continue;
        }
        // In an 8-bit terminal each high byte is a character by itself and fills one cell.
        if (b >= 0x80 && !behaviour_.decodesUtf8) {
            put(static_cast<char32_t>(b));
            ++i;
            continue;
        }
        // UTF-8
        int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask removes the length bits of the first byte, and each later byte adds six bits.
        // E2 94 80 has length 3: E2 & 0F = 2, then 2 << 6 | 14 = 94, then 94 << 6 | 0 = 2500, all
        // in hexadecimal, which is the horizontal line.
        char32_t cp = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            if (i + static_cast<std::size_t>(k) >= bytes.size()) {
                errors_.push_back("UTF-8 cut short");
                return;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        // The character is still written after the error, so the cells that follow keep their
        // places.
        if (length > 1 && lineDrawing_) {
            errors_.push_back("UTF-8 in the DEC set");
        }
        // The replacement character shows up in the comparison if a program leaves the DEC set on
        // while it writes ordinary text such as capitals or digits.
        if (lineDrawing_ && cp >= 0x20 && cp < 0x5F && behaviour_.wideDecSet) {
            put(U'\uFFFD');  // some glyph of the terminal's own, not the character
        } else {
            put(lineDrawing_ && cp >= 0x5F && cp <= 0x7E ? decGraphicsGlyph(static_cast<char>(cp))
                                                         : cp);
        }
        i += static_cast<std::size_t>(length);
    }
}

// Writes one glyph with the pen's attributes and moves on. The wrap is delayed: in 80 columns the
// 80th glyph lands in column 79 and the cursor stays there, and only the 81st moves to the next
// row. The bottom right cell can thus be filled without scrolling the screen.
void TerminalModel::put(char32_t glyph) {
    lastGlyph_ = glyph;
    if (!behaviour_.repeatAnyGlyph && glyph >= 0x80) {
        lastGlyph_.reset();  // REP after it does nothing
    }
    if (wrapPending_) {
        wrapPending_ = false;
        column_ = 0;
        lineFeed();
    }
    ModelCell cell = pen_;
    cell.glyph = glyph;
    // The colour is raised in the cell and not in the pen, so the pen still holds the base colour
    // when the intensity is turned off. Foreground 4 becomes 12; colours outside 0 to 7 are left
    // alone.
    if (behaviour_.stickyBright && intense_ && cell.foreground >= 0 && cell.foreground < 8) {
        cell.foreground += 8;  // intensity shows as the bright colour
    }
    cells_[row_][column_] = cell;
    if (column_ + 1 == columns_) {
        wrapPending_ = true;
    } else {
        ++column_;
    }
}

// Scrolls only from the band's last row. Below the band the cursor moves down to the screen's last
// row and then stays there, and nothing scrolls.
void TerminalModel::lineFeed() {
    if (row_ == bottom_) {
        scrollBand(-1, behaviour_.lineScrollFills);
    } else if (row_ + 1 < rows_) {
        ++row_;
    }
}

// The mirror of lineFeed(): the band's first row scrolls, and above the band the cursor stops at
// row 0.
void TerminalModel::reverseLineFeed() {
    if (row_ == top_) {
        scrollBand(1, behaviour_.lineScrollFills);
    } else if (row_ > 0) {
        --row_;
    }
}

namespace {

// Only the background is taken from the pen; blink, underline and the rest do not carry over to an
// erased cell.
ModelCell erasedCell(const ModelCell& pen) {
    ModelCell blank;
    blank.background = pen.background;
    return blank;
}

}  // namespace

// Moves the band by one row whatever the size of `rows`: a negative value moves it up, any other
// down. Callers repeat the call for more rows. Each loop starts at the end where a row drops out,
// so every row is copied before it is overwritten.
void TerminalModel::scrollBand(int rows, bool fills) {
    const ModelCell blank = fills ? erasedCell(pen_) : ModelCell{};
    const std::vector<ModelCell> blankRow(static_cast<std::size_t>(columns_), blank);
    if (rows < 0) {
        for (int r = top_; r <= bottom_; ++r) {
            cells_[r] = r + 1 <= bottom_ ? cells_[r + 1] : blankRow;
        }
    } else {
        for (int r = bottom_; r >= top_; --r) {
            cells_[r] = r - 1 >= top_ ? cells_[r - 1] : blankRow;
        }
    }
}

// Clears the columns from `from` up to but not including `to`.
void TerminalModel::erase(int row, int from, int to) {
    const ModelCell blank = behaviour_.erasesFill ? erasedCell(pen_) : ModelCell{};
    for (int c = from; c < to; ++c) {
        cells_[row][c] = blank;
    }
}

// Carries out one CSI sequence, given its last byte and the text before it. Features the modelled
// terminal lacks are passed over silently, as it would do itself, and the fault then shows in the
// cells; sequences unknown to the model are recorded as errors.
void TerminalModel::control(char final, const std::string& parameters) {
    std::vector<int> numbers;
    // Catches sequences such as ESC [ ?25l, whose parameters begin with a character above the
    // semicolon; nothing in them is carried out.
    if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) {
        errors_.push_back("private parameters " + parameters + final);
        return;
    }
    int value = 0;
    bool any = false;
    for (const char ch : parameters) {
        if (ch == ';') {
            numbers.push_back(any ? value : 0);
            value = 0;
            any = false;
        } else {
            value = value * 10 + (ch - '0');
            any = true;
        }
    }
    // Closes the last number, which has no semicolon after it. "5;" gives {5, 0}, ";5" gives {0,
    // 5}, and empty text gives no numbers at all.
    if (any || !parameters.empty()) {
        numbers.push_back(any ? value : 0);
    }
    // A missing parameter and a 0 both mean the default, as in ESC [ H and ESC [ 0;0H, which both
    // go to the top left.
    auto number = [&](std::size_t k, int otherwise) {
        return k < numbers.size() && numbers[k] != 0 ? numbers[k] : otherwise;
    };
    if (final != 'm') {  // xterm keeps a pending wrap across SGR
        wrapPending_ = false;
    }
    if (final != 'b') {  // some terminals forget the glyph REP repeats at any sequence
        lastGlyph_.reset();
    }
    switch (final) {
        case 'H':
            // Positions count from 1 in the sequence and from 0 here. One beyond the screen stops
            // at the edge: row 99 of 25 becomes row_ 24.
            row_ = std::clamp(number(0, 1) - 1, 0, rows_ - 1);
            column_ = std::clamp(number(1, 1) - 1, 0, columns_ - 1);
            break;
        case 'A':
            // The band's top stops the cursor only if it starts at or below that row; from above
            // the band it can go on to row 0. Cursor down treats the band's bottom in the same
            // way.
            row_ = std::max(row_ - number(0, 1), row_ >= top_ ? top_ : 0);
            break;
        case 'B':
            row_ = std::min(row_ + number(0, 1), row_ <= bottom_ ? bottom_ : rows_ - 1);
            break;
        case 'C':
            column_ = std::min(column_ + number(0, 1), columns_ - 1);
            break;
        case 'D':
            column_ = std::max(column_ - number(0, 1), 0);
            break;
        case 'G':
            if (!behaviour_.columnAbsolute) {
                break;
            }
            column_ = std::clamp(number(0, 1) - 1, 0, columns_ - 1);
            break;
        case 'd':
            row_ = std::clamp(number(0, 1) - 1, 0, rows_ - 1);
            break;
        case 'b':  // REP: the last glyph written, again, wrapping as it would
            if (!behaviour_.repeat) {
                break;
            }
            if (!lastGlyph_) {
                if (!behaviour_.repeatAnyGlyph) {
                    break;  // after a glyph it does not repeat, as tmux
                }
                errors_.push_back("REP with no glyph before it");
                break;
            }
            // The count is of further copies: x followed by ESC [ 4b leaves five. Going through
            // put() gives them the current pen and the delayed wrap.
            for (int k = number(0, 1); k > 0; --k) {
                put(*lastGlyph_);
            }
            break;
        case 'X':  // ECH: the cursor stays
            if (!behaviour_.eraseCharacters) {
                break;
            }
            erase(row_, column_, std::min(column_ + number(0, 1), columns_));
            break;
        case '@': {  // ICH: the cells from the cursor on move right, those past the edge go
            if (!behaviour_.shiftCharacters) {
                break;
            }
            auto& cells = cells_[row_];
            // The limit keeps the iterators below inside the row: at column 78 of 80, a count of
            // 10 becomes 2.
            const int count = std::min(number(0, 1), columns_ - column_);
            // Copies from the right end because source and target overlap. At column 76 of 80 with
            // a count of 2, cells 76 and 77 move to 78 and 79, and 76 and 77 are then blanked.
            std::copy_backward(cells.begin() + column_, cells.end() - count, cells.end());
            erase(row_, column_, column_ + count);
            break;
        }
        case 'P': {  // DCH: the cells after the deleted ones move left, blanks come in
            if (!behaviour_.shiftCharacters) {
                break;
            }
            auto& cells = cells_[row_];
            const int count = std::min(number(0, 1), columns_ - column_);
            std::copy(cells.begin() + column_ + count, cells.end(), cells.begin() + column_);
            erase(row_, columns_ - count, columns_);
            break;
        }
        case 'J':
            if (number(0, 0) != 2) {
                errors_.push_back("ED other than 2");
            }
            // The whole screen is cleared whatever the cursor or the scroll band, and the cursor
            // does not move.
            for (int r = 0; r < rows_; ++r) {
                erase(r, 0, columns_);
            }
            break;
        case 'K':  // EL: to the row's end, from its start through the cursor, or all of it
            if (number(0, 0) == 0) {
                erase(row_, column_, columns_);
            } else if (number(0, 0) == 1) {
                erase(row_, 0, column_ + 1);
            } else if (number(0, 0) == 2) {
                erase(row_, 0, columns_);
            } else {
                errors_.push_back("EL other than 0, 1 or 2");
            }
            break;
        case 'S':  // SU: the band's rows move up, the cursor stays
            // Without support for scrolling the count is 0, so the sequence does nothing.
            for (int k = behaviour_.scrollUpDown ? number(0, 1) : 0; k > 0; --k) {
                scrollBand(-1, behaviour_.suFills);
            }
            break;
        case 'T':  // SD
            for (int k = behaviour_.scrollUpDown ? number(0, 1) : 0; k > 0; --k) {
                scrollBand(1, behaviour_.sdFills);
            }
            break;
        case 'n':  // DSR: only the cursor report
            if (number(0, 0) != 6) {
                errors_.push_back("DSR other than 6");
                break;
            }
            // The reply a real terminal would send to the program is collected here. It counts
            // from 1: row_ 0 and column_ 9 answer ESC [ 1;10R.
            answers_ +=
                "\x1B[" + std::to_string(row_ + 1) + ";" + std::to_string(column_ + 1) + "R";
            break;
        case 'm':
            // ESC [ m without numbers is a full reset, like ESC [ 0m.
            setGraphics(numbers.empty() ? std::vector<int>{0} : numbers);
            break;
        case 'r':
            // "5;20" makes rows 4 to 19 the band, counted from 0. A band needs at least two rows
            // and must end on the screen; otherwise an error is recorded and the whole screen
            // becomes the band. The cursor goes to the top left in either case.
            top_ = number(0, 1) - 1;
            bottom_ = number(1, rows_) - 1;
            if (top_ >= bottom_ || bottom_ >= rows_) {
                errors_.push_back("bad scroll band " + parameters);
                top_ = 0;
                bottom_ = rows_ - 1;
            }
            row_ = 0;
            column_ = 0;
            break;
        default:
            errors_.push_back("unknown CSI " + parameters + final);
    }
}

// Applies the numbers from left to right, so in 0;1;31 the reset comes first and bold and red
// survive it. Underline and reverse end only with a 0 here.
void TerminalModel::setGraphics(const std::vector<int>& numbers) {
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const int n = numbers[k];
        if (n == 0) {
            pen_ = {};
            intense_ = false;
        } else if (n == 1) {
            pen_.bold = true;
            // Kept apart from bold because a bright colour can also switch it on, without making
            // the cell bold.
            intense_ = true;
        } else if (n == 22) {
            pen_.bold = false;
            intense_ = false;
        } else if (n == 4) {
            pen_.underline = true;
        } else if (n == 7) {
            pen_.reverse = true;
        } else if (n == 5) {
            pen_.blink = true;
        } else if (n == 25) {
            pen_.blink = false;
        } else if (n == 39) {
            pen_.foreground = kDefaultColour;
        } else if (n == 49) {
            pen_.background = kDefaultColour;
        } else if (n >= 30 && n <= 37) {
            pen_.foreground = n - 30;
        } else if (n >= 90 && n <= 97 && behaviour_.stickyBright) {
            // On such a terminal 91 is red plus intensity. A later 32 is then bright green, until
            // 22 or 0 ends the intensity.
            pen_.foreground = n - 90;
            intense_ = true;
        } else if (n >= 90 && n <= 97) {
            pen_.foreground = n - 90 + 8;
        } else if (n >= 40 && n <= 47) {
            pen_.background = n - 40;
        } else if ((n == 38 || n == 48) && k + 4 < numbers.size() && numbers[k + 1] == 2) {
            // Packs the three parts below a marker bit pattern: 170, 85, 0 becomes AA5500 in
            // hexadecimal, joined with kRgbColour. expectedColour() builds its value in the same
            // way, so the two can be compared as plain integers.
            const int rgb =
                kRgbColour | numbers[k + 2] << 16 | numbers[k + 3] << 8 | numbers[k + 4];
            (n == 38 ? pen_.foreground : pen_.background) = rgb;
            // Passes the four numbers that belong to 38 or 48, which would otherwise be read as
            // attributes; the loop's own step passes the 38 or 48.
            k += 4;
        } else if ((n == 38 || n == 48) && k + 2 < numbers.size() && numbers[k + 1] == 5) {
            (n == 38 ? pen_.foreground : pen_.background) = kPaletteColour | numbers[k + 2];
            k += 2;
        } else {
            errors_.push_back("unknown SGR " + std::to_string(n));
        }
    }
}

namespace {

// Gives the number a cell should hold for a PC colour, in the encoding setGraphics() stores: the
// default, a marked palette entry, a marked RGB value, or a plain ANSI number for sixteen colours.
int expectedColour(int pcColour, ColourDepth depth) {
    if (depth == ColourDepth::Monochrome) {
        return kDefaultColour;
    }
    if (depth == ColourDepth::Palette256) {
        return kPaletteColour | paletteEntryOf(pcColour);
    }
    if (depth == ColourDepth::TrueColour) {
        const Rgb rgb = vgaColour(pcColour);
        return kRgbColour | rgb.red << 16 | rgb.green << 8 | rgb.blue;
    }
    return ansiColour(pcColour);
}

// The terminal's rendering of a PC attribute on a monochrome display, as a reader sees it:
// intensity is bold, a light background (green, cyan, brown, grey) reverse video, a blue
// foreground underlined unless reversed.
MonochromeLook expectedLook(std::uint8_t attribute, ColourDepth depth) {
    if (depth != ColourDepth::Monochrome) {
        return {};
    }
    // Attribute 0x71 has background 7, which is light, so it is reversed and its blue text is not
    // underlined; 0x09 has a black background and is both bold and underlined.
    const int background = backgroundOf(attribute);
    const bool light = background == 2 || background == 3 || background == 6 || background == 7;
    return {(attribute & 0x08) != 0, (attribute & 0x07) == 1 && !light, light};
}

// Gives the glyph the terminal should show for a PC character. Characters 0x00 and 0xFF both count
// as blanks in the Unicode case.
char32_t expectedGlyph(std::uint8_t character, GlyphSet glyphs) {
    if (glyphs == GlyphSet::DecGraphics) {
        const LookAlike glyph = lookAlike(character);
        return glyph.lineDrawing ? decGraphicsGlyph(glyph.character)
                                 : static_cast<char32_t>(glyph.character);
    }
    return character == 0x00 || character == 0xFF ? U' ' : cp437::codePoint(character);
}

}  // namespace

// Serves both sides of the comparison: feed() uses it to decode what arrived and expectedGlyph()
// to work out what was wanted.
char32_t decGraphicsGlyph(char character) {
    // 0x5F-0x7E as the VT100 draws them; the scan lines and control pictures as look-alikes.
    static constexpr char32_t kGlyphs[] = {
        U' ',      U'\u25C6', U'\u2592', U'\u2409', U'\u240C', U'\u240D', U'\u240A', U'\u00B0',
        U'\u00B1', U'\u2424', U'\u240B', U'\u2518', U'\u2510', U'\u250C', U'\u2514', U'\u253C',
        U'\u23BA', U'\u23BB', U'\u2500', U'\u23BC', U'\u23BD', U'\u251C', U'\u2524', U'\u2534',
        U'\u252C', U'\u2502', U'\u2264', U'\u2265', U'\u03C0', U'\u2260', U'\u00A3', U'\u00B7'};
    if (character < 0x5F || character > 0x7E) {
        return static_cast<char32_t>(character);
    }
    // For 'q' the index is 0x71 - 0x5F = 18, the horizontal line U+2500.
    return kGlyphs[character - 0x5F];
}

// Compares the visible rows cell by cell and describes the first five differences; an empty string
// means that all matched. The cells come through `cellAt`, so the grid need not belong to a
// TerminalModel. With hiddenRows 1, screen row 1 is compared with terminal row 0, and the report
// gives the screen's row number.
std::string cellDifferences(const std::function<const ModelCell&(int, int)>& cellAt,
                            const TextScreen& screen, int hiddenRows, ColourDepth depth,
                            GlyphSet glyphs, ShownBy shownBy, int* differing) {
    // Wine's console sends light grey text and a black background as either the terminal's
    // default colours or as themselves, depending on the colours it sent before.
    const bool wine = shownBy == ShownBy::WineConsole;
    // Light grey foreground and black background may also arrive from Wine as the default colour;
    // any other colour must match exactly.
    auto sameColour = [&](int got, int pcColour, int defaultsTo) {
        return got == expectedColour(pcColour, depth) ||
               (wine && pcColour == defaultsTo && got == kDefaultColour);
    };
    std::string report;
    int count = 0;
    for (int row = hiddenRows; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell& want = screen.cell(row, column);
            const ModelCell& got = cellAt(row - hiddenRows, column);
            const char32_t glyph = expectedGlyph(want.character, glyphs);
            const MonochromeLook look = expectedLook(want.attribute, depth);
            // A cell whose colours are not known is excused from the reverse and background
            // checks. For Wine the top four attribute bits are all background: 0x9F wants
            // background 9, and no blinking is expected below.
            bool same =
                got.glyph == glyph && (!got.coloursKnown || got.reverse == look.reverse) &&
                (!got.coloursKnown ||
                 sameColour(got.background,
                            wine ? want.attribute >> 4 : backgroundOf(want.attribute), 0x0));
            // On a blank the foreground, blink, bold and underline are not compared, so a program
            // may leave them as they were.
            if (glyph != U' ') {
                same = same && sameColour(got.foreground, foregroundOf(want.attribute), 0x7) &&
                       got.blink == (!wine && blinks(want.attribute)) && got.bold == look.bold &&
                       got.underline == look.underline;
            }
            // The count rises only for a cell that differs, and goes on rising after the fifth,
            // when no more lines are written.
            if (!same && ++count <= 5) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "row %d column %d: want %02X in %02X, terminal has U+%04X fg %X bg "
                              "%X%s%s%s%s\n",
                              row, column, want.character, want.attribute,
                              static_cast<unsigned>(got.glyph), got.foreground, got.background,
                              got.blink ? " blinking" : "", got.bold ? " bold" : "",
                              got.underline ? " underlined" : "", got.reverse ? " reversed" : "");
                report += line;
            }
        }
    }
    // With 12 differences, five are described and this line says 7 more.
    if (count > 5) {
        report += std::to_string(count - 5) + " more cells differ\n";
    }
    // The count covers every differing cell, including those without a line; a null pointer means
    // the caller does not want it.
    if (differing != nullptr) {
        *differing = count;
    }
    return report;
}

// Puts the model's recorded errors before the differing cells, so an empty result means that the
// output was understood as well as correct. `differing` counts cells only, and can be 0 while the
// report holds errors.
std::string differences(const TerminalModel& model, const TextScreen& screen, int hiddenRows,
                        ColourDepth depth, GlyphSet glyphs, int* differing) {
    std::string report;
    for (const std::string& e : model.errors()) {
        report += "terminal: " + e + "\n";
    }
    return report +
           cellDifferences(
               [&](int row, int column) -> const ModelCell& { return model.cell(row, column); },
               screen, hiddenRows, depth, glyphs, ShownBy::Presenter, differing);
}

}  // namespace selfdoc::testing
