// The frame: title row, window rows from topLine and columnOffset, status row counters.
#include "viewer/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/viewer_fixture.h"
#include "viewer/status_row.h"

namespace selfdoc::testing {
namespace {

std::vector<std::uint8_t> repeated(std::uint8_t attribute, int count) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(count), attribute);
}

const std::string kBlankRow(kScreenColumns, ' ');

// Title byte 0 is not shown: bytes 1 to 79 fill columns 0 to 78.
TEST(DrawFrame, TitleByteKLandsInColumnKMinusOneAndColumn79IsKept) {
    ViewerRun run(storedText({"a"}), {});
    std::vector<std::uint8_t>& title = run.titleBytes();
    for (std::size_t k = 0; k < kTitleLength; ++k) {
        // The values run from 0x30 to 0x6F and then start over, so neighbours differ and a title
        // drawn one column off cannot pass.
        title[k] = static_cast<std::uint8_t>('0' + k % 64);
    }
    run.screen().setCursor(0, 79);
    // Marks the last column before the run; a title row drawn 80 columns wide would wipe the mark
    // out.
    run.screen().writeCharAttr('*', 0x4E, 1);
    run.run();
    const TextScreen& first = run.screenBefore(0);
    for (int column = 0; column < 79; ++column) {
        EXPECT_EQ(first.cell(0, column), (Cell{title[column + 1], 0x0F})) << column;
    }
    EXPECT_EQ(first.cell(0, 79), (Cell{'*', 0x4E}));
}

TEST(DrawFrame, StoredTitleShowsItsZeroEndByteInColumn78) {
    ViewerRun run(storedText({"a"}), {}, "Guide");
    run.run();
    EXPECT_EQ(rowText(run.screenBefore(0), 0, 0, 6), "Guide ");
    // Column 78 takes title byte 79, here the end byte of the stored title, which is drawn as 0x00
    // and not turned into a blank.
    EXPECT_EQ(run.screenBefore(0).cell(0, 78), (Cell{0x00, 0x0F}));
}

struct StatusCase {
    std::int16_t topLine;
    std::int16_t columnOffset;
    const char* row;
    const char* col;
};

// Each counter is the value plus one, cut to its last four digits for the row and three for the
// column: topLine 12344 gives 12345 and shows 2345, columnOffset 999 gives 1000 and shows 000.
// 32766 is the largest value whose successor still fits in a signed 16-bit integer.
TEST(DrawStatusRow, CountersKeepTheirLastDigits) {
    const std::vector<StatusCase> cases = {
        {0, 0, "0001", "001"},     {0, 980, "0001", "981"},   {0, 998, "0001", "999"},
        {0, 999, "0001", "000"},   {0, 1000, "0001", "001"},  {0, 1020, "0001", "021"},
        {41, 19, "0042", "020"},   {9998, 0, "9999", "001"},  {9999, 0, "0000", "001"},
        {12344, 0, "2345", "001"}, {32766, 0, "2767", "001"}, {0, 32766, "0001", "767"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.topLine) + "/" + std::to_string(c.columnOffset));
        ViewerRun run(storedText({"a"}), {});
        run.viewer().view.topLine = c.topLine;
        run.viewer().view.columnOffset = c.columnOffset;
        // Draws the row directly, without running the loop, so the view may lie far beyond the
        // one-line document.
        drawStatusRow(run.viewer());
        const std::string expected = std::string("Esc=Quit,T=Print,F=Find,C=Cont,Keys=") +
                                     "\x18,\x19,\x1A,\x1B," + "PgUp,PgDn,Home,End,Row=" + c.row +
                                     ",Col=" + c.col + " ";
        // Checks the expected text itself first: the fixed labels, both counters and the last
        // blank must fill the row exactly.
        ASSERT_EQ(expected.size(), 80u);
        EXPECT_EQ(rowText(run.screen(), kStatusRow), expected);
        EXPECT_EQ(rowAttributes(run.screen(), kStatusRow), repeated(0x0F, kScreenColumns));
        EXPECT_EQ(run.screen().cursor().row, kStatusRow);
        EXPECT_EQ(run.screen().cursor().column, 79);
    }
}

// The window as the first frame of a loop entered at the full redraw with `view` shows it.
struct WindowCase {
    const char* name;
    std::vector<std::string> lines;
    ViewState view;
    std::vector<std::string> rows;  // rows 1, 2, ... (trailing blanks left out); rows after
                                    // the last listed are blank
    const char* rowCounter;
};

