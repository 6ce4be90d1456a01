// The markup tokenizer: bytes in, tokens (kind, position, length, value) out.
#include "image/markup.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace selfdoc {
namespace {

// The span points into `text` and owns nothing, so the string has to outlive each use of it; the
// callers here pass strings that live through the whole call.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The tokens of `text` from 0 up to and including the first line end.
std::vector<MarkupToken> tokensOf(const std::string& text) {
    std::vector<MarkupToken> tokens;
    std::size_t position = 0;
    // No bound on the position is needed: a read at or past the end of the text gives a LineEnd of
    // value '\n', so even "~", which holds no line end, stops the loop.
    do {
        tokens.push_back(readMarkup(bytesOf(text), position));
        // The next read starts where this token ended. For "~#" the marker counts three bytes
        // although the text has two, so the next read is at 3, past the end, and must still give a
        // LineEnd there.
        position = tokens.back().end();
    } while (tokens.back().kind != MarkupKind::LineEnd);
    return tokens;
}

using K = MarkupKind;

// `tokens` lists kind, position, length and value in reading order, with the closing LineEnd
// included.
struct TokenCase {
    const char* name;
    std::string text;
    std::vector<MarkupToken> tokens;
};

TEST(ReadMarkup, TokensTable) {
    const std::vector<TokenCase> cases = {
        {"glyph then CR", "a\r\n", {{K::Glyph, 0, 1, 'a'}, {K::LineEnd, 1, 1, '\r'}}},
        {"LF ends too", "\n", {{K::LineEnd, 0, 1, '\n'}}},
        {"literal tilde takes two bytes",
         "~~\r",
         {{K::Glyph, 0, 2, '~'}, {K::LineEnd, 2, 1, '\r'}}},
        {"marker takes its character",
         "~#5x\r",
         {{K::Marker, 0, 3, '5'}, {K::Glyph, 3, 1, 'x'}, {K::LineEnd, 4, 1, '\r'}}},
        {"marker swallows the CR", "~#\r\n", {{K::Marker, 0, 3, '\r'}, {K::LineEnd, 3, 1, '\n'}}},
        {"colour escape, mixed case",
         "~1f\r",
         {{K::ColourEscape, 0, 3, 0x1F}, {K::LineEnd, 3, 1, '\r'}}},
        {"colour escape 0D is no line end",
         "~0Dz\r",
         {{K::ColourEscape, 0, 3, 0x0D}, {K::Glyph, 3, 1, 'z'}, {K::LineEnd, 4, 1, '\r'}}},
        {"broken escape drops only the tilde",
         "~1G\r",
         {{K::DroppedTilde, 0, 1, '~'},
          {K::Glyph, 1, 1, '1'},
          {K::Glyph, 2, 1, 'G'},
          {K::LineEnd, 3, 1, '\r'}}},
        {"lone tilde leaves the next byte",
         "~G\r",
         {{K::Glyph, 0, 1, '~'}, {K::Glyph, 1, 1, 'G'}, {K::LineEnd, 2, 1, '\r'}}},
        {"tilde before the CR", "~\r", {{K::Glyph, 0, 1, '~'}, {K::LineEnd, 1, 1, '\r'}}},
        {"the end of the text reads as LF", "~", {{K::Glyph, 0, 1, '~'}, {K::LineEnd, 1, 1, '\n'}}},
        {"a marker at the end of the text",
         "~#",
         {{K::Marker, 0, 3, '\n'}, {K::LineEnd, 3, 1, '\n'}}},
        {"an escape cut by the end of the text",
         "~a",
         {{K::DroppedTilde, 0, 1, '~'}, {K::Glyph, 1, 1, 'a'}, {K::LineEnd, 2, 1, '\n'}}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MarkupToken> tokens = tokensOf(c.text);
        // A different count ends the test here, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(tokens.size(), c.tokens.size());
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i], c.tokens[i]) << "token " << i;
        }
    }
}

// The position passed in is the one after the tilde. On success the result is the position after
// both digits, from 1 to 3 for "A0"; on failure it is the position passed in, here 4.
TEST(ParseColourEscape, SetsTheAttributeOnlyForTwoDigits) {
    const std::string text = "~A0~7x";
    std::uint8_t attribute = 0x07;
    EXPECT_EQ(parseColourEscape(bytesOf(text), 1, attribute), 3u);
    EXPECT_EQ(attribute, 0xA0);
    EXPECT_EQ(parseColourEscape(bytesOf(text), 4, attribute), 4u);
    // The 7 is a valid digit but the x after it is not, so the attribute keeps 0xA0 whole instead
    // of taking half a value.
    EXPECT_EQ(attribute, 0xA0);
}

struct MarkerCase {
    const char* name;
    std::string text;
    std::size_t start;
    std::vector<std::size_t> found;  // positions of the markers, each scan resuming at + 2
};

// The scan's own rules beside the renderer's are pinned through scanForMarker; these are
// the ends a scan can meet.
TEST(NextMarker, StopsAtTheCrAndAtTheEndOfTheText) {
    // In "~#~#1" the marker at 0 takes the second tilde as its character, yet the scan resuming at
    // 2 finds another marker there. In "~#\r\n~#1" the first marker's character is the CR, so
    // neither it nor the marker beyond the line is found.
    const std::vector<MarkerCase> cases = {
        {"resumes inside a marker", "~#~#1\r\n", 0, {0, 2}},
        {"a marker holding the CR ends the scan", "~#\r\n~#1", 0, {}},
        {"LF is an ordinary byte", "a\n~#1\r", 0, {2}},
        {"text without a CR", "ab~", 0, {}},
        {"marker at the end of the text", "ab~#", 0, {2}},
        {"start past the end", "ab", 5, {}},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> found;
        // Resuming at + 2 passes the tilde and the mark but not the marker's character, which may
        // itself be the tilde of the next marker.
        for (auto marker = nextMarker(bytesOf(c.text), c.start); marker;
             marker = nextMarker(bytesOf(c.text), marker->position + 2)) {
            found.push_back(marker->position);
        }
        EXPECT_EQ(found, c.found);
    }
}

// The scan for one marker finds what reading marker after marker finds, on random lines of
// tildes, marks, digits, hex letters, CRs and LFs.
TEST(Markup, TheScanForOneMarkerFindsWhatMarkerAfterMarkerFinds) {
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(9);
    // Tildes are 3 of the 13 characters and marks 2, which makes markers, and markers that
    // overlap, frequent in lines this short.
    const std::string alphabet = "~~~##12Aa\r\n x";
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> text(random() % 24);
        for (auto& byte : text) {
            byte = static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
        }
        // An empty text takes start 0, since a remainder by its size would divide by zero.
        const std::size_t start = text.empty() ? 0 : random() % text.size();
        const auto value = static_cast<std::uint8_t>(random() % 2 ? '1' : '2');
        std::optional<MarkupToken> expected;
        // The slow reference walks the markers in order and keeps the first whose value fits;
        // `expected` stays empty when there is none.
        for (auto m = nextMarker(text, start); m; m = nextMarker(text, m->position + 2)) {
            if (m->value == value) {
                expected = m;
                break;
            }
        }
        ASSERT_EQ(nextMarkerOf(text, start, value), expected)
            << std::string(text.begin(), text.end()) << " from " << start;
    }
}

}  // namespace
}  // namespace selfdoc
