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
    TerminalIdentity asking(true);
    EXPECT_EQ(asking.query(), kIdentifyQuery);
    EXPECT_EQ(asking.query(), "");
    TerminalIdentity known(false);
    EXPECT_EQ(known.query(), "");
    EXPECT_EQ(known.answer(bytes(kXterm)), std::nullopt);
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
        TerminalIdentity identity(true);
        identity.query();
        std::optional<TerminalSequences> got;
        std::optional<TerminalSequences> last;
        for (const std::string& a : c.answers) {
            if (a == "key") {
                identity.keyRead();
                continue;
            }
            last = identity.answer(bytes(a));
            got = got ? got : last;
        }
        EXPECT_EQ(last, c.last) << c.what;
        EXPECT_EQ(got, c.any) << c.what;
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
