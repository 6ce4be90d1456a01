// The Unix key loop against a terminal of the test's own: which waits it makes (the Esc delay,
// the lone Esc's grace), the keys it makes of what arrives, and how it answers the suspend key,
// stop and continue signals and the end of the terminal.
#include "terminal/terminal_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "pc/pc_keys.h"
#include "support/case_name.h"
#include "support/terminal_model.h"
#include "terminal/terminal_profile.h"

namespace selfdoc {
namespace {

// What happens next at the terminal: bytes arrive (`after` milliseconds into the wait for
// them: a shorter wait runs out first), a wait runs out, or a signal comes.
struct Arrival {
    enum class Kind { Bytes, Quiet, Stop, Continue } kind;
    std::string bytes;
    int after = 0;
};

Arrival bytes(std::string b, int after = 0) {
    return {Arrival::Kind::Bytes, std::move(b), after};
}
const Arrival kQuiet{Arrival::Kind::Quiet, {}};
const Arrival kStop{Arrival::Kind::Stop, {}};
const Arrival kContinue{Arrival::Kind::Continue, {}};

// Bytes that arrived stay readable until read, as on a terminal; every wait that finds none
// takes the next arrival. With none left the terminal has gone. Given a model, it shows what
// is written there, and what the model answers arrives at once.
class FakeTerminal {
  public:
    explicit FakeTerminal(std::vector<Arrival> arrivals, testing::TerminalModel* model = nullptr)
        : arrivals_(arrivals.begin(), arrivals.end()), model_(model) {}

    void enter() { ++enters; }
    void restoreModes() { ++restores; }
    void suspend() { ++suspends; }
    TerminalSize size() const { return {25, 80}; }
    void write(std::string_view b) {
        writes.emplace_back(b);
        if (model_ != nullptr) {
            model_->feed(b);
            unread_ += model_->takeAnswers();
        }
    }
    TerminalWait wait(int milliseconds) {
        waits.push_back(milliseconds);
        if (!unread_.empty()) {
            return TerminalWait::Input;
        }
        if (arrivals_.empty()) {
            gone_ = true;
            return TerminalWait::Signal;
        }
        Arrival& coming = arrivals_.front();
        if (milliseconds >= 0 && coming.after > milliseconds) {
            coming.after -= milliseconds;
            return TerminalWait::Timeout;
        }
        const Arrival next = coming;
        arrivals_.pop_front();
        switch (next.kind) {
            case Arrival::Kind::Bytes:
                unread_ = next.bytes;
                return TerminalWait::Input;
            case Arrival::Kind::Quiet:
                return TerminalWait::Timeout;
            case Arrival::Kind::Stop:
                stopRequested_ = true;
                return TerminalWait::Signal;
            case Arrival::Kind::Continue:
                continued_ = true;
                return TerminalWait::Signal;
        }
        return TerminalWait::Signal;
    }
    std::size_t read(std::span<std::uint8_t> into) {
        const std::size_t n = std::min(into.size(), unread_.size());
        std::copy_n(unread_.begin(), n, into.begin());
        unread_.erase(0, n);
        return n;
    }
    bool finished() const { return gone_; }
    bool takeResized() { return false; }
    bool takeStopRequest() { return std::exchange(stopRequested_, false); }
    bool takeContinued() { return std::exchange(continued_, false); }

    std::vector<int> waits;
    std::vector<std::string> writes;
    int enters = 0;
    int restores = 0;
    int suspends = 0;

