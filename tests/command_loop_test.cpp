// The command loop seen from the keyboard: which keys select which command, what a dropped key
// and Esc leave on the screen, and the initial-colour check at start-up and on Home.
#include "viewer/command_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/viewer_fixture.h"
#include "viewer/command_table.h"
#include "viewer/frame.h"
#include "viewer/navigation.h"

namespace selfdoc::testing {
namespace {

struct LookUpCase {
    const char* name;
    std::uint8_t scanCode;
    int index;
    std::uint8_t markerChar;
};

TEST(LookUpCommand, ScanCodesSelectTheirCommands) {
    const std::vector<LookUpCase> cases = {
        {"Left", 0x4B, 0, 0},   {"Right", 0x4D, 1, 0}, {"Home", 0x47, 2, 0},  {"End", 0x4F, 3, 0},
        {"Esc", 0x01, 4, 0},    {"PgUp", 0x49, 5, 0},  {"PgDn", 0x51, 6, 0},  {"Down", 0x50, 7, 0},
        {"Up", 0x48, 8, 0},     {"T", 0x14, 9, 0},     {"F", 0x21, 10, 0},    {"C", 0x2E, 11, 0},
        {"N", 0x31, 12, 0},     {"F1", 0x3B, 13, '1'}, {"F2", 0x3C, 13, '2'}, {"F9", 0x43, 13, '9'},
        {"F10", 0x44, 13, '0'},
    };
    for (const LookUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandChoice choice = lookUpCommand(c.scanCode);
        EXPECT_EQ(choice.index, c.index);
        if (c.index == kMarkerJumpIndex) {
            EXPECT_EQ(choice.markerChar, c.markerChar);
        }
    }
}

TEST(LookUpCommand, KeysOutsideTheTablesAreNoCommand) {
    const std::vector<std::pair<const char*, std::uint8_t>> cases = {
        {"Tab", 0x0F},       {"Enter", 0x1C},      {"Space", 0x39},     {"Backspace", 0x0E},
        {"Ins", 0x52},       {"Del", 0x53},        {"A", 0x1E},         {"Ctrl+[", 0x1A},
        {"Shift+F1", 0x54},  {"Ctrl+F1", 0x5E},    {"Alt+F1", 0x68},    {"Alt+F10", 0x71},
        {"Ctrl+Left", 0x73}, {"Ctrl+Right", 0x74}, {"Ctrl+Home", 0x77}, {"Ctrl+End", 0x75},
        {"Ctrl+PgUp", 0x84}, {"Ctrl+PgDn", 0x76},  {"F11", 0x85},       {"F12", 0x86},
        {"before F1", 0x3A}, {"after F10", 0x45},  {"none", 0x00},
    };
    for (const auto& [name, scanCode] : cases) {
        EXPECT_EQ(lookUpCommand(scanCode).index, kNoCommand) << name;
    }
}

// The rows of the movement commands and Esc hold their handlers, at the positions of their
// keys in the KeyTable.
TEST(CommandTable, MovementRowsHoldTheirHandlers) {
    const struct {
        int index;
        const char* name;
        CommandHandler handler;
    } rows[] = {
        {0, "scrollLeft", &withoutMarker<scrollLeft>},
        {1, "scrollRight", &withoutMarker<scrollRight>},
        {2, "goToTop", &withoutMarker<goToTop>},
        {3, "goToEnd", &withoutMarker<goToEnd>},
        {4, "quitViewer", &withoutMarker<quitViewer>},
        {5, "pageUp", &withoutMarker<pageUp>},
        {6, "pageDown", &withoutMarker<pageDown>},
        {7, "lineDown", &withoutMarker<lineDown>},
        {8, "lineUp", &withoutMarker<lineUp>},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(kCommandTable[row.index].name, row.name) << row.index;
        EXPECT_EQ(kCommandTable[row.index].handler, row.handler) << row.name;
    }
}

// Each key as the keyboard can deliver it (grey key, keypad with NumLock off and on, letters
// with Shift, Ctrl and Alt) does what the plain key does.
TEST(CommandLoop, KeysAreToldApartByScanCodeAlone) {
    struct Variant {
        const char* name;
        KeyEvent plain;
        KeyEvent variant;
    };
    const std::vector<Variant> variants = {
        {"grey Down", kDown, {0xE0, 0x50}},
        {"keypad 2", kDown, {'2', 0x50}},
        {"keypad 3", kPgDn, {'3', 0x51}},
        {"grey PgDn", kPgDn, {0xE0, 0x51}},
        {"keypad 1", kEnd, {'1', 0x4F}},
        {"keypad 6", kRight, {'6', 0x4D}},
        {"keypad 8", kUp, {'8', 0x48}},
        {"keypad 9", kPgUp, {'9', 0x49}},
        {"keypad 4", kLeft, {'4', 0x4B}},
        {"keypad 7", kHome, {'7', 0x47}},
        {"Esc as scan code 0x01", kEsc, {0x00, 0x01}},
    };
    // From line 30, column 40 of a 60-line document every one of these keys changes the view.
    const ViewState start{.topLine = 30, .columnOffset = 40};
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i) {
        lines.push_back(std::string(70, static_cast<char>('A' + i % 26)) + std::to_string(i));
    }
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        ViewerRun plain(storedText(lines), {v.plain});
        plain.runFrom(start);
        ViewerRun variant(storedText(lines), {v.variant});
        variant.runFrom(start);
        ASSERT_EQ(variant.screenCount(), plain.screenCount());
        EXPECT_TRUE(screenDifferences(plain.screenBefore(0), plain.screenBefore(1)).size() > 0);
        EXPECT_EQ(screenDifferences(plain.screenBefore(1), variant.screenBefore(1)),
                  std::vector<std::string>{});
    }
}

