/*
 * Checks how escape sequences are read: what SGR parameters make of a PC text attribute, and where
 * a sequence in decoded text ends and what it is called. Each colour case feeds a fresh
 * AnsiColours its parameter lists in order and compares the one byte that results. The sequence
 * table turns each string into decoded characters and reads from index 0.
 */
#include "pack/ansi_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selfdoc {
namespace {

struct ColoursCase {
    // Also the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<std::vector<int>> sequences;  // the parameters of each SGR, in order
    std::uint8_t attribute;
};

void PrintTo(const ColoursCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class SgrColours : public testing::TestWithParam<ColoursCase> {};

TEST_P(SgrColours, BecomeThePcAttribute) {
    AnsiColours colours;
    // Settings carry over from one list to the next: {1, 5, 7, 32} and then {22, 25, 27} leave
    // only green, 0x02.
    for (const auto& parameters : GetParam().sequences) {
        colours.apply(parameters);
    }
    EXPECT_EQ(colours.attribute(), GetParam().attribute);
}

// ANSI and the PC number red and blue the other way round, so 31 gives 4 and 34 gives 1. In {1,
// 31, 7} reversal moves red to the background and black to the front, while bold stays with the
// foreground: 0x48.
INSTANTIATE_TEST_SUITE_P(
    Table, SgrColours,
    testing::Values(
        ColoursCase{"NothingSetIsTheNormalGrey", {}, 0x07},
        ColoursCase{"AnsiRedIsPcRed", {{31}}, 0x04}, ColoursCase{"AnsiBlueIsPcBlue", {{34}}, 0x01},
        ColoursCase{"AnsiYellowIsPcBrown", {{33}}, 0x06},
        ColoursCase{"BoldIsBright", {{1, 33, 44}}, 0x1E},
        ColoursCase{"BrightForeground", {{96}}, 0x0B},
        ColoursCase{"ABrightBackgroundIsItsDarkHalf", {{104}}, 0x17},
        ColoursCase{"BlinkIsBitSeven", {{5, 37, 41}}, 0xC7},
        ColoursCase{"ReverseVideo", {{7}}, 0x70},
        ColoursCase{"BoldStaysWithTheForegroundWhenReversed", {{1, 31, 7}}, 0x48},
        ColoursCase{"EmptyParametersReset", {{1, 31}, {}}, 0x07},
        ColoursCase{"DefaultForegroundAndBackground", {{31, 44}, {39}, {49}}, 0x07},
        ColoursCase{"NormalIntensityBlinkAndReverseUndone", {{1, 5, 7, 32}, {22, 25, 27}}, 0x02},
        ColoursCase{"Palette196IsNearestRed", {{38, 5, 196}}, 0x04},
        ColoursCase{"Palette203IsLightRed", {{38, 5, 203}}, 0x0C},
        ColoursCase{"Palette21BackgroundIsBlue", {{48, 5, 21}}, 0x17},
        ColoursCase{"Palette244IsLightGrey", {{38, 5, 244}}, 0x07},
        ColoursCase{"Palette9IsTheBrightRedItNames", {{38, 5, 9}}, 0x0C},
        ColoursCase{"TrueColourOrangeIsBrown", {{38, 2, 200, 100, 0}}, 0x06},
        ColoursCase{"TrueColourBackgroundOfEightOnly", {{48, 2, 255, 255, 255}}, 0x77},
        ColoursCase{"AnUnknownColourFormEndsTheSequence", {{38, 9, 31}}, 0x07},
        ColoursCase{"UnderlineAndItalicChangeNothing", {{4, 3, 32}}, 0x02}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

std::vector<DecodedCharacter> characters(const std::string& text) {
    std::vector<DecodedCharacter> out;
    for (const char c : text) {
        out.push_back({static_cast<unsigned char>(c), {}});
    }
    return out;
}

TEST(AnsiSequence, IsReadWholeAndNamed) {
    const struct {
        std::string text;
        AnsiKind kind;
        // Counts the introducer and the terminator but nothing after them: 14 for the link ended
        // by BEL, 4 for the sequence cut short, whose line feed is left out.
        std::size_t length;
        std::string name;
    } cases[] = {
        {"\x1B[01;34mx", AnsiKind::Colours, 8, "ESC[01;34m"},
        {"\x1B[mx", AnsiKind::Colours, 3, "ESC[m"},
        {"\x1B[12Cx", AnsiKind::CursorForward, 5, "ESC[12C"},
        {"\x1B[2Jx", AnsiKind::Other, 4, "ESC[2J"},
        {"\x1B[?25lx", AnsiKind::Other, 6, "ESC[?25l"},
        {"\x1B]8;;http://x\x07y", AnsiKind::Other, 14, "ESC]"},
        {"\x1B]0;title\x1B\\y", AnsiKind::Other, 11, "ESC]"},
        {"\x1B(Bx", AnsiKind::Other, 3, "ESC(B"},
        {"\x1B[31\nx", AnsiKind::Other, 4, "ESC[31"},  // cut short by the line end
        {"\x1B", AnsiKind::Other, 1, "ESC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sequence = readAnsiSequence(characters(c.text), 0);
        EXPECT_EQ(sequence.kind, c.kind);
        EXPECT_EQ(sequence.length, c.length);
        EXPECT_EQ(sequence.name, c.name);
    }
}

}  // namespace
}  // namespace selfdoc
