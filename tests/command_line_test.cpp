// Splitting a Windows command line into the program's arguments, as the C runtime does for
// main: the cases that differ from a plain split on blanks.
#include "windows/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace selfdoc {
namespace {

// One row of the table: a UTF-16 command line and the UTF-8 arguments it must split into, the
// program's name first.
struct SplitCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::u16string line;
    std::vector<std::string> arguments;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in SplitCase's namespace; a
// failure then shows the row's name.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

// With three backslashes before a quote, a pair gives one backslash and the third keeps the quote
// as text. No quoting opens, so the blank before c still separates. In the program's name a
// backslash is plain, and the quote after it closes the quoting.
const SplitCase kCases[] = {
    {"NothingAtAll", u"", {}},
    {"TheProgramAlone", u"notes.exe", {"notes.exe"}},
    {"BlanksAndTabsSeparate", u"notes.exe  --help\t x ", {"notes.exe", "--help", "x"}},
    {"AQuotedProgramNameKeepsItsBlanks",
     u"\"C:\\My notes\\notes.exe\" --text",
     {"C:\\My notes\\notes.exe", "--text"}},
    {"TheProgramNameTakesNoEscapes", u"\"C:\\dir\\\"x --help", {"C:\\dir\\x", "--help"}},
    {"QuotesJoinBlanksIntoAnArgument", u"p \"a b\"c d", {"p", "a bc", "d"}},
    {"AnEmptyQuotedArgumentCounts", u"p \"\" x", {"p", "", "x"}},
    {"BackslashesAloneAreThemselves", u"p a\\\\b\\", {"p", "a\\\\b\\"}},
    {"EvenBackslashesBeforeAQuoteHalveAndQuote", u"p a\\\\\"b c\"", {"p", "a\\b c"}},
    {"OddBackslashesBeforeAQuoteHalveAndKeepIt", u"p a\\\\\\\"b c", {"p", "a\\\"b", "c"}},
    {"TwoQuotesInsideQuotesAreOne", u"p \"a\"\"b\" c", {"p", "a\"b", "c"}},
    {"AnOpenQuoteRunsToTheEnd", u"p \"a b", {"p", "a b"}},
    {"NonAsciiBecomesUtf8", u"p caf\u00E9 \U0001F600", {"p", "caf\xC3\xA9", "\xF0\x9F\x98\x80"}},
    {"ALoneSurrogateBecomesTheReplacementCharacter",
     std::u16string(u"p a") + char16_t{0xD800} + u"b",
     {"p",
      "a\xEF\xBF\xBD"
      "b"}},
};

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, GivesTheArgumentsTheRuntimeWould) {
    const CommandLineArguments split(GetParam().line);
    // Collected as strings, the arguments compare by text, and a missing or extra empty one fails
    // too.
    std::vector<std::string> arguments;
    for (int i = 0; i < split.count(); ++i) {
        arguments.emplace_back(split.values()[i]);
    }
    EXPECT_EQ(arguments, GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineSplit, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace selfdoc
