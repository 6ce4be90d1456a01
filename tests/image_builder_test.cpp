/*
 * Checks how a text document becomes the stored image: three header words, the text in code page
 * 437 with CR LF line ends, then an index of line starts. The table tests send whole files through
 * prepareDocument by way of preparedImage, and compare the result with an image written out by
 * expectedImage or with the exact error. The limit tests mostly skip that conversion and hand
 * already stored text from linesOf to buildImage. The last test feeds random bytes through the
 * whole path and reads the accepted images back through DocumentImage.
 */
#include "pack/image_builder.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pack/packer.h"

namespace selfdoc {
namespace {

using namespace std::literals;
using Bytes = std::vector<std::uint8_t>;

// The length comes from the view, so a NUL inside a document survives only if the caller's literal
// carries its own length, as one with the sv suffix does.
Bytes bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// The image the packer prepares from `document`, or the first error it finds in it.
Outcome<Bytes> preparedImage(std::span<const std::uint8_t> document,
                             const ConversionOptions& options) {
    PackRequest request;
    request.title = "Title";
    request.conversion = options;
    auto prepared = prepareDocument(request, document);
    // Only the first error is kept, so front() relies on the list holding at least one entry
    // whenever prepareDocument returns the error alternative.
    if (auto* errors = std::get_if<PackErrors>(&prepared)) {
        return std::move(errors->front());
    }
    return std::move(std::get<PreparedDocument>(prepared).image);
}

// Words are stored low byte first: 300 becomes 0x2C, 0x01. Bits above the sixteenth are dropped
// without notice, so callers must pass values up to 65535.
void putWord(Bytes& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The image as the format describes it, from the text and the line starts written out.
Bytes expectedImage(std::string_view text, std::vector<std::size_t> starts) {
    Bytes image;
    putWord(image, text.size());
    putWord(image, starts.size());
    // The third word is the index offset, counted from the start of the text and not of the image.
    // The index follows the text directly, so the offset equals the text length.
    putWord(image, text.size());
    image.insert(image.end(), text.begin(), text.end());
    // The caller's list already includes the closing entry, which is the text length. A text of n
    // lines therefore has n + 1 entries, and an empty text has the single entry 0.
    for (std::size_t start : starts) {
        putWord(image, start);
    }
    return image;
}

// The second member decides what happens to tabs: false expands them to stops eight stored bytes
// apart, true stores the 0x09 byte itself.
const ConversionOptions kUtf8{Encoding::Utf8, false};
const ConversionOptions kCp437{Encoding::Cp437, false};
const ConversionOptions kKeepTabs{Encoding::Utf8, true};
const ConversionOptions kCp437KeepTabs{Encoding::Cp437, true};

TEST(ImageFromDocument, OneLineIsLaidOutByteForByte) {
    const auto image = preparedImage(bytesOf("ab\n"), kUtf8);
    // Written out by hand so that expectedImage is not needed to trust the layout. The text is
    // "ab" plus CR LF, 4 bytes, so the words are 4, 2 and 4, and the index holds 0 for the line
    // and 4 for the end.
    EXPECT_EQ(std::get<Bytes>(image), (Bytes{4, 0, 2, 0, 4, 0, 'a', 'b', 0x0D, 0x0A, 0, 0, 4, 0}));
}

// One accepted document. The text member is the stored form, after line ends, tabs and characters
// are converted, and starts lists the line starts in that form followed by its length.
struct GoodCase {
    const char* name;
    std::string_view document;
    ConversionOptions options;
    std::string_view text;
    std::vector<std::size_t> starts;
};

// Cases print as their names, in test output and test lists.
void PrintTo(const GoodCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class GoodDocument : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodDocument, BuildsTheExpectedImage) {
    const auto& c = GetParam();
    const auto image = preparedImage(bytesOf(c.document), c.options);
    // Stops the case before std::get<Bytes> could throw. The streamed std::get<PackError> is
    // evaluated only when the assertion fails, which is when the variant holds the error.
    ASSERT_TRUE(std::holds_alternative<Bytes>(image)) << std::get<PackError>(image).message;
    EXPECT_EQ(std::get<Bytes>(image), expectedImage(c.text, c.starts));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoodDocument,
    testing::Values(
        GoodCase{"Empty", "", kUtf8, "", {0}},
        GoodCase{"OneLine", "hello\n", kUtf8, "hello\r\n", {0, 7}},
        GoodCase{"LfEnds", "a\nbc\n", kUtf8, "a\r\nbc\r\n", {0, 3, 7}},
        GoodCase{"CrLfEnds", "a\r\nbc\r\n", kUtf8, "a\r\nbc\r\n", {0, 3, 7}},
        GoodCase{"MixedEnds", "a\r\nbc\n", kUtf8, "a\r\nbc\r\n", {0, 3, 7}},
        GoodCase{"MissingLastLineEnd", "a\nbc", kUtf8, "a\r\nbc\r\n", {0, 3, 7}},
        GoodCase{"EmptyLines", "\n\r\n", kUtf8, "\r\n\r\n", {0, 2, 4}},
        GoodCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFhi\n", kUtf8, "hi\r\n", {0, 4}},
        GoodCase{"ByteOrderMarkAloneIsEmpty", "\xEF\xBB\xBF", kUtf8, "", {0}},
        GoodCase{
            "ByteOrderMarkBytesKeptInCp437", "\xEF\xBB\xBF", kCp437, "\xEF\xBB\xBF\r\n", {0, 5}},
        GoodCase{"TabAtLineStart", "\tx", kUtf8, "        x\r\n", {0, 11}},
        GoodCase{"TabToNextStop", "abc\tx", kUtf8, "abc     x\r\n", {0, 11}},
        GoodCase{"TabOneBeforeStop", "1234567\tx", kUtf8, "1234567 x\r\n", {0, 11}},
        GoodCase{
            "TabAtStopTakesAWholeStop", "12345678\tx", kUtf8, "12345678        x\r\n", {0, 19}},
        // é is two bytes in the file and one stored byte: stops count stored bytes.
        GoodCase{"TabAfterMultibyteCharacter", "\xC3\xA9\tx", kUtf8, "\x82       x\r\n", {0, 11}},
        GoodCase{"TabStopsRestartOnEachLine",
                 "abcdefghij\n\tx",
                 kUtf8,
                 "abcdefghij\r\n        x\r\n",
                 {0, 12, 23}},
        GoodCase{"TwoTabs", "\t\tx", kUtf8, "                x\r\n", {0, 19}},
        GoodCase{"TabsKept", "a\tb", kKeepTabs, "a\tb\r\n", {0, 5}},
        GoodCase{"TabsExpandedInCp437", "a\tb", kCp437, "a       b\r\n", {0, 11}},
        GoodCase{"GlyphsBecomeTheirBytes",
                 "\xE2\x98\xBA\xE2\x8C\x82\xE2\x95\x90 \xC2\xA0",
                 kUtf8,
                 "\x01\x7F\xCD \xFF\r\n",
                 {0, 7}},
        GoodCase{"Cp437BytesTakenAsTheyAre",
                 "\x01\x7F\xCD\xFF\x1A\x09x",
                 kCp437KeepTabs,
                 "\x01\x7F\xCD\xFF\x1A\x09x\r\n",
                 {0, 9}},
        GoodCase{"MarkupStoredAsWritten", "~1Fa~~b~#1\n", kUtf8, "~1Fa~~b~#1\r\n", {0, 12}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// One refused document with the whole error expected for it. Lines and columns count from 1, and
// the column counts characters of the file, so a tab or a two-byte character moves it by one.
struct BadCase {
    const char* name;
    std::string_view document;
    ConversionOptions options;
    PackError error;
};

// Cases print as their names, in test output and test lists.
void PrintTo(const BadCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class BadDocument : public testing::TestWithParam<BadCase> {};

TEST_P(BadDocument, IsRefusedWithItsPlaceAndReason) {
    const auto& c = GetParam();
    const auto image = preparedImage(bytesOf(c.document), c.options);
    ASSERT_TRUE(std::holds_alternative<PackError>(image));
    // Compares the error as a value, not just its kind, so changing the wording of a message means
    // changing the table too.
    EXPECT_EQ(std::get<PackError>(image), c.error);
}

// Shared by the cases with a CR that no LF follows. The place reported is that of the CR itself:
// in "ab\rc" it is column 3.
constexpr const char* kLoneCr = "CR (0x0D) not followed by LF; a line must end with LF or CR LF";

INSTANTIATE_TEST_SUITE_P(
    Table, BadDocument,
    testing::Values(BadCase{"LoneCrInsideLine", "ab\rc\n", kUtf8, {1, 3, kLoneCr}},
                    BadCase{"LoneCrAtEndOfFile", "a\nb\r", kUtf8, {2, 2, kLoneCr}},
                    BadCase{"CrCrLf", "a\r\r\n", kCp437, {1, 2, kLoneCr}},
                    BadCase{"UnmappableCharacter",
                            "ok\nx\xE4\xB8\xAD\n",
                            kUtf8,
                            {2, 2, "U+4E2D '\xE4\xB8\xAD' cannot be shown in code page 437"}},
                    BadCase{"ColumnsCountCharactersNotBytes",
                            "\xC3\xA9\t\xE2\x82\xAC",
                            kUtf8,
                            {1,
                             3,
                             "U+20AC '\xE2\x82\xAC' cannot be shown in code page 437",
                             {},
                             {AdviceKind::Transliterate,
                              "--transliterate writes look-alikes for such characters ('EUR' for "
                              "this one)"}}},
                    BadCase{"ByteOrderMarkInsideText",
                            "a\xEF\xBB\xBF",
                            kUtf8,
                            {1, 2, "U+FEFF '\xEF\xBB\xBF' cannot be shown in code page 437"}},
                    BadCase{"NulMeansBinary",
                            "text\n\x7F"
                            "ELF\0"sv,
                            kCp437,
                            {2, 5, "NUL byte (0x00): this is a binary file, not a text document"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Builds a stored document of lines of the given lengths, each of 'x'.
Bytes linesOf(std::initializer_list<std::size_t> lengths) {
    Bytes text;
    // The lengths leave out the line end, so each line adds two bytes more than its number. This
    // matters when a test adds lengths up against the text limit.
    for (std::size_t length : lengths) {
        text.insert(text.end(), length, 'x');
        text.push_back(0x0D);
        text.push_back(0x0A);
    }
    return text;
}

TEST(BuildImageLimits, LineLengthAtTheLimitAndOneOver) {
    const auto atLimit = buildImage(linesOf({kMaxLineLength}));
    ASSERT_TRUE(std::holds_alternative<Bytes>(atLimit));
    // Beyond the header and the line come 2 bytes of CR LF and 4 bytes of index: one word for the
    // line's start and one for the end of the text.
    EXPECT_EQ(std::get<Bytes>(atLimit).size(), kImageHeaderSize + kMaxLineLength + 2 + 4);

    const auto over = buildImage(linesOf({1, kMaxLineLength + 1}));
    EXPECT_EQ(std::get<PackError>(over),
              (PackError{2, 32768, "line too long: 32768 bytes, the limit is 32767 bytes"}));
}

TEST(BuildImageLimits, LineCountAtTheLimitAndOneOver) {
    Bytes atLimit;
    // Empty lines cost two bytes each, so 32766 of them make 65532 bytes of text. That stays under
    // the 65535 limit and leaves the line count as the only limit in play.
    for (std::size_t i = 0; i < kMaxLineCount; ++i) {
        atLimit.push_back(0x0D);
        atLimit.push_back(0x0A);
    }
    const auto image = buildImage(atLimit);
    ASSERT_TRUE(std::holds_alternative<Bytes>(image));
    // One entry more than there are lines, which is also the largest value a signed 16-bit number
    // holds.
    EXPECT_EQ(DocumentImage(std::get<Bytes>(image)).indexCount(), 32767);

    // One more empty line brings the text to 65534 bytes, still allowed, so the error can come
    // only from the count. It is placed at the start of the first line too many.
    atLimit.push_back(0x0D);
    atLimit.push_back(0x0A);
    EXPECT_EQ(std::get<PackError>(buildImage(atLimit)),
              (PackError{32767, 1, "too many lines: 32767, the limit is 32766"}));
}

TEST(BuildImageLimits, TextLengthAtTheLimitAndOneOver) {
    // 32769 + 32766 = 65535 bytes with the line ends.
    const auto atLimit = buildImage(linesOf({kMaxLineLength, 32764}));
    ASSERT_TRUE(std::holds_alternative<Bytes>(atLimit));
    // This is the largest length a 16-bit header word can hold.
    EXPECT_EQ(DocumentImage(std::get<Bytes>(atLimit)).documentLength(), 65535);

    // Byte 65536 is the LF of line 2, its column 32767.
    EXPECT_EQ(std::get<PackError>(buildImage(linesOf({kMaxLineLength, 32765}))),
              (PackError{2, 32767, "text too long: 65536 bytes, the limit is 65535 bytes"}));
}

TEST(BuildImageLimits, TheFirstLimitCrossedInTheDocumentIsReported) {
    // Line 1 is too long before the text is: the line's limit is named.
    EXPECT_EQ(std::get<PackError>(buildImage(linesOf({40000, 30000}))),
              (PackError{1, 32768, "line too long: 40000 bytes, the limit is 32767 bytes"}));
    // The text overflows in line 3 before line 4's length is reached.
    EXPECT_EQ(std::get<PackError>(buildImage(linesOf({30000, 30000, 10000, 40000}))),
              (PackError{3, 5532, "text too long: 110008 bytes, the limit is 65535 bytes"}));
}

TEST(ImageFromDocumentLimits, ExpandedTabsCountAgainstTheLineLimit) {
    // 4096 tabs, 32768 stored bytes: the limit is crossed in the file's 4096th character.
    const Bytes tabs(kMaxLineLength / 8 + 1, '\t');
    // The limit divided by 8 is 4095, and one more tab makes 4096. The first 4095 tabs fill 32760
    // bytes, and the last one reaches 32768, one past the limit.
    EXPECT_EQ(std::get<PackError>(preparedImage(tabs, kUtf8)),
              (PackError{1, 4096, "line too long: 32768 bytes, the limit is 32767 bytes"}));
    // With tabs kept, the same file is a line of 4096 stored bytes, far below the limit.
    EXPECT_TRUE(std::holds_alternative<Bytes>(preparedImage(tabs, kKeepTabs)));
}

// Random documents made of the bytes that matter: every one is either refused at a place
// or gives an image that keeps the format's invariants.
TEST(ImageFromDocument, AnyInputGivesAWellFormedImageOrAPlacedError) {
    // Besides text, markup and line ends, this holds the bytes of two characters that have a
    // glyph, C3 A9 and E2 95 90, so that valid, broken and cut sequences all come up by chance.
    const std::uint8_t alphabet[] = {'a',  ' ',  '~',  '#',  '1',  '\t', '\r', '\n', 0x00,
                                     0x7F, 0xC3, 0xA9, 0xE2, 0x95, 0x90, 0x80, 0xFF, 0xEF};
    // A fixed seed makes a failing round repeat under the same standard library. Another library
    // may map the numbers differently, because the distributions are not specified exactly.
    std::mt19937 random(20261222);
    // Both bounds are inclusive, hence the minus one. The sizeof counts elements because each is
    // one byte.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
    std::uniform_int_distribution<std::size_t> size(0, 40);
    for (int round = 0; round < 3000; ++round) {
        Bytes document(size(random));
        for (auto& byte : document) {
            byte = alphabet[pick(random)];
        }
        for (const auto& options : {kUtf8, kCp437, kKeepTabs}) {
            const auto result = preparedImage(document, options);
            // A refusal is a valid outcome here. It only has to carry a place, counted from 1, and
            // a message; the image checks below do not apply to it.
            if (const auto* error = std::get_if<PackError>(&result)) {
                EXPECT_GE(error->line, 1u);
                EXPECT_GE(error->column, 1u);
                EXPECT_FALSE(error->message.empty());
                continue;
            }
            const auto& bytes = std::get<Bytes>(result);
            const DocumentImage image(bytes);
            // Must stop the test on failure, because the lookup of the last entry below would
            // otherwise use index -1.
            ASSERT_GE(image.indexCount(), 1);
            ASSERT_EQ(bytes.size(), kImageHeaderSize + image.documentLength() +
                                        2u * static_cast<std::size_t>(image.indexCount()));
            EXPECT_EQ(image.indexOffset(), image.documentLength());
            EXPECT_EQ(image.lineStart(0), 0);
            EXPECT_EQ(image.lineStart(static_cast<std::int16_t>(image.indexCount() - 1)),
                      image.documentLength());
            // Reading entry line + 1 is in range for the last line as well, since the index has
            // its closing entry after it.
            for (std::int16_t line = 0; image.isRealLine(line); ++line) {
                const std::uint16_t start = image.lineStart(line);
                const std::uint16_t next = image.lineStart(static_cast<std::int16_t>(line + 1));
                // Even an empty line takes its CR LF. The reads at next - 2 and next - 1 below
                // depend on this, so it has to be an assertion.
                ASSERT_GE(next, start + 2);
                // Covers the line without its last two bytes. For an empty line next is start + 2,
                // and the body does not run.
                for (std::uint16_t at = start; at + 2 < next; ++at) {
                    EXPECT_NE(image.byteAt(at), 0x0D);
                    EXPECT_NE(image.byteAt(at), 0x0A);
                    EXPECT_NE(image.byteAt(at), 0x00);
                }
                EXPECT_EQ(image.byteAt(static_cast<std::uint16_t>(next - 2)), 0x0D);
                EXPECT_EQ(image.byteAt(static_cast<std::uint16_t>(next - 1)), 0x0A);
            }
        }
    }
}

}  // namespace
}  // namespace selfdoc
