// Shows a TextScreen on a terminal: works out the bytes that turn what the terminal shows
// into what the screen holds, from a copy of what was sent before. Pure: it writes nothing
// itself, and what it returns is meant to go out in one write.
//
// Placement: on a terminal of 80 x 25 or more the screen stands at the top left; on one of
// exactly 24 rows (and 80 or more columns) row 0 is hidden and rows 1-24 fill the terminal;
// on anything smaller a one-line notice says the size needed and the size there is.
//
// Sequences it emits (ECMA-48 / xterm; the terminal must be in raw mode, output not
// post-processed, so LF only moves down):
//   CUP  CSI r ; c H      CUU/CUD/CUF/CUB  CSI n A/B/C/D     VPA CSI r d
//   CR, LF, BS           short cursor moves
//   SGR  CSI ... m        0 reset; 30-37/90-97, 40-47, or 38;5;n, 48;5;n, or 38;2;r;g;b,
//                         48;2;r;g;b; 5/25 blink; monochrome: 1 bold, 4 underline, 7 reverse
//   SCS  ESC ( 0, ESC ( B  the DEC special graphics set and back to ASCII, when not in UTF-8
//   ED   CSI 2 J          clear all, in the background colour set (background colour erase)
//   EL   CSI K            clear to the end of the row
//   DECSTBM CSI t ; b r, CSI r    set the scroll band (homes the cursor), reset it
//   SU/SD CSI n S/T       scroll the band
// and, only where the terminal is known to have them (TerminalSequences):
//   REP  CSI n b          the glyph just written, n times more
//   ECH  CSI n X          n blanks from the cursor on, in the background set; the cursor stays
//   ICH/DCH CSI n @ / P   insert or delete n cells at the cursor, the rest of the row moving
//   CHA  CSI n G          to column n of the cursor's row
//   and a row's glyphs written on from the last column of the row above, the terminal
//   wrapping to it, instead of moving there
//   DECSC/DECRC ESC 7 / ESC 8   save the cursor where it rests, and go back there
//   BEL                   once for each time the screen's bell rang
// The first frame and every frame after invalidate() or a size change reset the scroll band
// and clear the terminal, then write only the cells that are not blank in the clear's
// colour. Later frames replay the screen's journal of whole-width scrolls as terminal
// scrolls, and the moves the screen's journal was told of (a page moved up or down, the view
// moved sideways) as scrolls or as cells shifted along their rows wherever the rows they keep
// save more than the shift costs; then they write the cells that still differ in the rows
// that changed, as runs of one glyph (REP) or of blanks (ECH) where that is shorter, ending
// rows of blanks with EL. The terminal cursor ends at the screen's cursor; where the terminal
// saves the cursor (ESC 7), the place it first rests at is saved, and ESC 8 goes back there
// when that is shorter than a move.
//
// The scroll band stays set between frames, so that scrolling the same rows again needs no
// DECSTBM. While it is set, LF, CUD and CUU stop at or scroll at its margins, so cursor moves
// use them only where they cannot reach a margin, and VPA or CUP otherwise; the presenter
// never leaves the cursor to wrap. Whoever leaves the terminal resets the band (CSI r).
//
// Its parts, one file each: placement (presenter.cpp), the journal and the scroll band
// (presenter_journal.cpp), rows and their runs (presenter_rows.cpp), cursor motion
// (presenter_cursor.cpp), colours and glyphs (presenter_sgr.cpp).
#pragma once

#include <array>
#include <string>

#include "pc/screen_placement.h"
#include "pc/text_screen.h"
#include "terminal/look_alike_glyphs.h"
#include "terminal/terminal_types.h"

namespace selfdoc {

// The monochrome display's rendering of a PC attribute.
struct MonochromeLook {
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    friend bool operator==(const MonochromeLook&, const MonochromeLook&) = default;
};
MonochromeLook monochromeLook(std::uint8_t attribute);

class Presenter {
  public:
    explicit Presenter(ColourDepth depth, GlyphSet glyphs = GlyphSet::Utf8,
                       TerminalSequences sequences = {})
        : depth_(depth), glyphs_(glyphs), sequences_(sequences) {}

    // The bytes that make the terminal of `size` show `screen`; empty when it already does.
    // Uses up the screen's scroll journal.
    // The bytes stay valid until the next call.
    const std::string& present(TextScreen& screen, TerminalSize size);

    // From the next present on, `sequences` are what the terminal handles.
    void useSequences(TerminalSequences sequences) { sequences_ = sequences; }
    // The terminal shows glyphs as `glyphs` says, not as told before: the next present
    // repaints every cell.
    void useGlyphs(GlyphSet glyphs) {
        if (glyphs != glyphs_) {
            glyphs_ = glyphs;
            invalidate();
        }
    }

    // The terminal shows something unknown: the next present starts afresh.
    void invalidate() {
        valid_ = false;
        bandTop_ = kUnknown;
        lineDrawing_ = kUnknown;
        savedRow_ = kUnknown;
    }

  private:
    static constexpr int kUnknown = -1;

