// Find and Continue, Go to line and the marker jump in a real terminal: keys as the terminal
// sends them, and after every key the pane is what the headless viewer shows for the same
// keys; at the points that matter the pane is also read for what the command must show.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "support/end_to_end.h"

namespace selfdoc {
namespace {

using testing::KeyStroke;
using testing::kTrueColour;
using testing::PaneCapture;
using testing::TmuxSession;

const KeyStroke kEnter{"Enter", testing::kEnter};
const KeyStroke kEscape{"Escape", testing::kEsc};

std::vector<KeyStroke> key(const char* letter) {
    return testing::typing(letter);
}

std::string counters(int row, int column) {
    char text[32];
    std::snprintf(text, sizeof text, "Row=%04d,Col=%03d", row, column);
    return text;
}

// "line 0" to "line 59", with the word in three of them, written three ways.
std::vector<std::string> linesWithApples() {
    std::vector<std::string> lines = testing::numberedLines(60);
    lines[20] += " the apple tree";
    lines[41] += " APPLE pie";
    lines[50] += " an Apple a day";
    return lines;
}

// Nothing found: the status row says so until the next key, the window stays, the bell rings.
TEST(FindInTheTerminal, FindingNothingSaysSoOnTheStatusRowAndRingsTheBell) {
    const testing::TempDir dir;
    const testing::ShownDocument document = testing::packTestDocument(dir, linesWithApples());
    const std::vector<KeyStroke> keys = key("f") + testing::typing("pear") + std::vector{kEnter} +
                                        key("x") + key("c") +
                                        std::vector<KeyStroke>{{"Down", testing::kDown}};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    TmuxSession tmux(document.program, 80, 25, kTrueColour);
    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys, ColourDepth::TrueColour, 0, 0, 6), "");
    EXPECT_EQ(tmux.capture().text(24), "Not found: \"PEAR\"");
    EXPECT_TRUE(tmux.bellRang());
    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys, ColourDepth::TrueColour, 0, 6), "");
    EXPECT_NE(tmux.capture().text(24).find(counters(2, 1)), std::string::npos);
}

class FindOnEachTarget : public ::testing::TestWithParam<testing::ProgramTarget> {
  protected:
    void SetUp() override {
        if (const std::string why = testing::unavailable(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Targets, FindOnEachTarget, ::testing::ValuesIn(testing::endToEndTargets()),
                         [](const auto& param) { return testing::targetCaseName(param.param); });

TEST_P(FindOnEachTarget, FoundLineOnTopThenTheWordInCapitalsAndContinueToTheNext) {
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, linesWithApples(), "Test document", GetParam());
    const std::vector<KeyStroke> keys = key("f") + testing::typing("apple") + std::vector{kEnter} +
                                        key("c") + key("F") + std::vector{kEscape} + key("C");
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    const auto session = testing::startInPane(document, 80, 25);
    testing::ProgramSession& tmux = *session;
    const testing::Rendering rendering = GetParam().rendering;

    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys, rendering, 0, 0, 7), "");
    PaneCapture pane = tmux.capture();
    EXPECT_EQ(pane.text(1), "line 20 the apple tree");
    EXPECT_NE(pane.text(24).find(counters(21, 1)), std::string::npos) << pane.text(24);

    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys, rendering, 0, 7, 8), "");
    pane = tmux.capture();
    EXPECT_EQ(pane.text(1), "line 41 APPLE pie");
    EXPECT_NE(pane.text(24).find(counters(42, 1)), std::string::npos) << pane.text(24);

    // The prompt shows the text of the search in capitals, in the field's reverse video.
    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys, rendering, 0, 8, 9), "");
    pane = tmux.capture();
    EXPECT_EQ(pane.text(24), "Enter string:  APPLE");
    if (!GetParam().wine) {
        EXPECT_EQ(pane.cells[24][15].foreground, testing::kRgbColour | 0x000000);
        EXPECT_EQ(pane.cells[24][15].background, testing::kRgbColour | 0xAAAAAA);
    }
    if (!GetParam().dos) {  // DOSBox's picture has no cursor
        EXPECT_EQ(pane.cursorColumn, 15);
    }

    // Esc empties the field; Continue then has no text to find, and the view stays.
    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys, rendering, 0, 9), "");
    EXPECT_EQ(tmux.capture().text(1), "line 41 APPLE pie");
}

// Ctrl+C leaves a prompt as Esc does, on every target, and the viewer goes on reading keys:
// Down scrolls and a second prompt opens and takes a text.
TEST_P(FindOnEachTarget, CtrlCLeavesThePromptAndTheViewerGoesOn) {
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, linesWithApples(), "Test document", GetParam());
    const KeyStroke ctrlC{"C-c", {0x03, 0x2E}};
    const std::vector<KeyStroke> keys = key("f") + testing::typing("ap") +
                                        std::vector{ctrlC, KeyStroke{"Down", testing::kDown}} +
                                        key("n") + testing::typing("4") + std::vector{ctrlC} +
                                        key("f") + testing::typing("pie") + std::vector{kEnter};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    const auto session = testing::startInPane(document, 80, 25);
    EXPECT_EQ(testing::compareEachKey(*session, *headless, keys, GetParam().rendering), "");
    EXPECT_EQ(session->capture().text(1), "line 41 APPLE pie");
}

