#include "viewer/go_to_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/viewer_fixture.h"

namespace selfdoc::testing {
namespace {

constexpr KeyEvent kN{'n', 0x31};

std::array<std::uint8_t, 4> fourBytes(const char (&bytes)[5]) {
    return {static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
            static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3])};
}

struct ParseCase {
    char bytes[5];  // the four text bytes; the fifth is the literal's own terminator
    int expected;   // -1: refused
};

TEST(ParseLineNumber, AcceptsExactlyTheTenShapes) {
    const ParseCase cases[] = {
        // D E - -, D D E -, D D D E, D D D D
        {{'7', 0, 0, 0}, 7},
        {{'3', ' ', 'x', 0}, 3},
        {{'4', ' ', ' ', ' '}, 4},
        {{'1', '2', ' ', '9'}, 12},
        {{'8', '1', 0, 'z'}, 81},
        {{'1', '2', '3', 0}, 123},
        {{'1', '2', '3', ' '}, 123},
        {{'0', '0', '1', '2'}, 12},
        {{'9', '9', '9', '9'}, 9999},
        {{'0', '0', '0', '0'}, 0},
        {{'0', 0, 0, 0}, 0},
        // S D E -, S D D E, S D D D
        {{' ', '6', 0, '#'}, 6},
        {{' ', '6', ' ', '#'}, 6},
        {{' ', '4', '2', 0}, 42},
        {{' ', '4', '2', ' '}, 42},
        {{' ', '1', '0', '0'}, 100},
        // S S D E, S S D D, S S S D
        {{' ', ' ', '2', 0}, 2},
        {{' ', ' ', '2', ' '}, 2},
        {{' ', ' ', '2', '5'}, 25},
        {{' ', ' ', ' ', '5'}, 5},
        // Refused: no digit where one must be.
        {{0, 0, 0, 0}, -1},
        {{' ', 0, 0, 0}, -1},
        {{' ', ' ', ' ', 0}, -1},
        {{' ', ' ', ' ', ' '}, -1},
        {{' ', 0, ' ', '5'}, -1},
        {{'-', '5', 0, 0}, -1},
        {{'+', '5', 0, 0}, -1},
        {{'/', 0, 0, 0}, -1},
        {{':', 0, 0, 0}, -1},
        {{'a', 0, 0, 0}, -1},
        {{' ', ' ', ' ', 'x'}, -1},
        // Refused: a byte other than a space or a NUL right after the digits.
        {{'1', 'x', 0, 0}, -1},
        {{'5', '.', 0, 0}, -1},
        {{'1', '2', 'x', 0}, -1},
        {{'1', '2', '3', 'x'}, -1},
        {{' ', '1', 'x', 0}, -1},
        {{' ', '1', '2', ':'}, -1},
        {{' ', ' ', '1', '/'}, -1},
        {{' ', ' ', '2', '-'}, -1},
        {{'1', '\t', 0, 0}, -1},
    };
    for (const ParseCase& c : cases) {
        const std::array<std::uint8_t, 4> text = fourBytes(c.bytes);
        const std::optional<std::uint16_t> value = parseLineNumber(text);
        SCOPED_TRACE(::testing::Message() << "bytes " << int(text[0]) << ' ' << int(text[1]) << ' '
                                          << int(text[2]) << ' ' << int(text[3]));
        if (c.expected < 0) {
            EXPECT_FALSE(value.has_value()) << "accepted as " << *value;
        } else {
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(*value, c.expected);
        }
    }
}

// Thirty lines "line 01" to "line 30": indexCount is 31.
std::vector<std::string> thirtyLines() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 30; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "line %02d", i);
        lines.emplace_back(text);
    }
    return lines;
}

std::vector<KeyEvent> concat(std::initializer_list<std::vector<KeyEvent>> parts) {
    std::vector<KeyEvent> keys;
    for (const auto& part : parts) {
        keys.insert(keys.end(), part.begin(), part.end());
    }
    return keys;
}

std::string rowCounter(const TextScreen& screen) {
    return rowText(screen, 24).substr(67, 4);
}

std::string colCounter(const TextScreen& screen) {
    return rowText(screen, 24).substr(76, 3);
}

// The window of `screen` against the thirty lines drawn from `topLine` and `columnOffset`.
void expectWindow(const TextScreen& screen, const std::vector<std::string>& lines, int topLine,
                  int columnOffset) {
    for (int row = 1; row <= 23; ++row) {
        const int line = topLine + row - 1;
        std::string expected =
            line < static_cast<int>(lines.size()) ? lines[line].substr(columnOffset) : "";
        expected.resize(80, ' ');
        EXPECT_EQ(rowText(screen, row), expected) << "row " << row;
    }
}

struct JumpCase {
    const char* name;
    std::vector<KeyEvent> answer;  // keys after N and Home, which empties the field
    int expectedTopLine;
};

