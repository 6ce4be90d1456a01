/*
 * Checks the search for a marker ('~', '#' and one character) at three levels. scanForMarker runs
 * on a bare document image, markerJump on a viewer whose topLine and columnOffset are set by hand,
 * and function keys go through whole scripted runs. In those, run() must come before the recorded
 * screens and views are read, and index n is the state after n keys. Results there are judged by
 * the counters in the status row and the text in the window.
 */
#include "viewer/marker_jump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/viewer_fixture.h"

namespace selfdoc::testing {
namespace {

struct ScanCase {
    std::string text;  // line 0; line 1 is always "~#1" so that a scan past the CR shows
    int start;         // column the scan starts at
    char markerChar;
    int expected;  // column of the marker's '~', -1 for not found
};

TEST(ScanForMarker, ReadsEscapesAsTheRulesSay) {
    // Tildes pair up from wherever the scan starts. In "~~~#1" from 0 the first two make a literal
    // tilde, so the marker is found at 2; in "~~#1" from 0 the pair uses up the marker's tilde,
    // but from 1 it is found.
    const ScanCase cases[] = {
        {"abc~#1", 0, '1', 3},
        {"~#1", 0, '1', 0},
        {"~#0", 0, '0', 0},
        {"~#2", 0, '1', -1},
        {"~#1~#1", 1, '1', 3},
        // The start counts as the beginning of the text, even inside an escape.
        {"~#1", 1, '1', -1},
        {"~~#1", 0, '1', -1},
        {"~~#1", 1, '1', 1},
        {"~~~#1", 0, '1', 2},
        // After '~' '#' and another byte, that byte is read again.
        {"~#~#1", 0, '1', 2},
        {"~#2~#1", 0, '1', 3},
        {"~#~~#1", 0, '1', -1},
        // A colour escape's '~' and first digit are passed over as a pair.
        {"~1F~#1", 0, '1', 3},
        {"~1~#1", 0, '1', 2},
        {"~x~#1", 0, '1', 2},
        // A CR ends the line whatever escape it interrupts.
        {"", 0, '1', -1},
        {"~", 0, '1', -1},
        {"x~", 0, '1', -1},
        {"~#", 0, '1', -1},
        {"ab~#", 1, '1', -1},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE("line \"" + c.text + "\" from " + std::to_string(c.start));
        const std::vector<std::uint8_t> bytes = layoutImage(storedText({c.text, "~#1"}));
        const DocumentImage image(bytes);
        const auto found = scanForMarker(image, static_cast<std::uint16_t>(c.start),
                                         static_cast<std::uint8_t>(c.markerChar));
        if (c.expected < 0) {
            // The message is built only on failure, when `found` does hold a value to print.
            EXPECT_FALSE(found.has_value()) << "found at " << *found;
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, c.expected);
        }
    }
}

struct JumpCase {
    const char* name;
    std::vector<std::string> lines;
    int topLine;
    int columnOffset;
    char markerChar;
    int expectedTopLine;
    int expectedColumn;
};

// The markers for '1' thus stand at (line, column) 0,0, then 1,1, 1,5 and 3,1, and the search goes
// round them in that order.
const std::vector<std::string> kMarked = {
    "~#1first",   // marker at column 0
    "a~#1b~#1c",  // markers at columns 1 and 5
    "plain",
    "x~#1",  // marker at column 1
    "tail",
};

// The marker starts at 32760 so that its column still fits the view's 16-bit signed columnOffset,
// which ends at 32767.
std::string longLine() {
    return std::string(32760, 'x') + "~#1";
}

TEST(MarkerJump, FindsTheNextMarkerInDocumentOrder) {
    const JumpCase cases[] = {
        {"column 0 of the top line is passed over", kMarked, 0, 0, '1', 1, 1},
        {"from byte 1 of the top line", kMarked, 1, 0, '1', 1, 1},
        {"further right in the top line", kMarked, 1, 1, '1', 1, 5},
        {"then the lines below", kMarked, 1, 5, '1', 3, 1},
        {"last byte of the top line visible", kMarked, 1, 8, '1', 3, 1},
        {"scrolled beyond a short top line", kMarked, 1, 40, '1', 3, 1},
        {"wrap to the first line", kMarked, 3, 1, '1', 0, 0},
        {"wrap from the last line", kMarked, 4, 0, '1', 0, 0},
        {"top line on the end entry", kMarked, 5, 0, '1', 0, 0},
        {"no such marker", kMarked, 2, 3, '9', 2, 3},
        {"column-0 marker found last", {"~#2top", "mid", "z~#2"}, 2, 1, '2', 0, 0},
        {"column-0 marker after the lines below", {"~#2top", "mid", "z~#2"}, 0, 0, '2', 2, 1},
        {"the top line is read whole at the end", {"a", "~#4abc", "b"}, 1, 2, '4', 1, 0},
        {"the only marker: the view stays", {"one", "~#7", "two"}, 1, 0, '7', 1, 0},
        {"tilde tilde hash from byte 1", {"~~#1", "~~#1"}, 0, 0, '1', 0, 1},
        {"tilde tilde hash holds no marker read whole", {"~~#1", "~~#1"}, 0, 1, '1', 0, 1},
        {"F10's marker", {"~#1", "a~#0"}, 0, 0, '0', 1, 1},
        {"a column far beyond sideways scrolling", {"top", longLine()}, 0, 0, '1', 1, 32760},
        {"again from that column", {"~#1", longLine()}, 1, 32760, '1', 0, 0},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerRun run(storedText(c.lines), {});
        Viewer& viewer = run.viewer();
        viewer.view.topLine = static_cast<std::int16_t>(c.topLine);
        viewer.view.columnOffset = static_cast<std::int16_t>(c.columnOffset);
        // A full redraw is asked for even when no marker is found or the view stays where it was.
        EXPECT_EQ(markerJump(viewer, static_cast<std::uint8_t>(c.markerChar)), Reentry::FullRedraw);
        EXPECT_EQ(viewer.view.topLine, c.expectedTopLine);
        EXPECT_EQ(viewer.view.columnOffset, c.expectedColumn);
    }
}

std::string counters(const TextScreen& screen) {
    const std::string status = rowText(screen, 24);
    return status.substr(67, 4) + "," + status.substr(76, 3);
}

std::string windowRow(const TextScreen& screen, int row, std::size_t length) {
    return rowText(screen, row).substr(0, length);
}

TEST(MarkerJump, TheSameKeyAgainMovesToTheNextMarker) {
    ViewerRun run(storedText(kMarked),
                  {functionKey(1), functionKey(1), functionKey(1), functionKey(1)});
    run.run();
    EXPECT_EQ(counters(run.screenBefore(1)), "0002,002");
    // The marker's bytes take no column: the window starts with what follows it.
    EXPECT_EQ(windowRow(run.screenBefore(1), 1, 3), "bc ");
    // The new column offset applies to the rows below as well, so "plain" loses its first letter.
    EXPECT_EQ(windowRow(run.screenBefore(1), 2, 5), "lain ");
    EXPECT_EQ(counters(run.screenBefore(2)), "0002,006");
    EXPECT_EQ(windowRow(run.screenBefore(2), 1, 2), "c ");
    EXPECT_EQ(counters(run.screenBefore(3)), "0004,002");
    EXPECT_EQ(counters(run.screenBefore(4)), "0001,001");
    EXPECT_EQ(windowRow(run.screenBefore(4), 1, 6), "first ");
}

// Line k holds only the marker of Fk: F1 to F9 find '1' to '9', F10 finds '0'.
TEST(MarkerJump, EachFunctionKeyFindsItsOwnMarker) {
    const std::string markerChars = "1234567890";
    std::vector<std::string> lines = {"top"};
    for (char markerChar : markerChars) {
        lines.push_back(std::string("x~#") + markerChar);
    }
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("F" + std::to_string(n));
        ViewerRun run(storedText(lines), {functionKey(n)});
        run.run();
        EXPECT_EQ(run.viewBefore(1).topLine, n);
        EXPECT_EQ(run.viewBefore(1).columnOffset, 1);
    }
}

