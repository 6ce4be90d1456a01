// drawLine on one prefilled row, and the colour escape that opens a document.
#include "viewer/line_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/viewer_fixture.h"

namespace selfdoc::testing {
namespace {

constexpr int kRow = 5;
constexpr std::uint8_t kPrefill = 0x99;  // attribute of the '.' cells the row starts with

std::vector<std::uint8_t> repeated(std::uint8_t attribute, std::size_t count) {
    return std::vector<std::uint8_t>(count, attribute);
}

struct DrawnLine {
    std::string row;  // all 80 cells' bytes
    std::vector<std::uint8_t> attributes;
    // The view's textAttribute after the call: the last colour escape read, or the value set
    // beforehand if there was none.
    std::uint8_t attributeAfter;
    CursorPosition cursor;
};

// Draws `line` (the first line of a two-line document whose second line is "XYZ") from byte
// `start` on a row of '.' cells.
DrawnLine draw(const std::string& line, int start, std::uint8_t attributeBefore) {
    // "XYZ" would turn up in the row if drawing ran on past the end of the first line.
    ViewerRun run(storedText({line, "XYZ"}), {});
    run.screen().setCursor(kRow, 0);
    // Cells that drawLine leaves alone keep '.' and 0x99, so a write beyond the line's text shows,
    // even one of blanks.
    run.screen().writeCharAttr('.', kPrefill, kScreenColumns);
    Viewer& viewer = run.viewer();
    viewer.view.textAttribute = attributeBefore;
    drawLine(viewer, kRow, static_cast<std::uint16_t>(start));
    return {rowText(run.screen(), kRow), rowAttributes(run.screen(), kRow),
            viewer.view.textAttribute, run.screen().cursor()};
}

// Checks the whole row, not just the text: the cells after `shown` must still hold the prefill,
// and the cursor must stand after the last character drawn.
void expectShown(const DrawnLine& drawn, const std::string& shown,
                 const std::vector<std::uint8_t>& shownAttributes) {
    // Catches a case whose text and attribute list differ in length. A failure here ends this
    // helper, not the test that called it.
    ASSERT_EQ(shown.size(), shownAttributes.size());
    EXPECT_EQ(drawn.row, shown + std::string(kScreenColumns - shown.size(), '.'));
    std::vector<std::uint8_t> attributes = shownAttributes;
    attributes.resize(kScreenColumns, kPrefill);
    EXPECT_EQ(drawn.attributes, attributes);
    EXPECT_EQ(drawn.cursor.row, kRow);
    const int afterLast = static_cast<int>(shown.size());
    // After 80 characters there is no column 80 to stand in, so the cursor is expected in column
    // 79.
    EXPECT_EQ(drawn.cursor.column, afterLast < kScreenColumns ? afterLast : kScreenColumns - 1);
}

// `start` counts bytes of the stored line, escapes included, while `shown` and `shownAttributes`
// have one entry for each cell drawn.
struct MarkupCase {
    const char* name;
    std::string line;
    int start;
    std::uint8_t attributeBefore;
    std::string shown;
    std::vector<std::uint8_t> shownAttributes;
    std::uint8_t attributeAfter;
};

TEST(DrawLine, MarkupTable) {
    const std::string eighty(80, 'x');
    // Markers and colour escapes take no cells. In "~#1ab~07c" from 0x1E, the marker's three bytes
    // vanish, "ab" is drawn in 0x1E, "~07" changes the attribute and 'c' is drawn in 0x07, which
    // stays in force. A start inside an escape cuts it: "~1Fab" from byte 1 is plain text. The
    // control bytes need their length of 6 given, as the string begins with a NUL.
    const std::vector<MarkupCase> cases = {
        {"literal tilde", "~~", 0, 0x07, "~", repeated(0x07, 1), 0x07},
        {"two literal tildes", "~~~~", 0, 0x07, "~~", repeated(0x07, 2), 0x07},
        {"literal tilde then digits is no escape", "~~12", 0, 0x07, "~12", repeated(0x07, 3), 0x07},
        {"tilde before the line end", "ab~", 0, 0x07, "ab~", repeated(0x07, 3), 0x07},
        {"marker swallows the CR, the LF ends the line", "ab~#", 0, 0x07, "ab", repeated(0x07, 2),
         0x07},
        {"marker character is not read again", "~#~12", 0, 0x07, "12", repeated(0x07, 2), 0x07},
        {"broken escape before the line end", "~1", 0, 0x1E, "1", repeated(0x1E, 1), 0x1E},
        {"broken escape shows its digit", "~1G", 0, 0x07, "1G", repeated(0x07, 2), 0x07},
        {"non-digit after the tilde is a lone tilde", "~G1", 0, 0x07, "~G1", repeated(0x07, 3),
         0x07},
        {"lower-case digits", "~a0x", 0, 0x07, "x", repeated(0xA0, 1), 0xA0},
        {"upper-case digits", "~A0x", 0, 0x07, "x", repeated(0xA0, 1), 0xA0},
        {"escape back to 07", "~07x", 0, 0x1E, "x", repeated(0x07, 1), 0x07},
        {"byte above 0x7F after the tilde", "~\x80y", 0, 0x07, "~\x80y", repeated(0x07, 3), 0x07},
        {"escape after 80 characters is not read", eighty + "~07", 0, 0x1E, eighty,
         repeated(0x1E, 80), 0x1E},
        {"characters after 80 are not read", "~1F" + eighty + "~2Ayyyyy", 0, 0x07, eighty,
         repeated(0x1F, 80), 0x1F},
        {"escapes only: nothing shown, last escape in force", "~1E~#5~2F", 0, 0x07, "", {}, 0x2F},
        {"text and escapes mixed", "~#1ab~07c", 0, 0x1E, "abc", {0x1E, 0x1E, 0x07}, 0x07},
        {"start just after the tilde of a colour escape", "~1Fab", 1, 0x07, "1Fab",
         repeated(0x07, 4), 0x07},
        {"start at the tilde of a marker", "xy~#3cd", 2, 0x07, "cd", repeated(0x07, 2), 0x07},
        {"control bytes are glyphs", std::string("\x00\x07\x09\x10\x11\x1A", 6), 0, 0x07,
         std::string("\x00\x07\x09\x10\x11\x1A", 6), repeated(0x07, 6), 0x07},
        {"exactly 80 characters", eighty, 0, 0x07, eighty, repeated(0x07, 80), 0x07},
        {"empty line", "", 0, 0x07, "", {}, 0x07},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnLine drawn = draw(c.line, c.start, c.attributeBefore);
        expectShown(drawn, c.shown, c.shownAttributes);
        EXPECT_EQ(drawn.attributeAfter, c.attributeAfter);
    }
}

// The value of a hex digit, or -1, taken from its place in a digit string: 'B' and 'b' both stand
// at index 11.
int hexValueOf(int byte) {
    const std::string digits = "0123456789ABCDEF";
    const std::string lower = "0123456789abcdef";
    // No digit lies above 0x7F, so these bytes are settled before the cast to char, which may make
    // them negative.
    if (byte >= 0x80) {
        return -1;
    }
    const auto upperAt = digits.find(static_cast<char>(byte));
    if (upperAt != std::string::npos) {
        return static_cast<int>(upperAt);
    }
    const auto lowerAt = lower.find(static_cast<char>(byte));
    return lowerAt == std::string::npos ? -1 : static_cast<int>(lowerAt);
}

// Every byte in the first digit's place: only the 22 hex digits start a colour escape.
TEST(DrawLine, OnlyHexDigitsOpenAColourEscape) {
    for (int b = 0; b < 256; ++b) {
        // These four have rules of their own after a tilde: CR and LF belong to the line end, "~~"
        // is a literal tilde and "~#" opens a marker.
        if (b == 0x0D || b == 0x0A || b == '~' || b == '#') {
            continue;
        }
        SCOPED_TRACE(b);
        // The '0' stands ready as second digit: "~A0x" draws just 'x', while "~G0x" draws all four
        // bytes.
        const std::string line = std::string("~") + static_cast<char>(b) + "0x";
        const DrawnLine drawn = draw(line, 0, 0x07);
        const int value = hexValueOf(b);
        if (value >= 0) {
            // The second digit is 0, so the first alone gives the attribute: 'A' is 10, and 10 *
            // 16 is 0xA0.
            expectShown(drawn, "x", repeated(static_cast<std::uint8_t>(value * 16), 1));
        } else {
            expectShown(drawn, line, repeated(0x07, 4));
        }
    }
}

// Every byte in the second digit's place: a non-digit breaks the escape and the tilde is lost.
TEST(DrawLine, ANonDigitSecondBreaksTheEscape) {
    for (int b = 0; b < 256; ++b) {
        // '~' and '#' stay in, unlike in the first digit's place: here they are non-digits that
        // break the escape, so '#' gives "1#x".
        if (b == 0x0D || b == 0x0A) {
            continue;
        }
        SCOPED_TRACE(b);
        const DrawnLine drawn = draw(std::string("~1") + static_cast<char>(b) + "x", 0, 0x07);
        const int value = hexValueOf(b);
        if (value >= 0) {
            expectShown(drawn, "x", repeated(static_cast<std::uint8_t>(0x10 + value), 1));
        } else if (b == '~') {
            expectShown(drawn, "1~x", repeated(0x07, 3));  // the second tilde is a lone one
        } else {
            expectShown(drawn, std::string("1") + static_cast<char>(b) + "x", repeated(0x07, 3));
        }
    }
}

struct OpeningCase {
    const char* name;
    std::vector<std::string> lines;
    std::uint8_t fill;  // of the first window clear
};

// Rows 1 to 23 of the first frame: row 1 holds line 0, rows 2 to 23 are blank in the fill.
TEST(InitialColourCheck, OpeningEscapeSetsTheFirstWindowClear) {
    // A complete colour escape at the very start sets the fill, with or without text after it. The
    // other openings leave it at 0x07, even a marker or an escape one byte further on.
    const std::vector<OpeningCase> cases = {
        {"colour escape", {"~1Fab"}, 0x1F}, {"colour escape alone on the line", {"~4e"}, 0x4E},
        {"literal tilde", {"~~ab"}, 0x07},  {"marker", {"~#1ab"}, 0x07},
        {"one digit", {"~1"}, 0x07},        {"broken escape", {"~1G"}, 0x07},
        {"lone tilde", {"~"}, 0x07},        {"escape not at the start", {"x~1F"}, 0x07},
        {"no lines at all", {}, 0x07},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerRun run(storedText(c.lines), {});
        run.run();
        const TextScreen& first = run.screenBefore(0);
        for (int row = 2; row <= 23; ++row) {
            EXPECT_EQ(rowAttributes(first, row), repeated(c.fill, kScreenColumns)) << row;
            EXPECT_EQ(rowText(first, row), std::string(kScreenColumns, ' ')) << row;
        }
    }
}

// The escape has already coloured the window clear, yet it is read again and takes no column: "ab"
// begins at column 0, and the 78 cells after it carry 0x1F too.
TEST(InitialColourCheck, OpeningEscapeIsDrawnAgainWithLineZero) {
    ViewerRun run(storedText({"~1Fab"}), {});
    run.run();
    const TextScreen& first = run.screenBefore(0);
    EXPECT_EQ(rowText(first, 1, 0, 3), "ab ");
    EXPECT_EQ(rowAttributes(first, 1), repeated(0x1F, kScreenColumns));
}

}  // namespace
}  // namespace selfdoc::testing
