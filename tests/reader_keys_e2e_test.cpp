// The reader's keys beyond the first minute, on every target: the help window, where am I,
// what Find found, ? backwards, half pages and Ctrl+L. After each key the screen is what the
// headless viewer shows for the same keys; at the points that matter it is also read for what
// the key must show.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/end_to_end.h"

namespace selfdoc {
namespace {

using testing::KeyStroke;

const KeyStroke kEnter{"Enter", testing::kEnter};
const KeyStroke kDown{"Down", testing::kDown};
const KeyStroke kSpace{"Space", {' ', 0x39}};
// In a prompt the field keeps the last text: Home empties it before the next is typed.
const KeyStroke kHome{"Home", testing::kHome};

KeyStroke ctrl(char letter) {
    return {std::string("C-") + letter, keys::ctrl(letter)};
}

std::vector<KeyStroke> keys(const char* typed) {
    return testing::typing(typed);
}

std::vector<KeyStroke> operator+(std::vector<KeyStroke> a, const KeyStroke& b) {
    a.push_back(b);
    return a;
}

// 200 numbered lines; a text at column 5 of line 40, another further along it, a six-letter
// one at column 130 of line 120, apples above and pears below.
std::vector<std::string> readerLines() {
    std::vector<std::string> lines = testing::numberedLines(200);
    lines[40] = "12345needle on the line with more";
    lines[120] = std::string(130, '-') + "marker";
    lines[10] += " an apple";
    lines[150] += " a pear";
    return lines;
}

class ReaderKeysOnEachTarget : public ::testing::TestWithParam<testing::ProgramTarget> {
  protected:
    void SetUp() override {
        if (const std::string why = testing::unavailable(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }

    // Packs the document, starts it and sends `strokes`, comparing after each key; the
    // headless run stays for the test to read.
    void run(const std::vector<KeyStroke>& strokes) {
        document_ = testing::packTestDocument(dir_, readerLines(), "Reader test", GetParam());
        headless_ = testing::runHeadless(document_, testing::keysOf(strokes));
        session_ = testing::startInPane(document_, 80, 25);
        strokes_ = strokes;
    }
    // Sends strokes [from, to) and compares after each.
    std::string compare(std::size_t from, std::size_t to = SIZE_MAX) {
        return testing::compareEachKey(*session_, *headless_, strokes_, GetParam().rendering, 0,
                                       from, to);
    }

    testing::TempDir dir_;
    testing::ShownDocument document_;
    std::unique_ptr<testing::ViewerRun> headless_;
    std::unique_ptr<testing::ProgramSession> session_;
    std::vector<KeyStroke> strokes_;
};

INSTANTIATE_TEST_SUITE_P(Targets, ReaderKeysOnEachTarget,
                         ::testing::ValuesIn(testing::endToEndTargets()),
                         [](const auto& param) { return testing::targetCaseName(param.param); });

TEST_P(ReaderKeysOnEachTarget, HelpOpensOverTheWindowAndTheNextKeyOnlyClosesIt) {
    run(std::vector{kSpace} + keys("h") + kDown + keys("h") + keys("q") + kDown);
    ASSERT_EQ(compare(0, 2), "");
    EXPECT_TRUE(session_->capture().contains("h: help"));
    EXPECT_TRUE(session_->capture().contains("line 23 of 200, 11%"));
    ASSERT_EQ(compare(2), "");
    EXPECT_EQ(headless_->viewBefore(3).topLine, 22);  // Down only closed it
    EXPECT_EQ(headless_->viewBefore(6).topLine, 23);  // and q did not end the viewer
}

TEST_P(ReaderKeysOnEachTarget, EqualsAndCtrlGSayWhereTheViewStands) {
    run(keys("=") + kDown + keys("d") + ctrl('g') + keys("G") + keys("=") + keys("x"));
    ASSERT_EQ(compare(0, 1), "");
    EXPECT_EQ(session_->capture().text(24), "Lines 1-23 of 200 (11%)  Column 1");
    ASSERT_EQ(compare(1, 4), "");
    EXPECT_EQ(session_->capture().text(24), "Lines 13-35 of 200 (17%)  Column 1");
    ASSERT_EQ(compare(4, 6), "");
    EXPECT_EQ(session_->capture().text(24), "Lines 178-200 of 200 (100%)  Column 1  (END)");
    EXPECT_EQ(compare(6), "");
}

TEST_P(ReaderKeysOnEachTarget, FindShowsTheMatchAtColumnFiveOnTheTopLineAndAtColumn130) {
    run(keys("/") + keys("needle") + kEnter + keys("/") + kHome + keys("more") + kEnter +
        keys("/") + kHome + keys("marker") + kEnter + keys("x"));
    ASSERT_EQ(compare(0, 8), "");
    EXPECT_EQ(headless_->viewBefore(8).topLine, 40);
    EXPECT_EQ(session_->capture().text(24).substr(0, 9), "Match 1/1");
    ASSERT_EQ(compare(8, 15), "");
    EXPECT_EQ(headless_->viewBefore(15).topLine, 40);  // the top line itself, marked
    EXPECT_EQ(session_->capture().text(24).substr(0, 9), "Match 1/1");
    ASSERT_EQ(compare(15, 24), "");
    EXPECT_EQ(headless_->viewBefore(24).topLine, 120);
    EXPECT_EQ(headless_->viewBefore(24).columnOffset, 60);
    EXPECT_EQ(session_->capture().text(1), std::string(70, '-') + "marker");
    EXPECT_EQ(compare(24), "");  // the next key takes the marks away
}

TEST_P(ReaderKeysOnEachTarget, QuestionMarkFindsAboveThenWrapsToBelow) {
    run(keys("G") + keys("?") + keys("apple") + kEnter + keys("?") + kHome + keys("pear") + kEnter);
    ASSERT_EQ(compare(0), "");
    EXPECT_EQ(headless_->viewBefore(8).topLine, 10);
    EXPECT_EQ(headless_->viewBefore(15).topLine, 150);
}

TEST_P(ReaderKeysOnEachTarget, HalfPagesStopAtBothEnds) {
    run(keys("u") + keys("d") + ctrl('d') + keys("G") + keys("d") + ctrl('u') + keys("u") +
        keys("g") + ctrl('u'));
    ASSERT_EQ(compare(0), "");
    const int expected[] = {0, 0, 11, 22, 177, 177, 166, 155, 0, 0};
    for (std::size_t n = 0; n < std::size(expected); ++n) {
        EXPECT_EQ(headless_->viewBefore(n).topLine, expected[n]) << n;
    }
}

// Another program writes to the terminal behind the viewer's back: colours, a cleared
// screen, a hidden cursor and the line-drawing set. Ctrl+L brings the screen back whole.
// (Under Wine the console writes the terminal itself and sends only the cells it thinks
// changed, so garbage behind its back stays whatever the program writes; the whole window
// written again is tested against a console of the test's own.)
TEST_P(ReaderKeysOnEachTarget, CtrlLRepaintsAfterOutputBehindItsBack) {
    run(std::vector{kDown, ctrl('l'), kDown});
    if (GetParam().dos || GetParam().wine) {
        EXPECT_EQ(compare(0), "");
        return;
    }
    ASSERT_EQ(compare(0, 1), "");
    auto& tmux = dynamic_cast<testing::TmuxSession&>(*session_);
    const int tty = ::open(tmux.paneTty().c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(tty, 0);
    const std::string garbage = "\x1B[2J\x1B[5;5H\x1B[31;47mGARBAGE\x1B(0lqqk\x1B[?25l";
    ASSERT_EQ(::write(tty, garbage.data(), garbage.size()), static_cast<ssize_t>(garbage.size()));
    ::close(tty);
    ASSERT_TRUE(tmux.waitForText("GARBAGE"));
    ASSERT_EQ(compare(1), "");
    EXPECT_TRUE(tmux.capture().cursorVisible);
}

}  // namespace
}  // namespace selfdoc
