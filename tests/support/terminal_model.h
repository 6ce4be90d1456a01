// A small terminal for tests: it takes the ECMA-48 / xterm output a presenter writes and
// keeps the cells, cursor and colours a real terminal would show, so that a test can compare
// them with a TextScreen. It knows only what such output needs and notes everything else as
// an error. Like xterm it wraps when a character is written after the last column (an SGR
// in between does not stop that), erases in the background colour set, and keeps to the
// margins of the band DECSTBM sets (erased cells take the background colour only, not bold,
// underline or reverse video): LF and a wrap at the bottom margin scroll the band, RI
// at the top margin scrolls it the other way, CUD stops at the bottom margin unless it
// starts below the band and CUU at the top margin unless it starts above it, DECSTBM homes
// the cursor; CUP, VPA, ED and EL ignore the band. REP repeats the glyph written just before
// it (any other sequence in between is an error here, as some terminals forget the glyph);
// ECH, ICH and DCH blank in the background set, ICH and DCH move the row's cells from the
// cursor to the right edge, and none of them move the cursor. ESC 7 saves the cursor with the
// pen (intensity included) and the character set, ESC 8 restores them (an error before any ESC 7).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/text_screen.h"
#include "terminal/presenter.h"
#include "terminal/terminal_profile.h"

namespace selfdoc::testing {

// A colour as set: an ANSI number 0-15, kPaletteColour | n for 256-colour entry n,
// kRgbColour | 0xRRGGBB, or kDefaultColour.
inline constexpr int kDefaultColour = -1;
inline constexpr int kRgbColour = 0x1000000;
inline constexpr int kPaletteColour = 0x2000000;

struct ModelCell {
    char32_t glyph = U' ';
    int foreground = kDefaultColour;
    int background = kDefaultColour;
    bool blink = false;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    // False for a cell whose colours the terminal did not tell: tmux's capture leaves out
    // the erased cells after the last one written in a row, so only their glyph is known
    // (blank).
    bool coloursKnown = true;
};

// How a presenter was told to show colours and glyphs; a ColourDepth alone means UTF-8.
// Who turned the screen into terminal output: a presenter, or Wine's console, which shows
// blink as a bright background (the console cannot blink) and light grey text and a black
// background in the terminal's default colours.
enum class ShownBy { Presenter, WineConsole };
struct Rendering {
    Rendering(ColourDepth d, GlyphSet g = GlyphSet::Utf8,  // NOLINT(google-explicit-constructor)
              ShownBy by = ShownBy::Presenter)
        : depth(d), glyphs(g), shownBy(by) {}
    ColourDepth depth;
    GlyphSet glyphs;
    ShownBy shownBy;
};

// How a real terminal behaves where terminals differ, as the families of terminal_profile.h
// were seen to in the real programs; by default as xterm. What a terminal lacks it ignores,
// as real terminals do, so that the cells show the damage.
struct TerminalBehaviour {
    bool scrollUpDown = true;     // SU and SD (the Linux console ignores them)
    bool suFills = true;          // the rows SU brings in take the background set
    bool sdFills = true;          // so do SD's (not in kitty, nor in xterm.js)
    bool lineScrollFills = true;  // and those of LF at the bottom margin and RI at the top
    bool erasesFill = true;       // ED, EL, ECH, ICH, DCH (not in GNU screen without bce)
    bool eraseCharacters = true;  // ECH
    bool shiftCharacters = true;  // ICH, DCH
    bool columnAbsolute = true;   // CHA
    bool repeat = true;           // REP
    bool repeatAnyGlyph = true;   // REP after a glyph of more than one UTF-8 byte (not tmux)
    bool stickyBright = false;    // SGR 90-97 also set intensity, which 30-37 keep (Linux)
    bool wideDecSet = false;      // the DEC set changes characters below 0x5F too
    // False: each byte is a character of its own, the Latin-1 one (the Linux console's 8-bit
    // mode after unicode_stop or with vt.default_utf8=0).
    bool decodesUtf8 = true;
};

// The behaviour of `family`'s real terminals; for a family that is only a claim (TERM=xterm,
// or nothing known) the worst of the terminals that make it.
TerminalBehaviour behaviourOf(TerminalFamily family);

class TerminalModel {
  public:
    TerminalModel(int rows, int columns, TerminalBehaviour behaviour = {});

    void feed(std::string_view bytes);

    const ModelCell& cell(int row, int column) const { return cells_[row][column]; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    // The scroll band's first and last rows.
    int bandTop() const { return top_; }
    int bandBottom() const { return bottom_; }
    const std::vector<std::string>& errors() const { return errors_; }
    int bells() const { return bells_; }
    // What the terminal answered since the last call: its cursor reports (CSI 6 n).
    std::string takeAnswers() { return std::exchange(answers_, {}); }

    // Every cell differently coloured and not blank, to see what a repaint leaves.
    void scribble();

  private:
    void put(char32_t glyph);
    void lineFeed();
    void reverseLineFeed();
    void scrollBand(int rows, bool fills = true);  // negative is up
    void control(char final, const std::string& parameters);
    void setGraphics(const std::vector<int>& numbers);
    void erase(int row, int from, int to);
    bool intense_ = false;  // where bright colours are sticky: intensity set

    TerminalBehaviour behaviour_;
    int rows_;
    int columns_;
    std::vector<std::vector<ModelCell>> cells_;
    int row_ = 0;
    int column_ = 0;
    bool wrapPending_ = false;
    int top_ = 0;
    int bottom_;  // last row of the scroll band
    ModelCell pen_;
    bool lineDrawing_ = false;
    std::optional<char32_t> lastGlyph_;  // what REP repeats
    struct SavedCursor {
        int row;
        int column;
        ModelCell pen;
        bool lineDrawing;
        bool intense;
    };
    std::optional<SavedCursor> saved_;  // by ESC 7, for ESC 8
    int bells_ = 0;
    std::string answers_;
    std::vector<std::string> errors_;
};

// The cells in which a terminal, whose cell at (row, column) `cellAt` answers, does not show
// what `screen` holds when placed with `hiddenRows` rows above the terminal: up to five
// described, then a count; empty when it shows the screen. Blank cells are compared by
// glyph and background only, as a reader sees them; cells whose colours are not known by
// glyph only.
// With GlyphSet::DecGraphics each glyph is expected as its look-alike.
// `differing`, when given, is set to the number of cells that differ.
std::string cellDifferences(const std::function<const ModelCell&(int, int)>& cellAt,
                            const TextScreen& screen, int hiddenRows, ColourDepth depth,
                            GlyphSet glyphs = GlyphSet::Utf8, ShownBy shownBy = ShownBy::Presenter,
                            int* differing = nullptr);

// The differences between what `model` shows and what `screen` holds when the presenter
// places it with `hiddenRows` rows above the terminal; empty when it shows the screen.
// Blank cells are compared by glyph and background only, as a reader sees them.
std::string differences(const TerminalModel& model, const TextScreen& screen, int hiddenRows,
                        ColourDepth depth, GlyphSet glyphs = GlyphSet::Utf8,
                        int* differing = nullptr);

// The glyph a terminal draws for `character` in the DEC special graphics set.
char32_t decGraphicsGlyph(char character);

}  // namespace selfdoc::testing