// Dropped keys are read and nothing on the screen changes, not even the fill that a redraw
// would repaint in the attribute the last escape left.
TEST(CommandLoop, DroppedKeysChangeNothing) {
    const std::vector<KeyEvent> keys = {
        {0x09, 0x0F}, kEnter,       typed(' '),   kBackspace,   kIns,
        kDel,         typed('a'),   typed('Z'),   {0x1B, 0x1A}, {0x00, 0x54},
        {0x00, 0x5E}, {0x00, 0x68}, {0x00, 0x73}, {0x00, 0x74}, {0x00, 0x77},
        {0x00, 0x75}, {0x00, 0x84}, {0x00, 0x76}, {0x00, 0x85}, {0x00, 0x86},
    };
    std::vector<std::string> lines = numberedLines(40);
    lines[3] = "~1Etext";
    ViewerRun run(storedText(lines), keys);
    run.runFrom({.topLine = 2, .columnOffset = 0});
    ASSERT_EQ(run.screenCount(), keys.size() + 2);  // every key read, then Esc, then the end
    for (std::size_t n = 1; n <= keys.size(); ++n) {
        EXPECT_EQ(screenDifferences(run.screenBefore(0), run.screenBefore(n)),
                  std::vector<std::string>{})
            << "after key " << n - 1;
        EXPECT_EQ(run.viewBefore(n).textAttribute, 0x1E);
        EXPECT_EQ(run.viewBefore(n).topLine, 2);
    }
}

TEST(CommandLoop, EscBlanksTheStatusRowAndLeavesTheFrame) {
    ViewerRun run(storedText({"~1Ealpha", "beta"}), {kEsc, kDown});
    run.run();
    ASSERT_EQ(run.screenCount(), 2u);  // Esc ended the loop: the Down after it was never read
    const TextScreen& before = run.screenBefore(0);
    const TextScreen& after = run.finalScreen();
    for (int column = 0; column < kScreenColumns; ++column) {
        EXPECT_EQ(after.cell(kStatusRow, column), (Cell{' ', 0x07})) << column;
    }
    EXPECT_EQ(after.cursor().row, 23);
    EXPECT_EQ(after.cursor().column, 0);
    for (int row = 0; row < kStatusRow; ++row) {
        EXPECT_EQ(rowText(after, row), rowText(before, row)) << row;
        EXPECT_EQ(rowAttributes(after, row), rowAttributes(before, row)) << row;
    }
}

TEST(CommandLoop, CursorWaitsAtTheStatusRowsLastColumn) {
    ViewerRun run(storedText(numberedLines(30)), {kDown, kRight, kUp});
    run.run();
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(run.screenBefore(n).cursor().row, kStatusRow) << n;
        EXPECT_EQ(run.screenBefore(n).cursor().column, 79) << n;
    }
}

std::vector<std::uint8_t> fillOf(const TextScreen& screen) {
    return rowAttributes(screen, 23);  // the last row of these short documents is blank
}

// The document's opening escape colours the clear at start-up and after every Home; without
// one, Home clears in whatever the last drawing left.
TEST(CommandLoop, HomeRunsTheInitialColourCheckAgain) {
    struct HomeCase {
        const char* name;
        std::vector<std::string> lines;
        std::uint8_t atStart;
        std::uint8_t afterRedraw;  // PgDn redraws in what the first frame left
        std::uint8_t afterHome;
    };
    const std::vector<HomeCase> cases = {
        {"opening escape", {"~1Fab", "~2Ecd"}, 0x1F, 0x2E, 0x1F},
        {"no opening escape", {"ab", "~2Ecd"}, 0x07, 0x2E, 0x2E},
        {"opening escape only in a later line", {"a", "~#1", "~2E"}, 0x07, 0x2E, 0x2E},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerRun run(storedText(c.lines), {kPgDn, kHome, kHome});
        run.run();
        EXPECT_EQ(fillOf(run.screenBefore(0)), std::vector<std::uint8_t>(80, c.atStart));
        EXPECT_EQ(fillOf(run.screenBefore(1)), std::vector<std::uint8_t>(80, c.afterRedraw));
        EXPECT_EQ(fillOf(run.screenBefore(2)), std::vector<std::uint8_t>(80, c.afterHome));
        EXPECT_EQ(fillOf(run.screenBefore(3)), std::vector<std::uint8_t>(80, c.afterHome));
    }
}

TEST(CommandLoop, HomeRedrawsEvenAtTheTop) {
    ViewerRun run(storedText({"ab", "~2Ecd"}), {kHome});
    run.run();
    EXPECT_EQ(fillOf(run.screenBefore(0)), std::vector<std::uint8_t>(80, 0x07));
    EXPECT_EQ(fillOf(run.screenBefore(1)), std::vector<std::uint8_t>(80, 0x2E));
}

}  // namespace
}  // namespace selfdoc::testing