// The text may have at most kScreenColumns bytes, since the unsigned subtraction would wrap for a
// longer one.
std::string padded(const std::string& text) {
    return text + std::string(kScreenColumns - text.size(), ' ');
}

TEST(DrawWindow, RowsFromTopLineAndColumnOffset) {
    // The z falls one column past the right edge, so the row must end without it.
    const std::string eightyOne = std::string(80, 'w') + "z";
    // An offset of 4 into "~1Fxyzw" skips the tilde, 1, F and x and leaves yzw. An offset of 2
    // into "a~1Fb" skips the a and the tilde, so 1Fb is left as plain text. With three lines,
    // topLine 3 is the entry after the last line: the window is blank, yet the counter shows 0004.
    const std::vector<WindowCase> cases = {
        {"fewer lines than rows", {"a", "b", "c"}, {}, {"a", "b", "c"}, "0001"},
        {"no lines", {}, {}, {}, "0001"},
        {"top line is the end entry", {"a", "b", "c"}, {.topLine = 3}, {}, "0004"},
        {"top line is the last line", {"a", "b", "c"}, {.topLine = 2}, {"c"}, "0003"},
        {"line longer than the row", {eightyOne}, {}, {std::string(80, 'w')}, "0001"},
        {"offset at or beyond a line's length",
         {"abc", "abcd", "abcde", ""},
         {.columnOffset = 4},
         {"", "", "e", ""},
         "0001"},
        {"skip is raw: escapes count as bytes and are not applied",
         {"~1Fxyzw", "~~~~ab", "~#1abc"},
         {.columnOffset = 4},
         {"yzw", "ab", "bc"},
         "0001"},
        {"skip ending after an escape's tilde shows its digits",
         {"a~1Fb"},
         {.columnOffset = 2},
         {"1Fb"},
         "0001"},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerRun run(storedText(c.lines), {});
        run.runFrom(c.view);
        const TextScreen& first = run.screenBefore(0);
        for (int row = 1; row <= 23; ++row) {
            const std::size_t listed = static_cast<std::size_t>(row - 1);
            EXPECT_EQ(rowText(first, row),
                      listed < c.rows.size() ? padded(c.rows[listed]) : kBlankRow)
                << row;
            // Holds for the skipped colour escapes too: ~1F leaves no trace in the attributes once
            // the offset has passed over it.
            EXPECT_EQ(rowAttributes(first, row), repeated(0x07, kScreenColumns)) << row;
        }
        // The four row digits stand in columns 67 to 70; the end column 71 is not included.
        EXPECT_EQ(rowText(first, kStatusRow, 67, 71), c.rowCounter);
    }
}

// The attribute the last escape left is the fill of the next window clear, and the start
// attribute of the next drawing of line 0.
TEST(DrawWindow, AttributeLeftByTheWindowIsCarriedIntoTheNextClear) {
    ViewerRun run(storedText({"a~1Eb", "c"}), {kPgDn, kPgDn});
    run.run();
    const TextScreen& first = run.screenBefore(0);
    EXPECT_EQ(first.cell(1, 0), (Cell{'a', 0x07}));
    EXPECT_EQ(first.cell(1, 1), (Cell{'b', 0x1E}));
    // The end of a line does not reset the attribute, so the second line starts in the 0x1E set by
    // the first.
    EXPECT_EQ(first.cell(2, 0), (Cell{'c', 0x1E}));
    // The clear comes before the text is drawn, so cells without text keep the attribute from
    // before the escape.
    EXPECT_EQ(first.cell(1, 2), (Cell{' ', 0x07}));
    EXPECT_EQ(rowAttributes(first, 23), repeated(0x07, kScreenColumns));

    const TextScreen& second = run.screenBefore(1);
    EXPECT_EQ(second.cell(1, 0), (Cell{'a', 0x1E}));
    EXPECT_EQ(second.cell(1, 2), (Cell{' ', 0x1E}));
    EXPECT_EQ(rowAttributes(second, 23), repeated(0x1E, kScreenColumns));
    // The second drawing both starts and ends with 0x1E, so the one after it has nothing left to
    // change.
    EXPECT_TRUE(screenDifferences(second, run.screenBefore(2)).empty());
}

}  // namespace
}  // namespace selfdoc::testing
