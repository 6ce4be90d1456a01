// The command loop seen from the keyboard: which keys select which command, what a dropped key
// and Esc leave on the screen, and the initial-colour check at start-up and on Home.
#include "viewer/command_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/viewer_fixture.h"
#include "viewer/command_table.h"
#include "viewer/find_text.h"
#include "viewer/frame.h"
#include "viewer/go_to_line.h"
#include "viewer/help_window.h"
#include "viewer/navigation.h"
#include "viewer/place.h"
#include "viewer/print_document.h"
#include "viewer/repaint.h"

namespace selfdoc::testing {
namespace {

struct LookUpCase {
    const char* keyName;  // the row's; null for the function keys after F1, named with it
    KeyEvent key;
    CommandHandler command;  // null: a marker jump, each function key to its own marker
};

TEST(LookUpCommand, KeysSelectTheirCommands) {
    const std::vector<LookUpCase> cases = {
        {"Left", kLeft, &scrollLeft},
        {"Right", kRight, &scrollRight},
        {"Home", kHome, &goToTop},
        {"End", kEnd, &goToEnd},
        {"Esc", kEsc, &quitViewer},
        {"PgUp", kPgUp, &pageUp},
        {"PgDn", kPgDn, &pageDown},
        {"Down", kDown, &lineDown},
        {"Up", kUp, &lineUp},
        {"T", {'t', 0x14}, &printDocument},
        {"T", {'T', 0x14}, &printDocument},
        {"F", {'f', 0x21}, &findText},
        {"C", {'C', 0x2E}, &continueFind},
        {"N", {0x0E, 0x31}, &goToLine},  // Ctrl+N: the scan code alone decides
        {"F1 ... F10", {0x00, 0x3B}, nullptr},
        {nullptr, {0x00, 0x3C}, nullptr},
        {nullptr, {0x00, 0x43}, nullptr},
        {nullptr, {0x00, 0x44}, nullptr},
        {"Ctrl+C", {0x03, 0x2E}, &quitViewer},
        {"C", {0x00, 0x2E}, &continueFind},  // Alt+C: only Ctrl+C ends
        {"q", {'q', 0x10}, &quitViewer},
        {"q", {'Q', 0x10}, &quitViewer},
        {"/", {'/', 0x35}, &findText},
        {"?", {'?', 0x35}, &findBackwards},
        {"Space", {' ', 0x39}, &pageDown},
        {"b", {'b', 0x30}, &pageUp},
        {"b", {0x02, 0x30}, &pageUp},  // Ctrl+B runs b's command
        {"j", {'J', 0x24}, &lineDown},
        {"k", {'k', 0x25}, &lineUp},
        {"g", {'g', 0x22}, &goToTop},
        {"G", {'G', 0x22}, &goToEnd},
        {"d", {'d', 0x20}, &halfPageDown},
        {"d", {'D', 0x20}, &halfPageDown},
        {"Ctrl+D", {0x04, 0x20}, &halfPageDown},
        {"u", {'u', 0x16}, &halfPageUp},
        {"Ctrl+U", {0x15, 0x16}, &halfPageUp},
        {"=", {'=', 0x0D}, &showPlace},
        {"Ctrl+G", {0x07, 0x22}, &showPlace},
        {"Ctrl+L", {0x0C, 0x26}, &repaintScreen},
        {"h", {'h', 0x23}, &showHelp},
    };
    const Command* const markerJump = lookUpCommand(functionKey(1));
    ASSERT_NE(markerJump, nullptr);
    for (const LookUpCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(int{c.key.scanCode}) + " " +
                     ::testing::PrintToString(int{c.key.charCode}));
        const Command* command = lookUpCommand(c.key);
        ASSERT_NE(command, nullptr);
        EXPECT_STREQ(command->keyName, c.keyName);
        if (c.command != nullptr) {
            EXPECT_EQ(command->handler, c.command);
        } else {
            EXPECT_EQ(command->help, markerJump->help);
        }
    }
}

TEST(LookUpCommand, KeysOutsideTheTableAreNoCommand) {
    const std::vector<std::pair<const char*, std::uint8_t>> cases = {
        {"Tab", 0x0F},        {"Enter", 0x1C},     {"Backspace", 0x0E}, {"Ins", 0x52},
        {"Del", 0x53},        {"A", 0x1E},         {"Ctrl+[", 0x1A},    {"Shift+F1", 0x54},
        {"Ctrl+F1", 0x5E},    {"Alt+F1", 0x68},    {"Alt+F10", 0x71},   {"Ctrl+Left", 0x73},
        {"Ctrl+Right", 0x74}, {"Ctrl+Home", 0x77}, {"Ctrl+End", 0x75},  {"Ctrl+PgUp", 0x84},
        {"Ctrl+PgDn", 0x76},  {"F11", 0x85},       {"F12", 0x86},       {"before F1", 0x3A},
        {"after F10", 0x45},  {"none", 0x00},
    };
    for (const auto& [name, scanCode] : cases) {
        EXPECT_EQ(lookUpCommand({0x00, scanCode}), nullptr) << name;
    }
}

// Keys told apart by their character: Alt+G shares g's key, Alt+/ the key of / and ?, + the
// key of =, H and Ctrl+H (Backspace's character) h's.
TEST(LookUpCommand, KeysWithAnotherCharacterOfATableKeyAreNoCommand) {
    const std::vector<std::pair<const char*, KeyEvent>> cases = {
        {"Alt+G", {0x00, 0x22}}, {"Alt+/", {0x00, 0x35}},  {"+", {'+', 0x0D}},
        {"H", {'H', 0x23}},      {"Ctrl+H", {0x08, 0x23}}, {"l", {'l', 0x26}},
    };
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(lookUpCommand(key), nullptr) << name;
    }
}

