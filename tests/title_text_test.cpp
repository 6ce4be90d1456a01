/*
 * Checks how the 80-byte title row is made from a title or from a file name. Two tables drive
 * makeTitleText: titles it accepts are compared byte for byte with a row built by expectedTitle,
 * and titles it refuses are compared by their whole error. titleFromFileName is checked apart,
 * since it gives a row even for names that makeTitleText would refuse.
 */
#include "pack/title_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace selfdoc {
namespace {

// The 80 bytes written out: zero, `left` spaces, the title, spaces to byte 78, zero.
TitleText expectedTitle(std::string_view stored, std::size_t left) {
    TitleText text;
    text.fill(' ');
    text[0] = 0;
    text[79] = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The title begins at byte 1 + left: "abc" with left 37 fills bytes 38 to 40, between
        // spaces in 1 to 37 and 41 to 78.
        text[1 + left + i] = static_cast<std::uint8_t>(stored[i]);
    }
    return text;
}

struct TitleCase {
    const char* name;
    // A view owns no text; the table gives string literals, which live as long as the program.
    std::string_view title;
    ConversionOptions options;
    std::string_view stored;
    std::size_t left;  // spaces before the title
};

// Cases print as their names, in test output and test lists.
void PrintTo(const TitleCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class GoodTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(GoodTitle, IsCentredBetweenTheZeroBytes) {
    const auto& c = GetParam();
    const auto text = makeTitleText(c.title, c.options);
    // The message is read only when the check fails; std::get would throw on a variant that holds
    // a TitleText.
    ASSERT_TRUE(std::holds_alternative<TitleText>(text)) << std::get<PackError>(text).message;
    EXPECT_EQ(std::get<TitleText>(text), expectedTitle(c.stored, c.left));
}

// left is (78 - stored length) / 2 rounded down, counted after conversion and tab expansion: 9
// shown characters give 34, and 3 give 37 with 38 spaces behind them.
INSTANTIATE_TEST_SUITE_P(Table, GoodTitle,
                         testing::Values(TitleCase{"Empty", "", {}, "", 39},
                                         TitleCase{"EvenLength", "ab", {}, "ab", 38},
                                         TitleCase{"OddLengthLeansLeft", "abc", {}, "abc", 37},
                                         TitleCase{"Utf8BoxCharacters",
                                                   "\xE2\x95\x90 Guide \xE2\x95\x90",
                                                   {},
                                                   "\xCD Guide \xCD",
                                                   34},
                                         TitleCase{"Utf8WhateverTheDocumentsEncoding",
                                                   "\xE2\x95\x90\xC3\xA9",
                                                   {Encoding::Cp437, false},
                                                   "\xCD\x82",
                                                   38},
                                         TitleCase{"TabExpanded", "a\tb", {}, "a       b", 34}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(MakeTitleText, FullWidthTitleFillsBytesOneToSeventyEight) {
    // 78 characters leave no room for spaces, so left is 0 and the title touches both zero bytes.
    const std::string title(78, 'x');
    const auto text = std::get<TitleText>(makeTitleText(title, {}));
    EXPECT_EQ(text, expectedTitle(title, 0));
}

struct BadTitleCase {
    const char* name;
    std::string title;
    std::string message;
};

// Cases print as their names, in test output and test lists.
void PrintTo(const BadTitleCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class BadTitle : public testing::TestWithParam<BadTitleCase> {};

TEST_P(BadTitle, IsRefused) {
    const auto& c = GetParam();
    const auto text = makeTitleText(c.title, {});
    ASSERT_TRUE(std::holds_alternative<PackError>(text));
    // The two leading numbers stay 0; a column, where there is one, is told in the message.
    EXPECT_EQ(std::get<PackError>(text), (PackError{0, 0, c.message}));
}

// Length is counted after tabs are expanded: 72 characters, a tab that fills columns 73 to 80 and
// one more character make 81, though the string has only 74 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTitle,
    testing::Values(
        BadTitleCase{"OneOverTheLimit", std::string(79, 'x'),
                     "title too long: 79 characters, the limit is 78 characters"},
        BadTitleCase{"TabsCountExpanded", std::string(72, 'x') + "\tx",
                     "title too long: 81 characters, the limit is 78 characters"},
        BadTitleCase{"Unmappable", "a\xE4\xB8\xAD",
                     "column 2: U+4E2D '\xE4\xB8\xAD' cannot be shown in code page 437"},
        BadTitleCase{"TwoLines", "a\nb", "a title is one line, this one holds a line end"},
        // No other character set is advised for a title, and no byte order mark makes one
        // UTF-16.
        BadTitleCase{"ByteFF", "a\xFF",
                     "column 2: invalid UTF-8: byte 0xFF cannot begin a character"},
        BadTitleCase{"BytesOfAUtf16Mark", "\xFF\xFE",
                     "column 1: invalid UTF-8: byte 0xFF cannot begin a character"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TitleFromFileName, IsTheNameConverted) {
    // The name is 9 bytes but 8 characters, so (78 - 8) / 2 gives 35.
    EXPECT_EQ(titleFromFileName("caf\xC3\xA9.txt"), expectedTitle("caf\x82.txt", 35));
}

TEST(TitleFromFileName, ReplacesWhatCannotBeShownAndCutsLongNames) {
    // One '?' per character that has no glyph or is no valid UTF-8.
    EXPECT_EQ(titleFromFileName("\xE6\x96\x87\xFF\x1B.txt"), expectedTitle("???.txt", 35));
    // 100 characters are cut to the 78 that fit, where makeTitleText refuses 79.
    EXPECT_EQ(titleFromFileName(std::string(100, 'n')), expectedTitle(std::string(78, 'n'), 0));
}

}  // namespace
}  // namespace selfdoc
