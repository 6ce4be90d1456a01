// The query that asks a terminal not named by its environment which program it is, in tmux:
// the pane's program is told TERM=xterm-256color and no TMUX, so it asks, and the test plays
// the terminal's answers. tmux's pipe-pane keeps what the program writes.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/end_to_end.h"
#include "support/tmux_driver.h"

namespace selfdoc {
namespace {

using testing::KeyStroke;
using testing::TmuxSession;

// Rows that hold long runs of one glyph, which REP shortens where the terminal has it.
std::vector<std::string> runsDocument() {
    std::vector<std::string> lines;
    for (int n = 0; n < 60; ++n) {
        lines.push_back("line " + std::to_string(n) + " " + std::string(30 + n % 20, '='));
    }
    return lines;
}

const std::vector<std::string> kUnnamedXterm{"TERM=xterm-256color", "TMUX="};

class TerminalQuery : public ::testing::Test {
  protected:
    void start() {
        tmux_ = std::make_unique<TmuxSession>(document_.program, 80, 25, kUnnamedXterm);
        ASSERT_TRUE(tmux_->waitForText("Row=0001"));
        tmux_->tmux({"pipe-pane", "-O", "cat >> " + (dir_ / "written").string()});
    }
    // Sends `strokes` and checks the pane against the headless viewer after each.
    std::string keys(const std::vector<KeyStroke>& strokes) {
        sent_.insert(sent_.end(), strokes.begin(), strokes.end());
        const auto headless = testing::runHeadless(document_, testing::keysOf(sent_));
        return testing::compareEachKey(*tmux_, *headless, sent_, ColourDepth::Palette256, 0,
                                       sent_.size() - strokes.size());
    }
    std::string written() const {
        std::ifstream in(dir_ / "written", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool repeats(const std::string& bytes) {
        return std::regex_search(bytes, std::regex("\x1B\\[[0-9]*b"));
    }

    testing::TempDir dir_;
    testing::ShownDocument document_ = testing::packTestDocument(dir_, runsDocument());
    std::unique_ptr<TmuxSession> tmux_;
    std::vector<KeyStroke> sent_;
};

const KeyStroke kDown{"Down", keys::kDown};
const KeyStroke kPageDown{"PageDown", keys::kPgDn};

// tmux answers the query itself ("tmux 3.3a"): its row, with REP, which a TERM of
// xterm-256color alone does not get.
TEST_F(TerminalQuery, TmuxAnswersAndItsSequencesAreUsed) {
    start();
    EXPECT_EQ(keys({kDown, kPageDown}), "");
    EXPECT_TRUE(repeats(written()));
}

// Answers that come after tmux's, or after a key, or that are no answer (echoes, garbage in
// an answer's shape, "XTerm" holding T, the print command, "Find" F) run no command: the
// screen after the keys is the headless one.
TEST_F(TerminalQuery, LateEchoedOrGarbledAnswersRunNoCommand) {
    start();
    for (const char* reply :
         {"\x1B[>q\x1B[>c", "\x1BP>|Find Tprint Cont\x1B\\", "\x1B[>7;;;;99999999999c",
          "\x1B[>41;379c", "\x1BP>\x1B\\", "\x1BP>|XTerm(379)\x1B\\", "\x1B[>83;40900;0c"}) {
        tmux_->sendBytes(reply);
    }
    EXPECT_EQ(keys({kDown}), "");
    tmux_->sendBytes("\x1BP>|XTerm(379)\x1B\\");
    EXPECT_EQ(keys({kPageDown, kDown}), "");
}

}  // namespace
}  // namespace selfdoc
