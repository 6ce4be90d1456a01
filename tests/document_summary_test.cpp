/*
 * Checks the figures summarizeDocument gathers from a stored text and the report formatSummary
 * makes of them. The table feeds in one line at a time to fix how markers, colour escapes and
 * plain tildes are told apart and how many columns stay visible. The later tests use whole
 * documents, where line numbers and totals matter.
 */
#include "pack/document_summary.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace selfdoc {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

using Markers = std::array<std::size_t, 10>;

struct LineCase {
    const char* name;
    // Views a string literal, which lives as long as the program, so the stored parameter stays
    // valid.
    std::string_view line;  // one stored line, without its CR LF
    // Slot 0 counts F1 and slot 9 counts F10, which is written as digit 0; slots left out of a row
    // are zero.
    Markers markers;
    std::size_t colourEscapes;
    // Distinct values only: "~a0" and "~A0" are two escapes but add the single attribute 0xA0.
    std::set<std::uint8_t> attributes;
    std::size_t columns;
};

// Cases print as their names, in test output and test lists.
void PrintTo(const LineCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class SummaryOfOneLine : public testing::TestWithParam<LineCase> {};

TEST_P(SummaryOfOneLine, CountsMarkersColoursAndShownColumns) {
    const auto& c = GetParam();
    // The line end is added here, yet the expected byte length below is that of the line alone, so
    // CR LF must not be counted in it.
    const auto summary = summarizeDocument(bytesOf(std::string(c.line) + "\r\n"));
    EXPECT_EQ(summary.markersPerKey, c.markers);
    EXPECT_EQ(summary.colourEscapes, c.colourEscapes);
    EXPECT_EQ(summary.attributes, c.attributes);
    EXPECT_EQ(summary.widestLineColumns, c.columns);
    EXPECT_EQ(summary.longestLineBytes, c.line.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SummaryOfOneLine,
    testing::Values(LineCase{"PlainText", "abc", {}, 0, {}, 3},
                    LineCase{"MarkerForF1", "~#1abc", {1}, 0, {}, 3},
                    LineCase{"MarkerZeroIsF10", "~#0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0, {}, 0},
                    LineCase{"MarkerLetterIsNoKeys", "~#x", {}, 0, {}, 0},
                    LineCase{"LiteralTildeThenHashIsNoMarker", "~~#1", {}, 0, {}, 3},
                    // The jump looks at the byte after "~#" afresh; the renderer hides "~#~".
                    LineCase{"MarkerAfterAMarkerSign", "~#~#2", {0, 1}, 0, {}, 2},
                    LineCase{"MarkerSignAtLineEnd", "ab~#", {}, 0, {}, 2},
                    LineCase{"ColourEscapes", "~1Fa~a0b~A0", {}, 3, {0x1F, 0xA0}, 2},
                    LineCase{"BrokenColourShowsTheDigit", "~1G", {}, 0, {}, 2},
                    LineCase{"TildeBeforeNonDigit", "~G1", {}, 0, {}, 3},
                    LineCase{"TildeAtLineEnd", "ab~", {}, 0, {}, 3},
                    LineCase{"HighByteAfterTilde", "~\x82", {}, 0, {}, 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Line numbers count from 1, which leaves 0 to say that there is no longest line.
TEST(SummarizeDocument, EmptyDocumentHasNoLines) {
    const auto summary = summarizeDocument({});
    EXPECT_EQ(summary.lines, 0u);
    EXPECT_EQ(summary.bytes, 0u);
    EXPECT_EQ(summary.longestLine, 0u);
}

TEST(SummarizeDocument, LongestInBytesAndWidestOnScreenAreTheirOwnLines) {
    const auto summary = summarizeDocument(bytesOf("abcd\r\n~1Fx~07y\r\n\r\n"));
    EXPECT_EQ(summary.lines, 3u);
    EXPECT_EQ(summary.bytes, 18u);
    EXPECT_EQ(summary.longestLine, 2u);
    EXPECT_EQ(summary.longestLineBytes, 8u);
    EXPECT_EQ(summary.widestLine, 1u);
    EXPECT_EQ(summary.widestLineColumns, 4u);
}

TEST(FormatSummary, ListsEveryFigure) {
    const auto summary = summarizeDocument(bytesOf("~#1Intro ~1Fx\r\n~#0~#1end\r\n"));
    EXPECT_EQ(formatSummary(summary),
              "lines:         2\n"
              "bytes:         26\n"
              "longest line:  13 bytes (line 1)\n"
              "widest line:   7 columns (line 1)\n"
              "markers:       F1:2 F2:0 F3:0 F4:0 F5:0 F6:0 F7:0 F8:0 F9:0 F10:1\n"
              "marker lines:  F1 lines 1, 2; F10 line 2\n"
              "colour escapes: 1, attributes 1F\n");
}

}  // namespace
}  // namespace selfdoc
