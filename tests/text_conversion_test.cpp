/*
 * Checks the conversion of a document's bytes to stored code page 437 text, and the lookup of an
 * encoding by its name. convertText returns either the stored bytes or a PackError, so each test
 * first asserts which of the two it holds and then compares the whole value. The refused documents
 * form a parameterised table; the accepted ones are built in loops that cover nearly the full byte
 * range.
 */
#include "pack/text_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pc/cp437.h"

namespace selfdoc {
namespace {

using namespace std::literals;
using Bytes = std::vector<std::uint8_t>;

// Takes its length from the view, so a NUL inside the document is kept when the view was made with
// the sv suffix.
Bytes bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// The two pieces of advice that the invalid UTF-8 rows expect. They are compared as part of the
// error, so a change in wording has to be made here as well.
const Advice kCp437Hint{AdviceKind::Encoding, "the file looks like cp437: try --encoding cp437"};
const Advice kWindowsHint{AdviceKind::Encoding,
                          "the file looks like windows-1252: try --encoding windows-1252"};

struct RefusedCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // A view and not a C string, because "ok\0"sv is three bytes long; measured up to the NUL it
    // would be two, and the NUL case would test nothing.
    std::string_view document;
    // Starts with line and column, both counted from 1. They point to where the refused character
    // begins: for "x", E2, 95, "y" that is column 2, not the "y" at which the sequence breaks off.
    PackError error;
};

// Cases print as their names, in test output and test lists.
void PrintTo(const RefusedCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

// Adds nothing of its own; it gives the parameterised test a suite name and the row type.
class RefusedUtf8 : public testing::TestWithParam<RefusedCase> {};

// The ASSERT has to come before std::get, which throws when the variant holds the other
// alternative. Comparing the whole PackError checks place, message and advice together.
TEST_P(RefusedUtf8, NamesThePlaceAndTheReason) {
    const auto& c = GetParam();
    const auto stored = convertText(bytesOf(c.document), {Encoding::Utf8, false});
    ASSERT_TRUE(std::holds_alternative<PackError>(stored));
    EXPECT_EQ(std::get<PackError>(stored), c.error);
}

// The code points in the messages follow from the payload bits. C0 AF gives 0 << 6 | 0x2F, so
// U+002F, which fits in one byte and is overlong. ED A0 80 gives 0xD << 12 | 0x20 << 6, so U+D800.
// F4 90 80 80 gives 4 << 18 | 0x10 << 12, so 0x110000, one past the last code point. Rows that
// stop after the message expect no advice.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedUtf8,
    testing::Values(
        RefusedCase{"StrayContinuationByte",
                    "ab\n\x80",
                    {2, 1, "invalid UTF-8: byte 0x80 cannot begin a character"s, {}, kWindowsHint}},
        RefusedCase{"ImpossibleLeadByte",
                    "a\xFF",
                    {1, 2, "invalid UTF-8: byte 0xFF cannot begin a character"s, {}, kWindowsHint}},
        RefusedCase{"CutShortAtEndOfFile",
                    "\xE2\x95",
                    {1,
                     1,
                     "invalid UTF-8: the character begun by byte 0xE2 is cut short"s,
                     {},
                     kWindowsHint}},
        RefusedCase{"CutShortByAnAsciiByte",
                    "x\xE2\x95y",
                    {1,
                     2,
                     "invalid UTF-8: the character begun by byte 0xE2 is cut short"s,
                     {},
                     kWindowsHint}},
        RefusedCase{"Cp437BoxByteReadAsUtf8",
                    "\xC9\xCD\xBB",
                    {1,
                     1,
                     "invalid UTF-8: the character begun by byte 0xC9 is cut short"s,
                     {},
                     kCp437Hint}},
        RefusedCase{"OverlongSlash",
                    "\xC0\xAF",
                    {1, 1, "invalid UTF-8: overlong encoding of U+002F"s, {}, kCp437Hint}},
        RefusedCase{"OverlongThreeBytes",
                    "\xE0\x80\xAF",
                    {1, 1, "invalid UTF-8: overlong encoding of U+002F"s, {}, kWindowsHint}},
        RefusedCase{"Surrogate",
                    "\xED\xA0\x80",
                    {1, 1, "invalid UTF-8: U+D800 is a surrogate"s, {}, kWindowsHint}},
        RefusedCase{"BeyondUnicode",
                    "\xF4\x90\x80\x80",
                    {1, 1, "invalid UTF-8: a code beyond U+10FFFF"s, {}, kWindowsHint}},
        RefusedCase{"FourByteCharacterHasNoGlyph",
                    "\xF0\x9F\x98\x80",
                    {1, 1, "U+1F600 '\xF0\x9F\x98\x80' cannot be shown in code page 437"}},
        RefusedCase{
            "C1ControlIsNotEchoed", "\xC2\x85", {1, 1, "U+0085 cannot be shown in code page 437"}},
        RefusedCase{"EscapeControl",
                    "\x1B[1m",
                    {1,
                     1,
                     "control character U+001B (ESC) cannot be shown",
                     {},
                     {AdviceKind::FromAnsi, "looks like ANSI colour codes: try --from ansi"}}},
        RefusedCase{"EscapeOfNoColourCode",
                    "\x1B[2J",
                    {1, 1,
                     "control character U+001B cannot be shown; for the glyph of byte 0x1B write "
                     "U+2190 '\xE2\x86\x90'"}},
        RefusedCase{"FormFeedControl",
                    "page\n\x0C",
                    {2, 1,
                     "control character U+000C cannot be shown; for the glyph of byte 0x0C write "
                     "U+2640 '\xE2\x99\x80'"}},
        RefusedCase{"DeleteControl",
                    "\x7F",
                    {1, 1,
                     "control character U+007F cannot be shown; for the glyph of byte 0x7F write "
                     "U+2302 '\xE2\x8C\x82'"}},
        RefusedCase{"GlyphOfCarriageReturn",
                    "a\xE2\x99\xAA",
                    {1, 2,
                     "U+266A '\xE2\x99\xAA' is the glyph of byte 0x0D, which the stored text "
                     "keeps for line ends"}},
        RefusedCase{"GlyphOfLineFeed",
                    "ok\n\xE2\x97\x99",
                    {2, 1,
                     "U+25D9 '\xE2\x97\x99' is the glyph of byte 0x0A, which the stored text "
                     "keeps for line ends"}},
        RefusedCase{"NulIsBinary",
                    "ok\0"sv,
                    {1, 3, "NUL byte (0x00): this is a binary file, not a text document"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ConvertText, EveryGlyphOfTheCodePageComesBackAsItsByte) {
    // All 256 glyphs (except NUL and the line-end and tab bytes), written as UTF-8 and read
    // back, give bytes 0x01 to 0xFF in order: the mapping is the code page's, both ways.
    std::string document;
    Bytes expected;
    for (unsigned b = 1; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        // The stored text keeps 0x0A and 0x0D for line ends, so their glyphs are refused, as two
        // rows of the table above show.
        if (byte == 0x09 || byte == 0x0A || byte == 0x0D) {
            continue;
        }
        // A glyph that reads as a space but belongs to another byte, such as 0xFF, is written as
        // U+00A0 (C2 A0). A plain space would come back as 0x20 and the expected byte would not
        // match.
        document += cp437::utf8Glyph(byte) == " " && byte != ' '
                        ? "\xC2\xA0"
                        : std::string(cp437::utf8Glyph(byte));
        expected.push_back(byte);
    }
    // The document has no line end, yet the stored text closes its last line with CR LF: 252
    // glyphs become 254 bytes.
    expected.push_back(0x0D);
    expected.push_back(0x0A);
    const auto stored = convertText(bytesOf(document), {Encoding::Utf8, false});
    // The streamed message is evaluated only when the assertion fails, and then the variant does
    // hold a PackError.
    ASSERT_TRUE(std::holds_alternative<Bytes>(stored)) << std::get<PackError>(stored).message;
    EXPECT_EQ(std::get<Bytes>(stored), expected);
}

// Control bytes such as 0x1B and 0x7F, which are refused as characters in UTF-8 input, pass
// through unchanged here.
TEST(ConvertText, Cp437KeepsControlBytesAsGlyphs) {
    Bytes document;
    for (unsigned b = 1; b < 256; ++b) {
        // Only the two line-end bytes are left out; unlike the test above, the tab 0x09 stays in
        // and must come back as it is. That makes 253 bytes.
        if (b != 0x0A && b != 0x0D) {
            document.push_back(static_cast<std::uint8_t>(b));
        }
    }
    // The expected text is the input itself plus the closing CR LF, 255 bytes in all.
    auto expected = document;
    expected.insert(expected.end(), {0x0D, 0x0A});
    const auto stored = convertText(document, {Encoding::Cp437, true});
    ASSERT_TRUE(std::holds_alternative<Bytes>(stored)) << std::get<PackError>(stored).message;
    EXPECT_EQ(std::get<Bytes>(stored), expected);
}

// Letter case does not matter for "utf-8", and "IBM437" is accepted as another name for cp437.
TEST(EncodingNamed, ReadsItsOwnTwoAndLeavesTheRestToIconv) {
    const struct {
        const char* name;
        // Iconv and nullopt are different answers: the first is a known encoding left to the
        // library, the second a name that nothing knows, which includes the empty one.
        std::optional<Encoding> encoding;
    } cases[] = {
        {"utf-8", Encoding::Utf8},   {"UTF-8", Encoding::Utf8},   {"utf8", Encoding::Utf8},
        {"cp437", Encoding::Cp437},  {"IBM437", Encoding::Cp437}, {"windows-1252", Encoding::Iconv},
        {"latin1", Encoding::Iconv}, {"utf-16", Encoding::Iconv}, {"klingon", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodingNamed(c.name), c.encoding) << c.name;
    }
}

}  // namespace
}  // namespace selfdoc