TEST(GoToLine, MovesTheTopLineByTheNumberTyped) {
    const std::vector<std::string> lines = thirtyLines();
    // Every case starts from top line 11, reached by an earlier "12".
    const JumpCase cases[] = {
        {"zero is the first line", concat({typed("0"), {kEnter}}), 0},
        {"one is the first line", concat({typed("1"), {kEnter}}), 0},
        {"two", concat({typed("2"), {kEnter}}), 1},
        {"leading space and zeros", concat({typed(" 007"), {kEnter}}), 6},
        {"last line, alone in the window", concat({typed("30"), {kEnter}}), 29},
        {"indexCount reaches the end entry", concat({typed("31"), {kEnter}}), 30},
        {"indexCount + 1 is refused", concat({typed("32"), {kEnter}}), 11},
        {"four digits above indexCount", concat({typed("9999"), {kEnter}}), 11},
        {"empty field", {kEnter}, 11},
        {"malformed", concat({typed("2x"), {kEnter}}), 11},
        {"Esc", concat({typed("5"), {kEsc}}), 11},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerRun run(storedText(lines),
                      concat({{kN}, typed("12"), {kEnter, kN, kHome}, c.answer}));
        run.run();
        const ViewState& view = run.viewer().view;
        EXPECT_EQ(view.topLine, c.expectedTopLine);
        EXPECT_EQ(view.columnOffset, 0);
        // The frame the loop waits on after the command, before Esc ends the viewer.
        const TextScreen& after = run.screenBefore(run.screenCount() - 2);
        char row[16];
        std::snprintf(row, sizeof row, "%04d", c.expectedTopLine + 1);
        EXPECT_EQ(rowCounter(after), row);
        expectWindow(after, lines, c.expectedTopLine, 0);
    }
}

TEST(GoToLine, KeepsTheSidewaysScroll) {
    const std::vector<std::string> lines = thirtyLines();
    ViewerRun run(storedText(lines), concat({{kN}, typed("20"), {kEnter}}));
    run.viewer().view.columnOffset = 3;
    run.run();
    EXPECT_EQ(run.viewer().view.topLine, 19);
    EXPECT_EQ(run.viewer().view.columnOffset, 3);
    const TextScreen& after = run.screenBefore(run.screenCount() - 2);
    EXPECT_EQ(rowCounter(after), "0020");
    EXPECT_EQ(colCounter(after), "004");
    expectWindow(after, lines, 19, 3);
}

TEST(GoToLine, ShowsThePromptOverTheStatusRowAndTheFieldAtColumn19) {
    ViewerRun run(storedText(thirtyLines()), {kN});
    run.run();
    // Screen 1 is the one the field editor waits on.
    const TextScreen& prompt = run.screenBefore(1);
    std::string expected = "Enter line number:";
    expected.resize(80, ' ');
    EXPECT_EQ(rowText(prompt, 24), expected);
    const std::vector<std::uint8_t> attributes = rowAttributes(prompt, 24);
    for (int column = 0; column < 80; ++column) {
        const std::uint8_t want = column >= 19 && column <= 22 ? 0x70 : 0x0F;
        EXPECT_EQ(attributes[column], want) << "column " << column;
    }
    EXPECT_EQ(prompt.cursor().row, 24);
    EXPECT_EQ(prompt.cursor().column, 19);
    // The window is left alone until the full redraw.
    EXPECT_EQ(rowText(prompt, 1).substr(0, 8), "line 01 ");
}

TEST(GoToLine, EnterOnTheTextLeftFromTheLastUseRepeatsTheJump) {
    // Line 5 holds the only marker '1', so F1 takes the view away from line 3 in between.
    std::vector<std::string> lines = thirtyLines();
    lines[4] = "~#1marked";
    ViewerRun run(storedText(lines),
                  concat({{kN}, typed("3"), {kEnter, functionKey(1), kN, kEnter}}));
    run.run();
    // Screens: 0 start, 1 first prompt, 2 after "3", 3 after Enter, 4 after F1,
    // 5 second prompt, 6 after Enter, 7 after Esc.
    ASSERT_EQ(run.screenCount(), 8u);
    EXPECT_EQ(rowCounter(run.screenBefore(3)), "0003");
    EXPECT_EQ(rowCounter(run.screenBefore(4)), "0005");
    const TextScreen& prompt = run.screenBefore(5);
    EXPECT_EQ(rowText(prompt, 24).substr(18, 6), " 3    ");
    EXPECT_EQ(prompt.cursor().column, 19);
    EXPECT_EQ(rowCounter(run.screenBefore(6)), "0003");
    EXPECT_EQ(run.viewer().view.topLine, 2);
}

}  // namespace
}  // namespace selfdoc::testing
