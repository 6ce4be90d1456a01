// The keys a reader used to terminal pagers tries, in a real terminal: after each key the pane
// is what the headless viewer shows for the same keys, and q and Ctrl+C end the viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/end_to_end.h"

namespace selfdoc {
namespace {

using testing::KeyStroke;
using testing::kTrueColour;
using testing::TmuxSession;

std::vector<std::string> pagerLines() {
    std::vector<std::string> lines = testing::numberedLines(90);
    lines[60] += " the needle";
    return lines;
}

TEST(PagerKeysInTheTerminal, SpaceBJKGAndSlashMoveAndFindAsTheirCommandsDo) {
    const testing::TempDir dir;
    const testing::ShownDocument document = testing::packTestDocument(dir, pagerLines());
    const std::vector<KeyStroke> keys =
        std::vector<KeyStroke>{{"Space", {' ', 0x39}}, {"Space", {' ', 0x39}}, {"j", {'j', 0x24}},
                               {"j", {'j', 0x24}},     {"k", {'k', 0x25}},     {"b", {'b', 0x30}},
                               {"G", {'G', 0x22}},     {"g", {'g', 0x22}},     {"/", {'/', 0x35}}} +
        testing::typing("needle") + std::vector<KeyStroke>{{"Enter", testing::kEnter}} +
        std::vector<KeyStroke>{{"/", {'/', 0x35}}, {"C-c", {0x03, 0x2E}}, {"C-b", {0x02, 0x30}}};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    const auto pane = testing::startInPane(document, 80, 25);
    EXPECT_EQ(testing::compareEachKey(*pane, *headless, keys), "");
    // Where the keys led: G to the end, g back, / to the needle, Ctrl+C out of the prompt
    // with the view kept, Ctrl+B a page up from there.
    EXPECT_EQ(headless->viewBefore(7).topLine, 89 - 22);
    EXPECT_EQ(headless->viewBefore(8).topLine, 0);
    EXPECT_EQ(headless->viewBefore(16).topLine, 60);
    EXPECT_EQ(headless->viewBefore(18).topLine, 60);
    EXPECT_EQ(headless->viewBefore(19).topLine, 60 - 22);
}

struct EndingKey {
    const char* name;
    std::vector<std::string> sent;  // tmux key names
};

const EndingKey kEndingKeys[] = {
    {"q", {"q"}},
    {"shift_q", {"Q"}},
    {"ctrl_c", {"C-c"}},
};

class EndingKeys : public ::testing::TestWithParam<EndingKey> {};

TEST_P(EndingKeys, EndTheViewerWithStatusZeroAndTheTerminalRestored) {
    const testing::TempDir dir;
    const testing::ShownDocument document = testing::packTestDocument(dir, pagerLines());
    TmuxSession tmux("sh -c '" + document.program + "; echo status=$?; sleep 600'", 80, 25);
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    tmux.sendKeys(GetParam().sent);
    EXPECT_TRUE(tmux.waitForText("status=0"));
    EXPECT_FALSE(tmux.capture().alternateScreen);
}

INSTANTIATE_TEST_SUITE_P(Keys, EndingKeys, ::testing::ValuesIn(kEndingKeys),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace selfdoc
