#include "dos/command_tail.h"

#include <gtest/gtest.h>

#include <string>

namespace selfdoc {
namespace {

// The tail as DOS keeps it: the count, the characters (a leading space as COMMAND.COM
// leaves it), CR.
ProgramMode modeOf(const std::string& typed) {
    std::string tail(1, static_cast<char>(typed.size()));
    tail += typed + '\r';
    return commandTailMode(reinterpret_cast<const std::uint8_t*>(tail.data()));
}

TEST(CommandTail, TheWordsOfThePspTailChooseTheMode) {
    const struct {
        const char* typed;
        ProgramMode mode;
    } cases[] = {
        {"", ProgramMode::View},
        {" ", ProgramMode::View},
        {" --text", ProgramMode::Text},
        {"\t--text\t", ProgramMode::Text},
        {" --version --text", ProgramMode::Version},
        {" --text   --help", ProgramMode::Help},
        {" /?", ProgramMode::Help},
        {"/?", ProgramMode::Help},
        {" /?x", ProgramMode::View},
        {" -text", ProgramMode::View},
        {" --TEXT", ProgramMode::View},
        {" x--text", ProgramMode::View},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(modeOf(c.typed), c.mode);
    }
}

TEST(CommandTail, TheCountAndTheCrBothEndTheTail) {
    // DOS leaves whatever was there after the CR; a count that says less ends the tail first.
    const std::string afterCr = std::string(1, 8) + " a\r--text";
    EXPECT_EQ(commandTailMode(reinterpret_cast<const std::uint8_t*>(afterCr.data())),
              ProgramMode::View);
    const std::string shortCount = std::string(1, 4) + " --t--text\r";
    EXPECT_EQ(commandTailMode(reinterpret_cast<const std::uint8_t*>(shortCount.data())),
              ProgramMode::View);
    // A tail full to its 127 characters of one-letter words still finds --help at its end.
    std::string full;
    while (full.size() < 127 - 7) {
        full += " x";
    }
    full += " --help";
    EXPECT_EQ(modeOf(full), ProgramMode::Help);
}

}  // namespace
}  // namespace selfdoc
