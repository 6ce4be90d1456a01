// The movement commands: where each leaves the view and where the loop goes on, and what the
// one-line scrolls leave on the screen.
#include "viewer/navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/viewer_fixture.h"
#include "viewer/frame.h"
#include "viewer/window_scroll.h"

namespace selfdoc::testing {
namespace {

// Rows 1 to 23 show lines topLine on, from byte columnOffset; `lines` hold no markup.
void expectWindowShows(const TextScreen& screen, const std::vector<std::string>& lines, int topLine,
                       int columnOffset) {
    // Row 1 shows topLine itself, so row 23 shows topLine + 22.
    for (int row = 1; row <= 23; ++row) {
        const std::size_t line = static_cast<std::size_t>(topLine + row - 1);
        std::string shown;
        // A line past the document's end, or one no longer than the offset, leaves `shown` empty
        // and the row is expected blank.
        if (line < lines.size() && lines[line].size() > static_cast<std::size_t>(columnOffset)) {
            shown = lines[line].substr(static_cast<std::size_t>(columnOffset), kScreenColumns);
        }
        // Padding to the full width makes leftovers of an earlier, longer line fail the
        // comparison.
        EXPECT_EQ(rowText(screen, row), shown + std::string(kScreenColumns - shown.size(), ' '))
            << "row " << row;
    }
}

// Each case calls one handler directly on a prepared view, without the key loop. `goesOnAt` is the
// value the handler returns to tell the loop where to continue.
struct HandlerCase {
    const char* name;
    int lines;
    Reentry (*handler)(Viewer&);
    std::int16_t topLine;
    std::int16_t columnOffset;
    std::int16_t topLineAfter;
    std::int16_t columnOffsetAfter;
    Reentry goesOnAt;
};

TEST(Navigation, WhereEachCommandLeavesTheView) {
    using R = Reentry;
    // The end position is the line count less the 23 window rows, but at least 0: 100 gives 77, 24
    // gives 1. A page is 22 lines, so one line stays in view: 50 goes to 72. Moves up subtract
    // first and clamp after: PgUp from 95 gives 73, while u from 95 gives 84 and so 77. Down and
    // Up do not pull a top line beyond the end position back to it, but the page moves do.
    // Sideways steps are 20, held between 0 and 1020, so 1010 gives 1020.
    const std::vector<HandlerCase> cases = {
        // 100 lines: the end position is 77.
        {"End", 100, goToEnd, 0, 60, 77, 0, R::FullRedraw},
        {"End from beyond the end position", 100, goToEnd, 95, 0, 77, 0, R::FullRedraw},
        {"Down before the end position", 100, lineDown, 76, 0, 77, 0, R::StatusRedraw},
        {"Down at the end position", 100, lineDown, 77, 0, 77, 0, R::StatusRedraw},
        {"Down beyond the end position", 100, lineDown, 90, 0, 90, 0, R::StatusRedraw},
        {"Down at the end entry", 100, lineDown, 100, 0, 100, 0, R::StatusRedraw},
        {"PgDn from 50", 100, pageDown, 50, 20, 72, 20, R::FullRedraw},
        {"PgDn from 70", 100, pageDown, 70, 0, 77, 0, R::FullRedraw},
        {"PgDn at the end position", 100, pageDown, 77, 0, 77, 0, R::FullRedraw},
        {"PgDn from beyond the end position", 100, pageDown, 90, 0, 77, 0, R::FullRedraw},
        {"PgUp from 77", 100, pageUp, 77, 40, 55, 40, R::FullRedraw},
        {"PgUp from 10", 100, pageUp, 10, 0, 0, 0, R::FullRedraw},
        {"PgUp from 22", 100, pageUp, 22, 0, 0, 0, R::FullRedraw},
        {"PgUp at 0", 100, pageUp, 0, 20, 0, 20, R::KeyWait},
        {"PgUp from beyond the end position", 100, pageUp, 99, 0, 77, 0, R::FullRedraw},
        {"PgUp from just beyond the end position", 100, pageUp, 95, 0, 73, 0, R::FullRedraw},
        {"Up at 77", 100, lineUp, 77, 0, 76, 0, R::StatusRedraw},
        {"Up at 0", 100, lineUp, 0, 0, 0, 0, R::KeyWait},
        {"Up at the end entry", 100, lineUp, 100, 0, 99, 0, R::StatusRedraw},
        // Half pages: 11 lines, within the bounds of the page moves.
        {"d from 50", 100, halfPageDown, 50, 20, 61, 20, R::FullRedraw},
        {"d near the end position", 100, halfPageDown, 70, 0, 77, 0, R::FullRedraw},
        {"d at the end position", 100, halfPageDown, 77, 0, 77, 0, R::FullRedraw},
        {"d beyond the end position", 100, halfPageDown, 99, 0, 77, 0, R::FullRedraw},
        {"u from 50", 100, halfPageUp, 50, 20, 39, 20, R::FullRedraw},
        {"u near the top", 100, halfPageUp, 5, 0, 0, 0, R::FullRedraw},
        {"u at 0", 100, halfPageUp, 0, 40, 0, 40, R::KeyWait},
        {"u from beyond the end position", 100, halfPageUp, 95, 0, 77, 0, R::FullRedraw},
        {"d, 23 lines", 23, halfPageDown, 0, 0, 0, 0, R::FullRedraw},
        {"Home", 100, goToTop, 50, 40, 0, 0, R::InitialColourCheck},
        {"Home at the top", 100, goToTop, 0, 0, 0, 0, R::InitialColourCheck},
        // 23 lines or fewer: the window is never full, the top line stays 0.
        {"End, 23 lines", 23, goToEnd, 0, 0, 0, 0, R::FullRedraw},
        {"PgDn, 23 lines", 23, pageDown, 0, 0, 0, 0, R::FullRedraw},
        {"Down, 23 lines", 23, lineDown, 0, 0, 0, 0, R::StatusRedraw},
        {"End, 3 lines", 3, goToEnd, 0, 0, 0, 0, R::FullRedraw},
        {"End, no lines", 0, goToEnd, 0, 0, 0, 0, R::FullRedraw},
        {"PgDn, no lines", 0, pageDown, 0, 0, 0, 0, R::FullRedraw},
        {"Down, no lines", 0, lineDown, 0, 0, 0, 0, R::StatusRedraw},
        {"PgUp from beyond, 10 lines", 10, pageUp, 9, 0, 0, 0, R::FullRedraw},
        // 24 lines: the end position is 1.
        {"Down, 24 lines", 24, lineDown, 0, 0, 1, 0, R::StatusRedraw},
        {"Down again, 24 lines", 24, lineDown, 1, 0, 1, 0, R::StatusRedraw},
        {"End, 24 lines", 24, goToEnd, 0, 0, 1, 0, R::FullRedraw},
        // Sideways.
        {"Left at 0", 3, scrollLeft, 0, 0, 0, 0, R::FullRedraw},
        {"Left from 15", 3, scrollLeft, 0, 15, 0, 0, R::FullRedraw},
        {"Left from 20", 3, scrollLeft, 0, 20, 0, 0, R::FullRedraw},
        {"Left from 37", 3, scrollLeft, 0, 37, 0, 17, R::FullRedraw},
        {"Right from 0", 3, scrollRight, 0, 0, 0, 20, R::FullRedraw},
        {"Right from 999", 3, scrollRight, 0, 999, 0, 1019, R::FullRedraw},
        {"Right from 1000", 3, scrollRight, 0, 1000, 0, 1020, R::FullRedraw},
        {"Right from 1010", 3, scrollRight, 0, 1010, 0, 1020, R::FullRedraw},
        {"Right at 1020", 3, scrollRight, 0, 1020, 0, 1020, R::FullRedraw},
        {"Right beyond 1020 moves back to it", 3, scrollRight, 0, 5000, 0, 1020, R::FullRedraw},
        {"Right from the largest offset", 3, scrollRight, 0, 32767, 0, 1020, R::FullRedraw},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh run for each case keeps one handler's changes to the view from reaching the
        // next.
        ViewerRun run(storedText(numberedLines(c.lines)), {});
        Viewer& viewer = run.viewer();
        viewer.view.topLine = c.topLine;
        viewer.view.columnOffset = c.columnOffset;
        EXPECT_EQ(c.handler(viewer), c.goesOnAt);
        EXPECT_EQ(viewer.view.topLine, c.topLineAfter);
        EXPECT_EQ(viewer.view.columnOffset, c.columnOffsetAfter);
    }
}

// With the most lines a document can hold, a top line near the end plus a page must not wrap
// round to a negative number and send PgDn to the top.
TEST(Navigation, PagingNearTheLargestLineNumberDoesNotWrap) {
    // 32766 lines and the end entry make 32767 index entries, the largest value a signed 16-bit
    // number holds.
    ViewerRun run(storedText(std::vector<std::string>(32766, "")), {});
    Viewer& viewer = run.viewer();
    ASSERT_EQ(viewer.image.indexCount(), 32767);
    // 32765 + 22 is 32787, which as a 16-bit number would be -32749 and would look like a place
    // above the top. The right answer is the end position, 32766 - 23 = 32743.
    viewer.view.topLine = 32765;
    EXPECT_EQ(pageDown(viewer), Reentry::FullRedraw);
    EXPECT_EQ(viewer.view.topLine, 32743);
    viewer.view.topLine = 32765;
    EXPECT_EQ(goToEnd(viewer), Reentry::FullRedraw);
    EXPECT_EQ(viewer.view.topLine, 32743);
    // The end entry itself. Down has to leave it alone, and adding a window of 23 lines to it,
    // 32789, is again beyond 16 bits.
    viewer.view.topLine = 32766;
    EXPECT_EQ(lineDown(viewer), Reentry::StatusRedraw);
    EXPECT_EQ(viewer.view.topLine, 32766);
}

// A page up or down keeps the top line between 0 and the end position (0 when the document
// has 23 lines or fewer).
TEST(Navigation, PagesStopAtTheTopAndAtTheEndPosition) {
    // 22 going up and 55 going down reach the limits exactly, 0 and 77, without any clamping; 10
    // and 70 would pass them, to -12 and 92. With 24 lines a whole page shrinks to one line.
    const struct {
        int lines;
        std::int16_t topLine;
        Reentry (*page)(Viewer&);
        std::int16_t clamped;
    } cases[] = {
        {100, 10, pageUp, 0},    {100, 22, pageUp, 0},    {100, 50, pageDown, 72},
        {100, 55, pageDown, 77}, {100, 70, pageDown, 77}, {22, 0, pageDown, 0},
        {23, 0, pageDown, 0},    {24, 0, pageDown, 1},    {0, 0, pageDown, 0},
    };
    for (const auto& c : cases) {
        ViewerRun run(storedText(numberedLines(c.lines)), {});
        run.viewer().view.topLine = c.topLine;
        c.page(run.viewer());
        EXPECT_EQ(run.viewer().view.topLine, c.clamped) << c.lines << " lines, " << c.topLine;
    }
}

// Through the keys, on the 100-line document.
TEST(Navigation, HundredLinesThroughTheKeys) {
    const std::vector<std::string> lines = numberedLines(100);
    // Screens and views are numbered by the key about to be read, so screenBefore(n) shows the
    // effect of the first n keys, and 0 is the first drawing.
    ViewerRun run(storedText(lines), {kEnd, kDown, kUp, kDown, kPgUp, kPgUp, kPgUp, kPgUp});
    run.run();
    const TextScreen& atEnd = run.screenBefore(1);
    expectWindowShows(atEnd, lines, 77, 0);
    EXPECT_EQ(rowText(atEnd, 23, 0, 8), "line 99 ");
    EXPECT_EQ(rowText(atEnd, kStatusRow, 67, 71), "0078");

    // The whole screen is compared, so a scroll or a changed counter at the end position would
    // show.
    EXPECT_EQ(screenDifferences(atEnd, run.screenBefore(2)), std::vector<std::string>{})
        << "Down at the end position";

    const TextScreen& upAt77 = run.screenBefore(3);
    expectWindowShows(upAt77, lines, 76, 0);
    EXPECT_EQ(rowText(upAt77, kStatusRow, 67, 71), "0077");

    const TextScreen& downAt76 = run.screenBefore(4);
    expectWindowShows(downAt76, lines, 77, 0);

    // Each PgUp takes off 22, from 77 to 55, 33 and 11; the last would reach -11 and stops at 0.
    EXPECT_EQ(run.viewBefore(5).topLine, 55);
    EXPECT_EQ(run.viewBefore(6).topLine, 33);
    EXPECT_EQ(run.viewBefore(7).topLine, 11);
    EXPECT_EQ(run.viewBefore(8).topLine, 0);
    expectWindowShows(run.screenBefore(8), lines, 0, 0);
}

// Go to line leaves the top line beyond the end position; the movement keys take it from
// there.
TEST(Navigation, FromBeyondTheEndPositionAfterGoToLine) {
    const std::vector<std::string> lines = numberedLines(100);
    // The line number is typed one digit per key, so n, 9, 6 and Enter are four reads before the
    // first movement key.
    std::vector<KeyEvent> keys = {typed('n')};
    for (const KeyEvent& key : typed("96")) {
        keys.push_back(key);
    }
    for (const KeyEvent& key : {kEnter, kDown, kUp, kPgDn}) {
        keys.push_back(key);
    }
    ViewerRun run(storedText(lines), keys);
    run.run();
    const std::size_t afterJump = 4;  // reads: n, 9, 6, Enter
    ASSERT_EQ(run.viewBefore(afterJump).topLine, 95);
    const TextScreen& jumped = run.screenBefore(afterJump);
    expectWindowShows(jumped, lines, 95, 0);

    const TextScreen& afterDown = run.screenBefore(afterJump + 1);
    EXPECT_EQ(screenDifferences(jumped, afterDown), std::vector<std::string>{});

    // Up moves by one from where the view stands, to 94, rather than going back to the end
    // position first.
    const TextScreen& afterUp = run.screenBefore(afterJump + 2);
    expectWindowShows(afterUp, lines, 94, 0);
    EXPECT_EQ(rowText(afterUp, kStatusRow, 67, 71), "0095");

    // PgDn here moves the view up, from 94 to 77: the clamp to the end position works from both
    // sides.
    EXPECT_EQ(run.viewBefore(afterJump + 3).topLine, 77);
    expectWindowShows(run.screenBefore(afterJump + 3), lines, 77, 0);
}

TEST(Navigation, SidewaysThroughTheKeysWithTheColCounter) {
    // 1200 letters fill the window even at the largest offset, 1020 + 80 = 1100. The alphabet
    // repeats after 26 while a step is 20, so a step too many or too few shows different text.
    const std::string longLine = [] {
        std::string text;
        for (int i = 0; text.size() < 1200; ++i) {
            text += static_cast<char>('a' + i % 26);
        }
        return text;
    }();
    const std::vector<std::string> lines = {longLine, "short"};
    ViewerRun run(storedText(lines), {kRight, kRight, kRight, kLeft, kLeft, kLeft});
    run.runFrom({.columnOffset = 980});
    // The counter shows the last three digits of the offset plus 1: 980 gives 981, 1000 gives 001
    // and 1020 gives 021. The third Right finds 1020 already reached, which is why 021 comes
    // twice.
    const char* const counters[] = {"981", "001", "021", "021", "001", "981", "961"};
    const int offsets[] = {980, 1000, 1020, 1020, 1000, 980, 960};
    // Six keys leave seven screens to look at, the first drawing included.
    for (std::size_t n = 0; n < 7; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rowText(run.screenBefore(n), kStatusRow, 76, 79), counters[n]);
        expectWindowShows(run.screenBefore(n), lines, 0, offsets[n]);
    }
}

// Up and Down through a window of lines of mixed lengths, at several column offsets: after
// each one-line scroll the screen is cell for cell the one a full redraw of the same view
// draws.
TEST(Navigation, OneLineScrollEqualsAFullRedraw) {
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i) {
        // The target lengths jump about between 0 and 129, such as 0, 37, 74, 111 and 18, so that
        // long lines scroll over short ones and many end before the offset. The number at the
        // start may make a line longer than its target.
        const std::size_t length = static_cast<std::size_t>((i * 37) % 130);
        std::string line = std::to_string(i) + ":";
        while (line.size() < length) {
            // The letter depends on the line as well as the column, so neighbouring lines differ
            // and a row that did not move is noticed.
            line += static_cast<char>('A' + (line.size() + static_cast<std::size_t>(i)) % 26);
        }
        lines.push_back(line);
    }
    // With 60 lines the end position is 37. The starts at 50 and at 60, the end entry, lie beyond
    // it, where part of the window is blank.
    const struct {
        const char* name;
        ViewState start;
        KeyEvent key;
    } cases[] = {
        {"Down", {.topLine = 10}, kDown},
        {"Up", {.topLine = 10}, kUp},
        {"Down at offset 40", {.topLine = 10, .columnOffset = 40}, kDown},
        {"Up at offset 40", {.topLine = 11, .columnOffset = 40}, kUp},
        {"Down at offset 100", {.topLine = 5, .columnOffset = 100}, kDown},
        {"Up at offset 100", {.topLine = 30, .columnOffset = 100}, kUp},
        {"Down onto the last line", {.topLine = 35, .columnOffset = 20}, kDown},
        {"Up from the end entry", {.topLine = 60}, kUp},
        {"Up from beyond the end position", {.topLine = 50, .columnOffset = 40}, kUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerRun scrolled(storedText(lines), {c.key});
        scrolled.runFrom(c.start);
        // One key makes three screens; the one numbered 1 shows the scroll's effect.
        ASSERT_EQ(scrolled.screenCount(), 3u);
        const ViewState after = scrolled.viewBefore(1);
        // Without this a key that did nothing would pass, since the redraw of an unchanged view
        // equals it.
        EXPECT_NE(after.topLine, c.start.topLine);

        ViewerRun redrawn(storedText(lines), {});
        // The second run starts from the view the scroll left, so its first screen is the same
        // view drawn from nothing.
        redrawn.runFrom(after);
        EXPECT_EQ(screenDifferences(redrawn.screenBefore(0), scrolled.screenBefore(1)),
                  std::vector<std::string>{});
        // The two screens could agree and both be wrong, so the result is also held against the
        // lines themselves.
        expectWindowShows(scrolled.screenBefore(1), lines, after.topLine, after.columnOffset);
    }
}

// The row a one-line scroll exposes is blank in the attribute in force before the new line is
// drawn; an escape in that line colours only what comes after it, and the next exposed row.
TEST(Navigation, ExposedRowIsFilledWithTheAttributeInForce) {
    std::vector<std::string> lines = numberedLines(30);
    lines[24] = "ab~1Ecd";
    lines[25] = "ef";
    ViewerRun run(storedText(lines), {kDown, kDown, kUp});
    run.runFrom({.topLine = 1});
    const TextScreen& first = run.screenBefore(1);  // line 24 on row 23
    EXPECT_EQ(rowText(first, 23, 0, 5), "abcd ");
    std::vector<std::uint8_t> expected(kScreenColumns, 0x07);
    // Only "cd" comes after the escape. The blanks behind it keep 0x07, because the row was filled
    // before the line was drawn.
    expected[2] = expected[3] = 0x1E;
    EXPECT_EQ(rowAttributes(first, 23), expected);
    EXPECT_EQ(rowAttributes(first, 22), std::vector<std::uint8_t>(kScreenColumns, 0x07));

    const TextScreen& second = run.screenBefore(2);  // line 25 on row 23, fill 0x1E
    EXPECT_EQ(rowText(second, 23, 0, 3), "ef ");
    EXPECT_EQ(rowAttributes(second, 23), std::vector<std::uint8_t>(kScreenColumns, 0x1E));
    EXPECT_EQ(rowAttributes(second, 22), expected);

    const TextScreen& third = run.screenBefore(3);  // line 2 back on row 1, fill 0x1E
    EXPECT_EQ(rowText(third, 1, 0, 7), "line 2 ");
    EXPECT_EQ(rowAttributes(third, 1), std::vector<std::uint8_t>(kScreenColumns, 0x1E));
    EXPECT_EQ(rowAttributes(third, 2), std::vector<std::uint8_t>(kScreenColumns, 0x07));
}

// With offset 40 the line brought into view starts with its 41st byte; one of 40 bytes or
// fewer leaves the row blank, even over the old row's text.
TEST(Navigation, LineBroughtIntoViewStartsAtTheColumnOffset) {
    // The 40 dashes lie left of the offset, so just the 20 characters behind them are visible. A
    // dash on the screen would mean the line was drawn from too early a byte.
    const std::string sixty = std::string(40, '-') + "0123456789ABCDEFGHIJ";
    const std::vector<std::string> lines = {sixty, sixty, std::string(40, 'x'), sixty,
                                            std::string(41, 'y')};
    std::vector<std::string> document = lines;
    for (int i = 0; i < 25; ++i) {
        document.push_back(sixty);
    }
    // Down from line 0 brings in lines 23, 24; Up from line 3 brings in lines 2 and 1.
    ViewerRun up(storedText(document), {kUp, kUp});
    up.runFrom({.topLine = 3, .columnOffset = 40});
    EXPECT_EQ(rowText(up.screenBefore(1), 1), std::string(kScreenColumns, ' '));
    // 21 columns are read for 20 characters: the blank at the end shows that the text stops where
    // the line does.
    EXPECT_EQ(rowText(up.screenBefore(1), 2, 0, 21), "0123456789ABCDEFGHIJ ");
    EXPECT_EQ(rowText(up.screenBefore(2), 1, 0, 21), "0123456789ABCDEFGHIJ ");
    EXPECT_EQ(rowText(up.screenBefore(2), 2), std::string(kScreenColumns, ' '));

    document[23] = std::string(40, 'x');
    document[24] = std::string(41, 'y');
    ViewerRun down(storedText(document), {kDown, kDown});
    down.runFrom({.topLine = 0, .columnOffset = 40});
    EXPECT_EQ(rowText(down.screenBefore(1), 23), std::string(kScreenColumns, ' '));
    EXPECT_EQ(rowText(down.screenBefore(2), 23, 0, 2), "y ");
    EXPECT_EQ(rowText(down.screenBefore(2), 22), std::string(kScreenColumns, ' '));
}

// The scroll routines move only the window and leave the title row, the status row and the
// cursor alone.
TEST(WindowScroll, MovesOnlyTheWindow) {
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        ViewerRun run(storedText({"a"}), {});
        TextScreen& screen = run.screen();
        // Each row is filled with its own letter, A for the title row to Y for the status row, so
        // the letter found later tells which row the text came from.
        for (int row = 0; row < kScreenRows; ++row) {
            screen.setCursor(row, 0);
            screen.writeCharAttr(static_cast<std::uint8_t>('A' + row), 0x30, kScreenColumns);
        }
        // The cursor is put inside the window, away from where the fill left it, so a scroll that
        // moves it and does not put it back is noticed.
        screen.setCursor(7, 9);
        // 0x5C differs from the 0x30 of the filled rows, so the exposed row shows whether it was
        // blanked in the view's attribute.
        run.viewer().view.textAttribute = 0x5C;
        if (up) {
            scrollWindowUp(run.viewer());
        } else {
            scrollWindowDown(run.viewer());
        }
        EXPECT_EQ(rowText(screen, 0), std::string(kScreenColumns, 'A'));
        EXPECT_EQ(rowText(screen, kStatusRow), std::string(kScreenColumns, 'Y'));
        // Scrolling up exposes the bottom window row, scrolling down the top one.
        const int blank = up ? 23 : 1;
        EXPECT_EQ(rowText(screen, blank), std::string(kScreenColumns, ' '));
        EXPECT_EQ(rowAttributes(screen, blank), std::vector<std::uint8_t>(kScreenColumns, 0x5C));
        for (int row = 1; row <= 23; ++row) {
            if (row == blank) {
                continue;
            }
            // Going up, a row holds what was one below it, so row 22 reads X; going down, row 2
            // reads B. A Y in row 22 or an A in row 2 would mean the status or title row had been
            // drawn into the scroll.
            const char moved = static_cast<char>('A' + (up ? row + 1 : row - 1));
            EXPECT_EQ(rowText(screen, row), std::string(kScreenColumns, moved)) << row;
        }
        EXPECT_EQ(screen.cursor().row, 7);
        EXPECT_EQ(screen.cursor().column, 9);
    }
}

}  // namespace
}  // namespace selfdoc::testing