TEST(CommandTable, NoTwoRowsMatchTheSameKey) {
    for (const Command& row : kCommandTable) {
        const KeyEvent key{row.charCode == kAnyCharacter ? std::uint8_t{0}
                                                         : static_cast<std::uint8_t>(row.charCode),
                           row.scanCode};
        EXPECT_EQ(lookUpCommand(key), &row) << row.keyName;
    }
}

// The key bar sends keyOf(row): the key as a keyboard gives it, which must select the row.
TEST(CommandTable, EachRowsKeyAsTypedSelectsIt) {
    for (const Command& row : kCommandTable) {
        EXPECT_EQ(lookUpCommand(keyOf(row)), &row) << row.keyName;
    }
    const std::vector<std::pair<const char*, KeyEvent>> cases = {
        {"Esc", {0x1B, 0x01}},  {"F", {'f', 0x21}},       {"PgDn", {0x00, 0x51}},
        {"?", {'?', 0x35}},     {"Ctrl+C", {0x03, 0x2E}}, {"F1 ... F10", {0x00, 0x3B}},
        {"Space", {' ', 0x39}},
    };
    for (const auto& [name, key] : cases) {
        const std::string wanted = name;
        const auto row = std::find_if(
            kCommandTable.begin(), kCommandTable.end(),
            [&wanted](const Command& c) { return c.keyName != nullptr && c.keyName == wanted; });
        ASSERT_NE(row, kCommandTable.end()) << name;
        EXPECT_EQ(keyOf(*row), key) << name;
    }
}

TEST(CommandTable, ARowWithACharacterCodeWantsBoth) {
    const Command row{0x22, 'g', "g", "test", nullptr};
    EXPECT_TRUE(row.matches({'g', 0x22}));
    EXPECT_FALSE(row.matches({'G', 0x22}));
    EXPECT_FALSE(row.matches({'g', 0x23}));
    const Command anyCase{0x22, kAnyCharacter, "G", "test", nullptr};
    EXPECT_TRUE(anyCase.matches({'G', 0x22}));
    EXPECT_TRUE(anyCase.matches({0x07, 0x22}));
}

struct MoveCase {
    KeyEvent key;
    std::int16_t topLine;
    std::int16_t columnOffset;
};

// Each movement key, from line 30 and column 40 of a 100-line document, moves the view as the
// guide says it does.
TEST(CommandLoop, MovementKeysMoveTheView) {
    const std::vector<MoveCase> cases = {
        {kLeft, 30, 20},
        {kRight, 30, 60},
        {kHome, 0, 0},
        {kEnd, 77, 0},
        {kPgUp, 8, 40},
        {kPgDn, 52, 40},
        {kDown, 31, 40},
        {kUp, 29, 40},
        {typed('d'), 41, 40},
        {typed('u'), 19, 40},
        {keys::ctrl('d'), 41, 40},
        {keys::ctrl('u'), 19, 40},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.key.scanCode);
        ViewerRun run(storedText(numberedLines(100)), {c.key});
        run.runFrom({.topLine = 30, .columnOffset = 40});
        ASSERT_EQ(run.screenCount(), 3u);
        EXPECT_EQ(run.viewBefore(1).topLine, c.topLine);
        EXPECT_EQ(run.viewBefore(1).columnOffset, c.columnOffset);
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
        {0x09, 0x0F}, kEnter,       typed('x'),   kBackspace,   kIns,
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

// What a terminal pastes arrives as characters with scan code 0: none of them, not even the
// letters of commands or an Esc's character, is a command.
TEST(CommandLoop, PastedCharactersAreNoCommand) {
    std::vector<KeyEvent> keys;
    for (int c = 0x20; c < 0x100; ++c) {
        keys.push_back({static_cast<std::uint8_t>(c), 0x00});
    }
    ViewerRun run(storedText(numberedLines(40)), keys);
    run.runFrom({.topLine = 2, .columnOffset = 0});
    ASSERT_EQ(run.screenCount(), keys.size() + 2);
    for (std::size_t n = 1; n <= keys.size(); ++n) {
        EXPECT_EQ(screenDifferences(run.screenBefore(0), run.screenBefore(n)),
                  std::vector<std::string>{})
            << "after character " << int{keys[n - 1].charCode};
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
