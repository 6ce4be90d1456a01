// Moving through a document in a real terminal: after every key the whole pane, glyphs,
// colours, the Row and Col counters and the cursor, is what the headless viewer shows after
// the same keys. The one-line scrolls reach the terminal as scrolls of a band of rows, so
// this holds the terminal's scroll path to the picture of a full repaint.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "support/end_to_end.h"

namespace selfdoc {
namespace {

using testing::KeyStroke;
using testing::kTrueColour;
using testing::TmuxSession;

// 100 numbered lines, long enough to scroll sideways, with colour changes: a few lines
// colour a word and go back to grey, line 45 leaves green on in force until line 80 resets
// it, so the rows a scroll exposes are filled in whatever colour the drawing left.
std::vector<std::string> hundredLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
        std::string n = std::to_string(i);
        n.insert(0, 3 - n.size(), '0');
        std::string line = "line " + n + " ";
        if (i % 7 == 3) {
            line += "~1Fblue~07 ";
        }
        if (i == 45) {
            line += "~2Fgreen from here ";
        }
        if (i == 80) {
            line += "~07grey again ";
        }
        if (i % 11 == 5) {
            line += "a ~~ tilde ";
        }
        while (line.size() < 70) {
            line += n.substr(i % 3, 1) + "abcdefghij"[i % 10];
        }
        lines.push_back(line + "|end");
    }
    return lines;
}

const KeyStroke kDown{"Down", testing::kDown};
const KeyStroke kUp{"Up", testing::kUp};
const KeyStroke kPgDn{"PageDown", testing::kPgDn};
const KeyStroke kPgUp{"PageUp", testing::kPgUp};
const KeyStroke kEnd{"End", testing::kEnd};
const KeyStroke kHome{"Home", testing::kHome};
const KeyStroke kRight{"Right", testing::kRight};
const KeyStroke kLeft{"Left", testing::kLeft};

struct ScrollCase {
    const char* name;
    std::vector<KeyStroke> keys;
};

void PrintTo(const ScrollCase& c, std::ostream* out) {
    *out << c.name;
}

const ScrollCase kScrollCases[] = {
    {"LineByLine", {kDown, kDown, kDown, kUp, kUp, kUp, kUp}},
    {"Pages", {kPgDn, kPgDn, kPgUp, kPgDn, kPgDn, kPgDn, kPgDn, kPgUp, kHome, kPgUp}},
    {"AtTheEnd", {kEnd, kDown, kUp, kUp, kDown, kDown, kPgDn, kHome}},
    {"ThroughAColourLeftOn", {kPgDn, kPgDn, kDown, kDown, kDown, kUp, kPgDn, kDown, kUp, kUp}},
    {"Sideways", {kRight, kRight, kDown, kDown, kUp, kRight, kPgDn, kUp, kLeft, kLeft, kLeft}},
};

// Each case on each target's program.
class Scrolling : public ::testing::TestWithParam<std::tuple<ScrollCase, testing::ProgramTarget>> {
};

TEST_P(Scrolling, EachKeyLeavesTheHeadlessPicture) {
    const auto& [scroll, target] = GetParam();
    if (const std::string why = testing::unavailable(target); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, hundredLines(), "Test document", target);
    const auto headless = testing::runHeadless(document, testing::keysOf(scroll.keys));
    const auto tmux = testing::startInPane(document, 80, 25);
    EXPECT_EQ(testing::compareEachKey(*tmux, *headless, scroll.keys, target.rendering), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, Scrolling,
                         ::testing::Combine(::testing::ValuesIn(kScrollCases),
                                            ::testing::ValuesIn(testing::endToEndTargets())),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    testing::targetCaseName(std::get<1>(param.param));
                         });