// The terminal changes size while the prompt is open: the repaint shows the prompt and the
// text typed so far, and editing goes on.
TEST(FindInTheTerminal, APromptSurvivesAResize) {
    const testing::TempDir dir;
    const testing::ShownDocument document = testing::packTestDocument(dir, linesWithApples());
    const std::vector<KeyStroke> keys =
        key("f") + testing::typing("ap") + testing::typing("ple") + std::vector{kEnter};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    TmuxSession tmux(document.program, 80, 25, kTrueColour);
    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys, ColourDepth::TrueColour, 0, 0, 3), "");
    tmux.resize(60, 20);
    ASSERT_TRUE(tmux.waitForText("Need 80x24"));
    tmux.resize(80, 24);
    EXPECT_EQ(tmux.waitForScreen(headless->screenBefore(3), ColourDepth::TrueColour, 1), "");
    tmux.resize(80, 25);
    EXPECT_EQ(tmux.waitForScreen(headless->screenBefore(3), ColourDepth::TrueColour), "");
    EXPECT_EQ(testing::compareEachKey(tmux, *headless, keys, ColourDepth::TrueColour, 0, 3), "");
    EXPECT_EQ(tmux.capture().text(1), "line 20 the apple tree");
}

struct GoToCase {
    const char* name;
    const char* typed;
    const char* topRow;  // row 1 as shown, "" for an empty window
    int rowCounter;
};

void PrintTo(const GoToCase& c, std::ostream* out) {
    *out << c.name;
}

// 100 lines: indexCount 101.
const GoToCase kGoToCases[] = {
    {"Fifty", "50", "line 49", 50},    {"Zero", "0", "line 0", 1},
    {"TheEndEntry", "101", "", 101},   {"OneTooFar", "102", "line 0", 1},
    {"NotANumber", "5x", "line 0", 1},
};

class GoToLineInTheTerminal
    : public ::testing::TestWithParam<std::tuple<GoToCase, testing::ProgramTarget>> {};

TEST_P(GoToLineInTheTerminal, TheLineComesToTheTop) {
    const auto& [c, target] = GetParam();
    if (const std::string why = testing::unavailable(target); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, testing::numberedLines(100), "Test document", target);
    const std::vector<KeyStroke> keys = key("n") + testing::typing(c.typed) + std::vector{kEnter};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    const auto session = testing::startInPane(document, 80, 25);
    testing::ProgramSession& tmux = *session;
    ASSERT_EQ(
        testing::compareEachKey(tmux, *headless, keys, target.rendering, 0, 0, keys.size() - 1),
        "");
    EXPECT_EQ(tmux.capture().text(24).substr(0, 19 + std::string(c.typed).size()),
              std::string("Enter line number: ") + c.typed);
    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys, target.rendering, 0, keys.size() - 1),
              "");
    const PaneCapture pane = tmux.capture();
    EXPECT_EQ(pane.text(1), c.topRow);
    EXPECT_NE(pane.text(24).find(counters(c.rowCounter, 1)), std::string::npos) << pane.text(24);
}

INSTANTIATE_TEST_SUITE_P(Numbers, GoToLineInTheTerminal,
                         ::testing::Combine(::testing::ValuesIn(kGoToCases),
                                            ::testing::ValuesIn(testing::endToEndTargets())),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    testing::targetCaseName(std::get<1>(param.param));
                         });

// Digits from the keypad, which the terminal sends in application mode: keypad 2 and 5 type
// their digits, keypad 0 is Ins and types nothing, so 2, 0, 5 give 25 in insert mode.
TEST(GoToLineInTheKeypad, KeypadZeroIsInsAndTheOthersTypeDigits) {
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, testing::numberedLines(100));
    const std::vector<KeyStroke> keys =
        key("N") + std::vector<KeyStroke>{{"KP2", {'2', 0x50}},
                                          {"KP0", {'0', 0x52}},
                                          {"KP5", {'5', 0x4C}},
                                          {"KPEnter", testing::kEnter}};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    TmuxSession tmux(document.program, 80, 25, kTrueColour);
    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys), "");
    const PaneCapture pane = tmux.capture();
    EXPECT_EQ(pane.text(1), "line 24");
    EXPECT_NE(pane.text(24).find(counters(25, 1)), std::string::npos) << pane.text(24);
}

TEST(MarkerJumpInTheTerminal, F3InTheGuideOpensItsThirdSection) {
    const testing::ShownDocument guide = testing::builtInGuide();
    // The line that holds marker 3, and the marker's column in it.
    const std::string text(guide.storedText.begin(), guide.storedText.end());
    const std::size_t marker = text.find("~#3");
    ASSERT_NE(marker, std::string::npos);
    const std::size_t lineStart = text.rfind('\n', marker) + 1;
    int line = 0;
    for (std::size_t i = 0; i < lineStart; ++i) {
        line += text[i] == '\n' ? 1 : 0;
    }
    const int column = static_cast<int>(marker - lineStart);

    const std::vector<KeyStroke> keys{{"F3", testing::functionKey(3)},
                                      {"F3", testing::functionKey(3)}};
    const auto headless = testing::runHeadless(guide, testing::keysOf(keys));
    TmuxSession tmux(guide.program, 80, 25, kTrueColour);
    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys, ColourDepth::TrueColour, 0, 0, 1), "");
    // The marker's line on row 1, drawn from the marker's column, which the Col counter shows.
    const std::vector<std::string> lines = testing::plainLines(guide.command);
    ASSERT_GT(lines.size(), static_cast<std::size_t>(line));
    ASSERT_EQ(column, 0) << "the section heading begins with its marker";
    const PaneCapture pane = tmux.capture();
    EXPECT_EQ(pane.text(1), testing::firstColumns(lines[line]));
    EXPECT_NE(pane.text(24).find(counters(line + 1, column + 1)), std::string::npos)
        << pane.text(24);
    // The only marker 3: the same key again finds it again.
    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys, ColourDepth::TrueColour, 0, 1), "");
    EXPECT_EQ(tmux.capture().text(1), pane.text(1));
}

}  // namespace
}  // namespace selfdoc