    void repaintAll(const TextScreen& screen);
    void showNotice();
    void ringBells(const TextScreen& screen);
    void replayJournal(const TextScreen& screen);
    void replayScroll(const TextScreen& screen, const ScrollRecord& scroll);
    // Whether moving terminal rows [top, bottom) by `rows` keeps enough cells as the screen
    // wants them to pay for the band and the scroll.
    bool scrollPays(const TextScreen& screen, int top, int bottom, int rows) const;
    void followMove(const TextScreen& screen, const ScrollRecord& move);
    void shiftRows(const TextScreen& screen, int top, int bottom, int left, int columns);
    // Cells of terminal row `row` from column `left` on that would look as the screen wants
    // with what the terminal shows in `shownRow` moved `columns` to the right.
    int cellsKept(const TextScreen& screen, int row, int shownRow, int columns, int left = 0) const;
    void compareRows(int top, int bottom);  // terminal rows
    // After rows [top, bottom) moved by `rows`: which of them are unfilled, the ones that
    // came in among them when the scroll does not fill.
    void moveUnfilled(int top, int bottom, int rows);
    void scrollBand(int top, int bottom, int rows, std::uint8_t fill);
    void setBand(int top, int bottom);
    void resetBand();
    bool bandIsFull() const { return bandTop_ == 0 && bandBottom_ == size_.rows; }
    bool relativeMoveReaches(int from, int to) const;
    int firstRowToUpdate(const TextScreen& screen) const;
    void updateRow(const TextScreen& screen, int row);
    // Writes the run of `length` cells like `cell` from `column` on, or only its first cell
    // when no run sequence is shorter; returns the cells written. `next` is the next column of
    // the row to be written after the run, or -1.
    int writeRun(int row, int column, int length, const Cell& cell, int next);
    void writeCell(int row, int column, const Cell& cell);
    // The cursor after writing up to column `end`.
    void afterWriting(int end);
    bool needsNoCharacterSet(std::uint8_t character) const;
    // Whether the look-alike `character` shows the same whichever character set is chosen.
    bool inEitherSet(char character) const {
        return sequences_.narrowLineDrawing && sameInBothSets(character);
    }
    void moveTo(int row, int column);
    // The cursor's last move of a frame: to where the terminal saved it, restored, when that
    // is shorter; the first place it rests at is saved, in `colours`, those of the cell there
    // (the cells next to it are the likeliest to change next).
    void placeCursor(int row, int column, std::uint8_t colours);
    // The shortest bytes that take the cursor from (fromRow, fromColumn) to (row, column);
    // either "from" may be kUnknown.
    std::string movement(int fromRow, int fromColumn, int row, int column) const;
    void setAttribute(std::uint8_t attribute);
    void setBackground(std::uint8_t attribute);  // for erasing: only the background counts
    void appendColour(std::string& sgr, int pcColour, bool background) const;
    void appendMonochrome(std::string& sgr, std::uint8_t attribute) const;
    // What a blank erased in `fill` really shows: on a monochrome display reverse video does
    // not erase, so such a blank is erased plain and written later.
    std::uint8_t erasedAs(std::uint8_t fill) const;
    void appendGlyph(std::uint8_t character);
    // Whether the glyph of `character` goes out as one byte with nothing else to set first.
    bool isPlainByte(std::uint8_t character) const;

    ColourDepth depth_;
    GlyphSet glyphs_;
    TerminalSequences sequences_;
    RowSet rowsToCompare_ = kAllRows;  // terminal rows that may differ from the screen
    // Terminal rows whose blanks may show the terminal's default colours (erased or scrolled
    // in where that does not fill): every cell of them is written.
    RowSet unfilled_ = 0;
    int lineDrawing_ = kUnknown;   // 1 when the DEC set is chosen, 0 for ASCII
    std::uint32_t bellsRung_ = 0;  // the screen's bells already sent as BEL
    std::string out_;
    TerminalSize size_{};
    int hiddenRows_ = 0;   // screen rows above the terminal's row 0: 0, or 1 on 24 rows
    int visibleRows_ = 0;  // screen rows shown
    bool valid_ = false;   // shown_, and the terminal, hold the screen's layout
    bool notice_ = false;  // the terminal shows the too-small notice
    // What the terminal shows, by terminal row.
    std::array<std::array<Cell, kScreenColumns>, kScreenRows> shown_{};
    int cursorRow_ = kUnknown;
    int cursorColumn_ = kUnknown;
    bool wrapPending_ = false;  // a glyph was just written in the last column, and waits
    int attribute_ = kUnknown;  // the PC attribute the terminal's colours are set to
    // What ESC 7 saved: the terminal row and column (savedRow_ kUnknown when nothing is), and
    // the colours and character set it restores with them.
    int savedRow_ = kUnknown;
    int savedColumn_ = kUnknown;
    int savedAttribute_ = kUnknown;
    int savedLineDrawing_ = kUnknown;
    // The terminal's scroll band, terminal rows [bandTop_, bandBottom_); bandTop_ is
    // kUnknown when the band is not known.
    int bandTop_ = kUnknown;
    int bandBottom_ = kUnknown;
};

}  // namespace selfdoc