  private:
    std::deque<Arrival> arrivals_;
    testing::TerminalModel* model_;
    std::string unread_;
    bool gone_ = false;
    bool stopRequested_ = false;
    bool continued_ = false;
};

constexpr int kForever = -1;
constexpr int kEscDelay = 25;      // milliseconds a cut sequence waits for its rest
constexpr int kLoneEscGrace = 2;   // milliseconds a lone ESC waits before it is the Esc key
constexpr int kAnswerDelay = 500;  // milliseconds answers to the terminal's questions may take

constexpr TerminalQuestions kFamily{.family = true};
constexpr TerminalQuestions kUtf8Mode{.utf8Mode = true};

struct KeyLoopCase {
    const char* name;
    std::vector<Arrival> arrivals;
    std::vector<KeyEvent> keys;  // read until the terminal has gone, that Esc not counted
    std::vector<int> waits;
    TerminalQuestions asked = {};
};

const KeyLoopCase kKeyLoopCases[] = {
    {"a whole sequence in one read", {bytes("\x1B[A")}, {keys::kUp}, {kForever, kForever}},
    {"keys of one read one after another",
     {bytes("jk")},
     {keys::typed('j'), keys::typed('k')},
     {kForever, kForever}},
    {"a lone Esc with nothing after it within the grace",
     {bytes("\x1B"), kQuiet},
     {keys::kEsc},
     {kForever, kLoneEscGrace, kForever}},
    {"an Esc whose sequence follows within the grace",
     {bytes("\x1B"), bytes("[B")},
     {keys::kDown},
     {kForever, kLoneEscGrace, kEscDelay, kForever}},
    {"a sequence cut short waits the Esc delay, then is Alt with its key",
     {bytes("\x1B["), kQuiet},
     {{0x00, scanCodeOf('[')}},
     {kForever, kEscDelay, kForever}},
    {"the rest of a sequence within the Esc delay",
     {bytes("\x1B[1;5"), bytes("A")},
     {{0x00, scan::kNamedKeys[0].ctrl}},  // Ctrl+Up
     {kForever, kEscDelay, kForever}},
    {"bytes that are no key are dropped",
     {bytes("\xFF"
            "q")},
     {keys::typed('q')},
     {kForever, kForever}},
    // The answers to the questions asked, split by a relay: later than the Esc delay, their
    // letters (T prints, F finds) would have been keys.
    {"an answer whose parts come further apart than the Esc delay",
     {bytes("\x1BP>|XTe"), bytes("rm(379)\x1B\\", 100), bytes("\x1B[>41;379;0c", 100), bytes("q")},
     {keys::typed('q')},
     {kAnswerDelay, kAnswerDelay, kAnswerDelay, kForever, kForever},
     kFamily},
    {"the last answer split, then a lone Esc has its grace again",
     {bytes("\x1B[>41;3"), bytes("79;0c", 300), bytes("\x1B"), kQuiet},
     {keys::kEsc},
     {kAnswerDelay, kAnswerDelay, kForever, kLoneEscGrace, kForever},
     kFamily},
    {"a cursor report split",
     {bytes("\x1B[2;2"), bytes("1R", 100), bytes("q")},
     {keys::typed('q')},
     {kAnswerDelay, kAnswerDelay, kForever, kForever},
     kUtf8Mode},
    {"a lone Esc while answers are awaited is the Esc key after its grace",
     {bytes("\x1B"), kQuiet},
     {keys::kEsc},
     {kAnswerDelay, kLoneEscGrace, kForever},
     kFamily},
    {"an Alt key while answers are awaited waits with them",
     {bytes("\x1B["), kQuiet},
     {{0x00, scanCodeOf('[')}},
     {kAnswerDelay, kAnswerDelay, kForever},
     kFamily},
    {"no answer within the answer delay: the Esc delay again",
     {kQuiet, bytes("\x1B"), kQuiet},
     {keys::kEsc},
     {kAnswerDelay, kForever, kLoneEscGrace, kForever},
     kFamily},
    {"a key ends the wait for answers",
     {bytes("j"), bytes("\x1B"), kQuiet},
     {keys::typed('j'), keys::kEsc},
     {kAnswerDelay, kForever, kLoneEscGrace, kForever},
     kFamily},
};

class KeyLoop : public ::testing::TestWithParam<KeyLoopCase> {};

TEST_P(KeyLoop, MakesKeysAndWaitsAsLongAsItShould) {
    const KeyLoopCase& c = GetParam();
    FakeTerminal terminal(c.arrivals);
    BasicTerminalConsole<FakeTerminal> console(terminal, ColourDepth::TrueColour, GlyphSet::Utf8,
                                               {}, c.asked);
    std::vector<KeyEvent> got;
    for (KeyEvent key = console.readKey(); !terminal.finished(); key = console.readKey()) {
        got.push_back(key);
        ASSERT_LT(got.size(), 10u) << "keys without end";
    }
    EXPECT_EQ(got, c.keys);
    EXPECT_EQ(terminal.waits, c.waits);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, KeyLoop, ::testing::ValuesIn(kKeyLoopCases),
                         testing::caseName<KeyLoopCase>);

// A split answer is still the terminal's answer: xterm's row, with REP, from the next frame.
TEST(KeyLoopAnswers, AnAnswerInPartsStillNamesTheTerminal) {
    FakeTerminal terminal({bytes("\x1BP>|XTe"), bytes("rm(379)\x1B\\", 100), bytes("a")});
    BasicTerminalConsole<FakeTerminal> console(terminal, ColourDepth::TrueColour, GlyphSet::Utf8,
                                               {}, kFamily);
    EXPECT_EQ(console.readKey(), keys::typed('a'));
    console.writeCharAttr('=', 0x07, 60);
    console.readKey();
    EXPECT_TRUE(std::regex_search(terminal.writes.back(), std::regex("=\x1B\\[[0-9]+b")))
        << terminal.writes.back();
}

// The Linux console in either of its modes, on the model: the answer to the probe chooses
// the glyphs, and the box lines and accented letters show right from the frame after it.
TEST(KeyLoopAnswers, TheConsolesModeChoosesTheGlyphs) {
    for (const bool utf8 : {true, false}) {
        testing::TerminalBehaviour behaviour = testing::behaviourOf(TerminalFamily::Linux);
        behaviour.decodesUtf8 = utf8;
        testing::TerminalModel model(25, 80, behaviour);
        FakeTerminal terminal({bytes("q")}, &model);
        BasicTerminalConsole<FakeTerminal> console(terminal, ColourDepth::Sixteen, GlyphSet::Utf8,
                                                   familySequences(TerminalFamily::Linux),
                                                   kUtf8Mode);
        console.setCursor(3, 2);
        for (const std::uint8_t c : std::string_view("\xDA\xC4\xBF caf\x82 \xB3 L0002 -.")) {
            console.writeCharAttr(c, 0x1F, 1);
            const CursorPosition at = console.readCursor();
            console.setCursor(at.row, at.column + 1);
        }
        EXPECT_EQ(console.readKey(), keys::typed('q'));
        EXPECT_EQ(testing::differences(model, console.screen(), 0, ColourDepth::Sixteen,
                                       utf8 ? GlyphSet::Utf8 : GlyphSet::DecGraphics),
                  "")
            << (utf8 ? "UTF-8 mode" : "8-bit mode");
        EXPECT_EQ(model.errors(), std::vector<std::string>{}) << (utf8 ? "UTF-8" : "8-bit");
    }
}

// Whether a frame begins by clearing the terminal, as a repaint of every cell does.
bool repaintedInFull(const std::string& frame) {
    return frame.find("\x1B[2J") != std::string::npos;
}

TEST(KeyLoopSuspend, CtrlZSuspendsAndTheNextFrameRepaintsEverything) {
    FakeTerminal terminal({bytes("\x1A"), bytes("q")});
    BasicTerminalConsole<FakeTerminal> console(terminal, ColourDepth::TrueColour, GlyphSet::Utf8);
    console.writeCharAttr('A', 0x07, 1);
    EXPECT_EQ(console.readKey(), keys::typed('q'));  // Ctrl+Z itself is no key
    EXPECT_EQ(terminal.suspends, 1);
    ASSERT_EQ(terminal.writes.size(), 2u);
    EXPECT_TRUE(repaintedInFull(terminal.writes[1]));
}

TEST(KeyLoopSuspend, AStopRequestSuspendsAndAContinueEntersAgainAndRepaints) {
    FakeTerminal terminal({kStop, kContinue, bytes("q")});
    BasicTerminalConsole<FakeTerminal> console(terminal, ColourDepth::TrueColour, GlyphSet::Utf8);
    console.writeCharAttr('A', 0x07, 1);
    EXPECT_EQ(console.readKey(), keys::typed('q'));
    EXPECT_EQ(terminal.suspends, 1);
    EXPECT_EQ(terminal.enters, 1);
    ASSERT_EQ(terminal.writes.size(), 3u);
    EXPECT_TRUE(repaintedInFull(terminal.writes[1]));
    EXPECT_TRUE(repaintedInFull(terminal.writes[2]));
}

// Ctrl+L's repaint: the modes go out again and the next frame clears and repaints, though no
// cell changed.
TEST(KeyLoopRepaint, ARepaintInFullSendsTheModesAndEveryCellAgain) {
    FakeTerminal terminal({bytes("a"), bytes("b")});
    BasicTerminalConsole<FakeTerminal> console(terminal, ColourDepth::TrueColour, GlyphSet::Utf8);
    console.writeCharAttr('A', 0x07, 1);
    EXPECT_EQ(console.readKey(), keys::typed('a'));
    console.repaintInFull();
    EXPECT_EQ(terminal.restores, 1);
    EXPECT_EQ(console.readKey(), keys::typed('b'));
    ASSERT_EQ(terminal.writes.size(), 2u);
    EXPECT_TRUE(repaintedInFull(terminal.writes[1]));
    EXPECT_NE(terminal.writes[1].find('A'), std::string::npos);
}

TEST(KeyLoopEnd, EveryReadAfterTheTerminalWentIsEscWithoutAnotherWait) {
    FakeTerminal terminal({});
    BasicTerminalConsole<FakeTerminal> console(terminal, ColourDepth::TrueColour, GlyphSet::Utf8);
    EXPECT_EQ(console.readKey(), keys::kEsc);
    EXPECT_EQ(console.readKey(), keys::kEsc);
    EXPECT_EQ(terminal.waits.size(), 1u);
}

}  // namespace
}  // namespace selfdoc
