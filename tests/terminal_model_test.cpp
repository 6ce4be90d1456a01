/*
 * Feeds escape sequences to small terminal models and checks the cells, cursor and errors they end
 * with. Two tables drive most of it: one for cursor movement and scrolling around a scroll band,
 * on a screen of five lettered rows, and one for edits within a single row. Each case starts from
 * a fresh model in a known state, so cases can be added or reordered freely. A separate test
 * checks how the band's margins are reported.
 */
#include "support/terminal_model.h"

#include <gtest/gtest.h>

#include <string>

namespace selfdoc::testing {
namespace {

// Five rows of four columns, row r holding four of the letter 'a' + r.
TerminalModel letteredModel() {
    // Four letters fill a row exactly and leave a wrap waiting, which the next cursor address
    // cancels. After the last row it still waits, so a case should begin with a sequence that
    // moves the cursor.
    TerminalModel model(5, 4);
    for (int row = 0; row < 5; ++row) {
        model.feed("\x1B[" + std::to_string(row + 1) + "H" +
                   std::string(4, static_cast<char>('a' + row)));
    }
    return model;
}

// The glyph in each row's first column, and in its last.
std::string firstColumn(const TerminalModel& model) {
    std::string s;
    for (int row = 0; row < 5; ++row) {
        // One character per row, so a string's index is the row: "acd e" means row 3 is blank
        // there.
        s += static_cast<char>(model.cell(row, 0).glyph);
    }
    return s;
}

std::string lastColumn(const TerminalModel& model) {
    std::string s;
    for (int row = 0; row < 5; ++row) {
        s += static_cast<char>(model.cell(row, 3).glyph);
    }
    return s;
}

// The bytes use the terminal's one-based rows and columns, while row and column here are the
// zero-based cursor expected afterwards.
struct MarginCase {
    const char* what;
    const char* bytes;
    const char* firstColumn;
    const char* lastColumn;
    int row;
    int column;
};

// Band "2;4" covers rows b, c and d. In the wrap case at its bottom margin, x replaces the last d,
// then y wraps: b is scrolled out, c and dddx move up, and y starts row 3, giving "acdye" and "acx
// e". The literal before "D" is split because D would otherwise be read as another hex digit of
// \x1B.
const MarginCase kMarginCases[] = {
    {"LF at the bottom margin scrolls the band", "\x1B[2;4r\x1B[4H\n", "acd e", "acd e", 3, 0},
    {"IND at the bottom margin scrolls the band",
     "\x1B[2;4r\x1B[4H\x1B"
     "D",
     "acd e", "acd e", 3, 0},
    {"LF inside the band moves down", "\x1B[2;4r\x1B[3H\n", "abcde", "abcde", 3, 0},
    {"LF below the band on the last row stays", "\x1B[2;4r\x1B[5H\n", "abcde", "abcde", 4, 0},
    {"LF above the band moves into it", "\x1B[2;4r\x1B[1H\n", "abcde", "abcde", 1, 0},
    {"CUD inside the band stops at the bottom margin", "\x1B[2;4r\x1B[2H\x1B[9B", "abcde", "abcde",
     3, 0},
    {"CUD above the band stops at the bottom margin", "\x1B[2;4r\x1B[1H\x1B[9B", "abcde", "abcde",
     3, 0},
    {"CUD below the band goes to the last row", "\x1B[2;3r\x1B[4H\x1B[9B", "abcde", "abcde", 4, 0},
    {"CUU inside the band stops at the top margin", "\x1B[2;4r\x1B[4H\x1B[9A", "abcde", "abcde", 1,
     0},
    {"CUU below the band stops at the top margin", "\x1B[2;4r\x1B[5H\x1B[9A", "abcde", "abcde", 1,
     0},
    {"CUU above the band goes to the first row", "\x1B[3;4r\x1B[2H\x1B[9A", "abcde", "abcde", 0, 0},
    {"a wrap at the bottom margin scrolls the band", "\x1B[2;4r\x1B[4;4Hxy", "acdye", "acx e", 3,
     1},
    {"a wrap below the band on the last row stays on it", "\x1B[2;3r\x1B[5;4Hxy", "abcdy", "abcdx",
     4, 1},
    {"a wrap waits across SGR", "\x1B[1;4Hx\x1B[0my", "aycde", "xbcde", 1, 1},
    {"CUP ends a pending wrap", "\x1B[1;4Hx\x1B[1;4Hy", "abcde", "ybcde", 0, 3},
    {"DECSTBM homes the cursor", "\x1B[3;4H\x1B[2;4r", "abcde", "abcde", 0, 0},
    {"CSI r makes the band the whole screen", "\x1B[2;4r\x1B[r\x1B[5H\n", "bcde ", "bcde ", 4, 0},
    {"SU scrolls the band and leaves the cursor", "\x1B[2;4r\x1B[5;2H\x1B[S", "acd e", "acd e", 4,
     1},
    {"SD scrolls the band down", "\x1B[2;4r\x1B[2T", "a  be", "a  be", 0, 0},
    {"RI at the top margin scrolls the band down", "\x1B[2;4r\x1B[2H\x1BM", "a bce", "a bce", 1, 0},
    {"VPA ignores the band", "\x1B[2;4r\x1B[5d", "abcde", "abcde", 4, 0},
    {"ED clears outside the band too", "\x1B[2;4r\x1B[2J", "     ", "     ", 0, 0},
    {"EL clears below the band", "\x1B[2;4r\x1B[5;2H\x1B[K", "abcde", "abcd ", 4, 1},
};

TEST(TerminalModel, KeepsToTheScrollBandsMargins) {
    for (const MarginCase& c : kMarginCases) {
        TerminalModel model = letteredModel();
        model.feed(c.bytes);
        EXPECT_EQ(model.errors().size(), 0u) << c.what;
        EXPECT_EQ(firstColumn(model), c.firstColumn) << c.what;
        EXPECT_EQ(lastColumn(model), c.lastColumn) << c.what;
        EXPECT_EQ(model.cursorRow(), c.row) << c.what;
        EXPECT_EQ(model.cursorColumn(), c.column) << c.what;
    }
}

TEST(TerminalModel, ReportsTheBandSet) {
    TerminalModel model(25, 80);
    EXPECT_EQ(model.bandTop(), 0);
    EXPECT_EQ(model.bandBottom(), 24);
    // The margins sent are one-based and inclusive, so 2;24 is reported as 1 and 23.
    model.feed("\x1B[2;24r");
    EXPECT_EQ(model.bandTop(), 1);
    EXPECT_EQ(model.bandBottom(), 23);
    model.feed("\x1B[r");
    EXPECT_EQ(model.bandTop(), 0);
    EXPECT_EQ(model.bandBottom(), 24);
}

// The glyphs of row 0 of a model of one row of six columns, and which cells have the blue
// background set by "CSI 44m".
struct RowEditCase {
    const char* what;
    const char* bytes;  // after "abcdef" was written and the cursor sent to column 2
    const char* glyphs;
    const char* blue;
    int column;
    // Set only where the model must record an error; the row and cursor are still checked then.
    bool error = false;
};

// In "x\x1B[9b" ten x are written in all: four fill columns 2 to 5, the wrap scrolls the only row
// away, and the other six fill the new one, leaving the cursor at column 5.
const RowEditCase kRowEditCases[] = {
    {"REP repeats the glyph before it", "x\x1B[2b", "abxxxf", "......", 5},
    {"REP wraps as writing would, not past the last row", "x\x1B[9b", "xxxxxx", "......", 5},
    {"REP after another sequence is an error", "x\x1B[0m\x1B[b", "abxdef", "......", 3, true},
    {"ECH blanks in the background and leaves the cursor", "\x1B[44m\x1B[3X", "ab   f", "..###.",
     2},
    {"ECH stops at the edge", "\x1B[44m\x1B[9X", "ab    ", "..####", 2},
    {"ICH pushes the rest of the row right", "\x1B[44m\x1B[2@", "ab  cd", "..##..", 2},
    {"DCH pulls the rest of the row left", "\x1B[44m\x1B[P", "abdef ", ".....#", 2},
    {"DCH of more than the rest blanks the rest", "\x1B[44m\x1B[9P", "ab    ", "..####", 2},
};

TEST(TerminalModel, EditsARowAsXtermDoes) {
    for (const RowEditCase& c : kRowEditCases) {
        TerminalModel model(1, 6);
        // Addressing column 3, zero-based 2, also cancels the wrap left by the sixth letter;
        // without that, the next glyph would scroll the row away.
        model.feed("abcdef\x1B[3G");
        model.feed(c.bytes);
        std::string glyphs;
        std::string blue;
        for (int column = 0; column < 6; ++column) {
            glyphs += static_cast<char>(model.cell(0, column).glyph);
            // The letters were written before the background was set, so only cells blanked by the
            // edit can be blue.
            blue += model.cell(0, column).background == 4 ? '#' : '.';
        }
        EXPECT_EQ(glyphs, c.glyphs) << c.what;
        EXPECT_EQ(blue, c.blue) << c.what;
        EXPECT_EQ(model.cursorColumn(), c.column) << c.what;
        EXPECT_EQ(!model.errors().empty(), c.error) << c.what;
    }
}

}  // namespace
}  // namespace selfdoc::testing