class ScrollingOnEachTarget : public ::testing::TestWithParam<testing::ProgramTarget> {
  protected:
    void SetUp() override {
        if (const std::string why = testing::unavailable(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Targets, ScrollingOnEachTarget,
                         ::testing::ValuesIn(testing::endToEndTargets()),
                         [](const auto& param) { return testing::targetCaseName(param.param); });

// Terminals of other sizes: not for DOS, whose screen is 80 x 25 whatever shows it.
class ScrollingOnEachTerminal : public ScrollingOnEachTarget {};

INSTANTIATE_TEST_SUITE_P(Targets, ScrollingOnEachTerminal,
                         ::testing::ValuesIn(testing::terminalTargets()),
                         [](const auto& param) { return testing::targetCaseName(param.param); });

// The title row hidden on a terminal of 24 rows; on Linux also in sixteen colours.
TEST_P(ScrollingOnEachTerminal, On24RowsLineScrollsLeaveTheHeadlessPicture) {
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, hundredLines(), "Test document", GetParam());
    const std::vector<KeyStroke> keys{kPgDn, kDown, kDown, kUp, kEnd, kUp};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    const bool wine = GetParam().wine;
    TmuxSession tmux(document.program, 80, 24,
                     wine ? testing::paneEnvironment(GetParam()) : std::vector<std::string>{});
    for (const auto& [name, bytes] : testing::keyBytesFor(GetParam())) {
        tmux.sendKeyAs(name, bytes);
    }
    EXPECT_EQ(testing::compareEachKey(tmux, *headless, keys,
                                      wine ? GetParam().rendering : ColourDepth::Sixteen, 1),
              "");
}

// In a terminal larger than the screen, which stands at its top left.
TEST_P(ScrollingOnEachTerminal, InALargerTerminalLineScrollsLeaveTheHeadlessPicture) {
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, hundredLines(), "Test document", GetParam());
    const std::vector<KeyStroke> keys{kPgDn, kPgDn, kDown, kDown, kUp, kEnd, kUp, kHome};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    const auto tmux = testing::startInPane(document, 100, 30);
    EXPECT_EQ(testing::compareEachKey(*tmux, *headless, keys, GetParam().rendering), "");
}

// A long fixed walk of movement keys and marker jumps over a document with long lines and
// markers far to the right: the terminal keeps up with the headless picture throughout.
TEST_P(ScrollingOnEachTarget, OnALongWalkEveryStepLeavesTheHeadlessPicture) {
    std::vector<std::string> lines = hundredLines();
    lines[10] += std::string(40, '.') + "~#1marker one";
    lines[70] = "~#1" + lines[70];
    lines[33] += std::string(1100, '-') + "~#2far right ~3Ecyan";
    lines[95] += " ~#2 and ~#1";
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, lines, "Test document", GetParam());
    const KeyStroke choices[] = {kDown,
                                 kDown,
                                 kDown,
                                 kUp,
                                 kUp,
                                 kPgDn,
                                 kPgUp,
                                 kRight,
                                 kRight,
                                 kLeft,
                                 kEnd,
                                 kHome,
                                 {"F1", testing::functionKey(1)},
                                 {"F2", testing::functionKey(2)}};
    std::mt19937 random(20261222);  // the same walk every run
    std::vector<KeyStroke> keys;
    for (int i = 0; i < 120; ++i) {
        keys.push_back(choices[random() % std::size(choices)]);
    }
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    const auto tmux = testing::startInPane(document, 80, 25);
    EXPECT_EQ(testing::compareEachKey(*tmux, *headless, keys, GetParam().rendering), "");
}

// Keys that come faster than the screen is drawn, as with key repeat, arrive in one read:
// each still counts, and the pane ends on the headless picture after all of them.
TEST(ScrollingInABurst, ManyKeysAtOnceEndOnTheHeadlessPicture) {
    const testing::TempDir dir;
    const testing::ShownDocument document = testing::packTestDocument(dir, hundredLines());
    std::vector<KeyStroke> keys;
    for (int i = 0; i < 30; ++i) {
        keys.push_back(i % 10 == 9 ? kUp : kDown);
    }
    keys.insert(keys.end(), {kPgDn, kRight, kUp, kUp, kEnd, kUp, kLeft, kDown});
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    TmuxSession tmux(document.program, 80, 25, kTrueColour);
    ASSERT_EQ(tmux.waitForScreen(headless->screenBefore(0), ColourDepth::TrueColour), "");
    std::vector<std::string> names;
    for (const KeyStroke& k : keys) {
        names.push_back(k.sent);
    }
    tmux.sendKeys(names);
    EXPECT_EQ(tmux.waitForScreen(headless->screenBefore(keys.size()), ColourDepth::TrueColour), "");
}

// A document that opens with a colour escape: the window is cleared in that colour at the
// start and after Home, also after scrolls have drawn other colours.
TEST(ScrollingFromAnOpeningColour, HomeClearsInTheOpeningColourAgain) {
    const testing::TempDir dir;
    std::vector<std::string> lines = hundredLines();
    lines[0] = "~1Eyellow on blue from the start";
    lines[30] += " ~4Fwhite on red";
    lines.resize(40);
    const testing::ShownDocument document = testing::packTestDocument(dir, lines);
    const std::vector<KeyStroke> keys{kDown, kPgDn, kDown, kEnd, kUp, kHome, kDown, kUp};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    const auto pane = testing::startInPane(document, 80, 25);
    EXPECT_EQ(testing::compareEachKey(*pane, *headless, keys), "");
}

}  // namespace
}  // namespace selfdoc
