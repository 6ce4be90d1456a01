#include "terminal/terminal_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "terminal/pending_keys.h"
#include "terminal/terminal_profile.h"

namespace selfdoc {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

constexpr char kXterm[] = "\x1BP>|XTerm(379)\x1B\\";

TEST(TerminalIdentity, TheQueryGoesOutOnceAndOnlyWhenAsked) {
    TerminalIdentity asking({.family = true});
    EXPECT_EQ(asking.probe(), "");
    EXPECT_EQ(asking.query(), kIdentifyQuery);
    EXPECT_EQ(asking.query(), "");
    TerminalIdentity probing({.utf8Mode = true});
    EXPECT_EQ(probing.query(), "");
    EXPECT_EQ(probing.probe(), kUtf8ModeProbe);
    EXPECT_EQ(probing.probe(), "");
    TerminalIdentity known({});
    EXPECT_EQ(known.query(), "");
    EXPECT_EQ(known.probe(), "");
    EXPECT_FALSE(known.awaiting());
    EXPECT_EQ(known.answer(bytes(kXterm)), TerminalAnswer{});
}

// What each series of answers gives, after the query went out: only the first answer that
// names a family, and only before the first key.
TEST(TerminalIdentity, OnlyTheFirstNamingAnswerBeforeAKeyCounts) {
    const std::optional<TerminalSequences> xterm = familySequences(TerminalFamily::XtermItself);
    const std::optional<TerminalSequences> screen = familySequences(TerminalFamily::Screen);
    const struct {
        const char* what;
        std::vector<std::string> answers;       // "key" is a key read
        std::optional<TerminalSequences> last;  // what the last answer gives
        std::optional<TerminalSequences> any;   // what any of them gave
    } cases[] = {
        {"xterm's name", {kXterm}, xterm, xterm},
        {"DA2 after XTVERSION", {kXterm, "\x1B[>41;379;0c"}, std::nullopt, xterm},
        {"a second answer", {"\x1B[>83;40900;0c", kXterm}, std::nullopt, screen},
        {"a name no family has, then DA2",
         {"\x1BP>|WezTerm\x1B\\", "\x1B[>83;1;0c"},
         screen,
         screen},
        {"late", {"key", kXterm}, std::nullopt, std::nullopt},
        {"the query echoed", {"\x1B[>q", "\x1B[>c"}, std::nullopt, std::nullopt},
        {"garbage", {"\x1B[>41;3x9;0c", "\x1BP>|\x1B\\", "\x1B[?6c"}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        TerminalIdentity identity({.family = true});
        identity.query();
        std::optional<TerminalSequences> got;
        std::optional<TerminalSequences> last;
        for (const std::string& a : c.answers) {
            if (a == "key") {
                identity.keyRead();
                continue;
            }
            last = identity.answer(bytes(a)).sequences;
            got = got ? got : last;
        }
        EXPECT_EQ(last, c.last) << c.what;
        EXPECT_EQ(got, c.any) << c.what;
    }
}

// The cursor report after the probe: one column for its two bytes is UTF-8, two are a
// console that shows each byte; any other report decides nothing, and only the first counts.
TEST(TerminalIdentity, TheCursorReportSaysWhetherTheTerminalDecodesUtf8) {
    const struct {
        const char* what;
        std::vector<std::string> answers;  // "key" is a key read
        std::optional<GlyphSet> glyphs;    // what the answers gave
    } cases[] = {
        {"one column", {"\x1B[2;21R"}, GlyphSet::Utf8},
        {"two columns", {"\x1B[2;22R"}, GlyphSet::DecGraphics},
        {"any row", {"\x1B[1;22R"}, GlyphSet::DecGraphics},
        {"no character written", {"\x1B[2;20R"}, std::nullopt},
        {"only the first report", {"\x1B[2;21R", "\x1B[2;22R"}, GlyphSet::Utf8},
        {"after a key", {"key", "\x1B[2;22R"}, std::nullopt},
        {"whole, after the answer delay", {"quiet", "\x1B[2;22R"}, GlyphSet::DecGraphics},
        {"garbage", {"\x1B[2;2;22R", "\x1B[;22R", "\x1B[2;R", "\x1B[2;0000022R"}, std::nullopt},
        {"not a report", {"\x1B[>41;379;0c", "\x1B[2;22S"}, std::nullopt},
    };
    for (const auto& c : cases) {
        TerminalIdentity identity({.utf8Mode = true});
        identity.probe();
        std::optional<GlyphSet> got;
        for (const std::string& a : c.answers) {
            if (a == "key") {
                identity.keyRead();
                continue;
            }
            if (a == "quiet") {
                identity.quiet();
                continue;
            }
            const TerminalAnswer answer = identity.answer(bytes(a));
            EXPECT_EQ(answer.sequences, std::nullopt) << c.what;
            got = got ? got : answer.glyphs;
        }
        EXPECT_EQ(got, c.glyphs) << c.what;
    }
}

// How long answers are awaited: until the last one asked for, a key, or a quiet answer delay.
TEST(TerminalIdentity, AnswersAreAwaitedUntilTheLastOneAskedForCame) {
    const struct {
        const char* what;
        TerminalQuestions asked;
        std::vector<std::string> events;  // answers, "key", or "quiet" for a delay without any
        bool awaiting;
    } cases[] = {
        {"nothing yet", {.family = true}, {}, true},
        {"the name, DA2 still to come", {.family = true}, {kXterm}, true},
        {"DA2, the last answer", {.family = true}, {kXterm, "\x1B[>41;379;0c"}, false},
        {"DA2 alone", {.family = true}, {"\x1B[>0;276;0c"}, false},
        {"an answer DA2 gives as DA", {.family = true}, {"\x1B[?6c"}, false},
        {"the cursor report to a family query", {.family = true}, {"\x1B[2;21R"}, true},
        {"the cursor report", {.utf8Mode = true}, {"\x1B[2;21R"}, false},
        {"DA2 to the probe", {.utf8Mode = true}, {"\x1B[>41;379;0c"}, true},
        {"a key", {.family = true, .utf8Mode = true}, {"key"}, false},
        {"a quiet delay", {.family = true, .utf8Mode = true}, {"quiet"}, false},
        {"both asked, the report only", {.family = true, .utf8Mode = true}, {"\x1B[2;21R"}, true},
    };
    for (const auto& c : cases) {
        TerminalIdentity identity(c.asked);
        identity.probe();
        identity.query();
        for (const std::string& e : c.events) {
            if (e == "key") {
                identity.keyRead();
            } else if (e == "quiet") {
                identity.quiet();
            } else {
                identity.answer(bytes(e));
            }
        }
        EXPECT_EQ(identity.awaiting(), c.awaiting) << c.what;
    }
}

// The answers are no keys: the keys around them come through, the answers go to the sink.
TEST(PendingKeys, AnswersBetweenKeysGoToTheSinkAndNotToTheKeys) {
    PendingKeys pending;
    std::vector<std::string> shown;
    pending.showDropped(
        [](void* to, std::span<const std::uint8_t> s) {
            static_cast<std::vector<std::string>*>(to)->emplace_back(s.begin(), s.end());
        },
        &shown);
    const std::string read = std::string("a") + kXterm + "\x1B[>41;379;0cT";
    const auto room = pending.space();
    std::copy(read.begin(), read.end(), room.begin());
    pending.commit(read.size());
    std::vector<KeyEvent> keys;
    while (const auto key = pending.next(true)) {
        keys.push_back(*key);
    }
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].charCode, 'a');
    EXPECT_EQ(keys[1].charCode, 'T');
    EXPECT_EQ(shown, (std::vector<std::string>{kXterm, "\x1B[>41;379;0c"}));
}

}  // namespace
}  // namespace selfdoc