// The column counts stored bytes: 3 for "~1F", 2 for "~~" and 2 for "ab" put the marker at column
// 7, shown as 008.
TEST(MarkerJump, ColourEscapesAndLiteralTildesCountInTheColumn) {
    ViewerRun run(storedText({"start", "~1F~~ab~#5rest"}), {functionKey(5)});
    run.run();
    EXPECT_EQ(counters(run.screenBefore(1)), "0002,008");
    EXPECT_EQ(windowRow(run.screenBefore(1), 1, 5), "rest ");
}

TEST(MarkerJump, AMarkerNearTheEndLeavesTheRowsBelowTheLastLineBlank) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 30; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "line %02d", i);
        lines.emplace_back(text);
    }
    lines[27] = "~#0last";
    ViewerRun run(storedText(lines), {functionKey(10)});
    run.run();
    const TextScreen& after = run.screenBefore(1);
    EXPECT_EQ(counters(after), "0028,001");
    EXPECT_EQ(windowRow(after, 1, 5), "last ");
    EXPECT_EQ(windowRow(after, 2, 8), "line 29 ");
    EXPECT_EQ(windowRow(after, 3, 8), "line 30 ");
    for (int row = 4; row <= 23; ++row) {
        EXPECT_EQ(rowText(after, row), std::string(80, ' ')) << "row " << row;
    }
}

TEST(MarkerJump, AKeyWithNoMarkerLeavesTheView) {
    ViewerRun run(storedText(kMarked), {functionKey(7)});
    // Set before run(), so the first frame is already scrolled and can be compared with the one
    // after the key.
    run.viewer().view.columnOffset = 2;
    run.run();
    EXPECT_EQ(run.viewer().view.topLine, 0);
    EXPECT_EQ(run.viewer().view.columnOffset, 2);
    EXPECT_EQ(counters(run.screenBefore(1)), "0001,003");
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(rowText(run.screenBefore(1), row), rowText(run.screenBefore(0), row))
            << "row " << row;
    }
}

}  // namespace
}  // namespace selfdoc::testing
