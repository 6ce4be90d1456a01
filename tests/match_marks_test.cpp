// What a search shows of what it found: the match marked until the next key, the other
// matches in view in a second style, the column offset that shows the match whole, and which
// of the document's matches it is; and ?, which searches backwards.
#include "viewer/match_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/viewer_fixture.h"
#include "viewer/find_text.h"
#include "viewer/folded_search.h"
#include "viewer/frame.h"
#include "viewer/match_count.h"
#include "viewer/status_row.h"

namespace selfdoc::testing {
namespace {

// The keys are the command, one per character and Enter: 8 for "needle". Reads count from 0, so
// the screen before read 8 is the first to show the result.
std::vector<KeyEvent> search(char command, std::string_view text) {
    std::vector<KeyEvent> keys{typed(command)};
    for (const KeyEvent key : typed(text)) {
        keys.push_back(key);
    }
    keys.push_back(kEnter);
    return keys;
}

std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each cell of a window row: '.' unmarked (0x07), 'F' found, 'o' another match.
std::string marksOf(const TextScreen& screen, int row) {
    std::string marks;
    for (int column = 0; column < kScreenColumns; ++column) {
        // The styles are derived from 0x07, so this reading fits only text in that attribute.
        // Another colour gives '?' and cannot pass for an unmarked cell.
        const std::uint8_t a = screen.cell(row, column).attribute;
        marks += a == 0x07                    ? '.'
                 : a == foundStyle(0x07)      ? 'F'
                 : a == otherMatchStyle(0x07) ? 'o'
                                              : '?';
    }
    // In a row without marks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
    // is the empty string.
    return marks.substr(0, marks.find_last_not_of('.') + 1);
}

TEST(MatchStyles, StayVisibleAndApartOnEveryAttribute) {
    for (int a = 0; a < 256; ++a) {
        SCOPED_TRACE(a);
        const auto attribute = static_cast<std::uint8_t>(a);
        const std::uint8_t found = foundStyle(attribute);
        const std::uint8_t other = otherMatchStyle(attribute);
        for (const std::uint8_t style : {found, other}) {
            EXPECT_NE(style, attribute);
            // The foreground has four bits and the background three, since bit 7 is the blink bit.
            // Equal values would hide the character, as in 0x77.
            EXPECT_NE(style & 0x0F, (style >> 4) & 0x07) << "foreground on its own background";
            EXPECT_EQ(style & 0x80, 0) << "no blink";
        }
        EXPECT_NE(found, other);
    }
    EXPECT_EQ(foundStyle(0x07), 0x70);
    // 0x07 simply swaps its halves to 0x70. In 0x1F the foreground F loses its bright bit on
    // becoming the background, or it would set the blink bit: background 7, foreground 1, so 0x71.
    EXPECT_EQ(foundStyle(0x1F), 0x71);
}

// The first members set up a run and the last four are what the screen and the view must be once
// the search has ended.
struct ShownCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<KeyEvent> keys;  // ending with the search
    ViewState view;              // before the keys
    std::int16_t topLine;
    std::int16_t columnOffset;
    std::string topRowMarks;
    std::string counted;  // the status row up to its counters, trailing blanks dropped
};

std::vector<std::string> linesWithNeedles() {
    std::vector<std::string> lines = numberedLines(40);
    lines[3] = "some needle and another needle";
    lines[4] = "a needle";
    lines[20] = std::string(130, '-') + "needle here";
    lines[30] = "NEEDLEneedle";
    return lines;
}

const ShownCase kShown[] = {
    {"at column 5, the others in view marked too",
     linesWithNeedles(),
     search('f', "needle"),
     {},
     3,
     0,
     ".....FFFFFF.............oooooo",
     "Match 1/6"},
    {"on the top line itself",
     linesWithNeedles(),
     search('f', "another"),
     {.topLine = 3},
     3,
     0,
     "................FFFFFFF",
     "Match 1/1"},
    {"at column 130: offset 60",
     linesWithNeedles(),
     search('f', "needle"),
     {.topLine = 10},
     20,
     60,
     std::string(70, '.') + "FFFFFF",
     "Match 4/6"},
    {"continue moves to the next match",
     linesWithNeedles(),
     search('f', "needle") + std::vector{typed('c')},
     {},
     4,
     0,
     "..FFFFFF",
     "Match 3/6"},
    {"overlapping matches counted and marked",
     {"aaaa", "b"},
     search('f', "aa"),
     {.topLine = 1},
     0,
     0,
     "FFoo",
     "Match 1/3"},
    {"a literal tilde marked with its two bytes",
     {"a~~b"},
     search('f', "~~"),
     {},
     0,
     0,
     ".F",
     "Match 1/1"},
    {"backwards: the nearest line above, its last match",
     linesWithNeedles(),
     search('?', "needle"),
     {.topLine = 10},
     4,
     0,
     "..FFFFFF",
     "Match 3/6"},
    {"backwards: only below, from the last line up",
     linesWithNeedles(),
     search('?', "needle"),
     {.topLine = 2},
     30,
     0,
     "ooooooFFFFFF",
     "Match 6/6"},
    {"backwards: in the top line only, found last",
     {"x", "a needle b needle"},
     search('?', "needle"),
     {.topLine = 1},
     1,
     0,
     "..oooooo...FFFFFF",
     "Match 2/2"},
};

class FoundMatchShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(FoundMatchShown, MarkedCountedAndInViewUntilTheNextKey) {
    const ShownCase& c = GetParam();
    // The x is the key that must clear the marks; it is no command, so nothing else in the view
    // should move.
    ViewerRun run(storedText(c.lines), c.keys + std::vector{typed('x')});
    run.runFrom(c.view);
    // The search's keys are reads 0 to found - 1, so read `found` is the first to see the result
    // and read found + 1 follows the x.
    const std::size_t found = c.keys.size();
    ASSERT_EQ(run.screenCount(), found + 3);
    EXPECT_EQ(run.viewBefore(found).topLine, c.topLine);
    EXPECT_EQ(run.viewBefore(found).columnOffset, c.columnOffset);
    const TextScreen& marked = run.screenBefore(found);
    EXPECT_EQ(marksOf(marked, kFirstWindowRow), c.topRowMarks);
    const std::string status = rowText(marked, kStatusRow);
    // The search for the last nonblank starts just left of the counters, so their own text cannot
    // end up in the compared part.
    EXPECT_EQ(status.substr(0, status.find_last_not_of(' ', kStatusCountersColumn - 1) + 1),
              c.counted);
    EXPECT_EQ(status.substr(kStatusCountersColumn, 4), "Row=");

    // The next key, even one that is no command, takes the marks and the count away.
    const TextScreen& after = run.screenBefore(found + 1);
    for (int row = kFirstWindowRow; row <= kLastWindowRow; ++row) {
        EXPECT_EQ(marksOf(after, row), "") << row;
        // Clearing may change attributes but not characters, so the text of each window row has to
        // match the marked screen.
        EXPECT_EQ(rowText(after, row), rowText(marked, row)) << row;
    }
    EXPECT_EQ(rowText(after, kStatusRow, 0, 9), "Esc=Quit,");
    EXPECT_EQ(after.cursor().row, kStatusRow);
    EXPECT_EQ(after.cursor().column, kScreenColumns - 1);
}

INSTANTIATE_TEST_SUITE_P(Searches, FoundMatchShown, ::testing::ValuesIn(kShown),
                         [](const auto& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique. Two case names that differ only in
                             // punctuation would collide after this replacement.
                             std::string name = param.param.name;
                             for (char& ch : name) {
                                 // isalnum is undefined for negative values other than EOF, which
                                 // a plain char can hold, hence the cast.
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

// Marks go on colours and come off them exactly: the window after the next key is what it was
// drawn as, colour by colour, the fill included.
TEST(MatchMarks, OnColouredTextComeOffExactly) {
    // A colour stays in force across lines: 1F covers the first two, and the 4E at the end of the
    // second colours the third. The escapes take no cells, so "key" stands at columns 17, 11 and
    // 14.
    const std::vector<std::string> lines = {"~1Fwhite on blue, a key", "still blue key~4E",
                                            "yellow on red key", "~07plain"};
    ViewerRun run(storedText(lines), search('f', "key") + std::vector{typed('x')});
    run.run();
    // f, three letters and Enter are reads 0 to 4; the marks show before read 5 and are gone
    // before read 6, after the x.
    const TextScreen& marked = run.screenBefore(5);
    const TextScreen& after = run.screenBefore(6);
    EXPECT_EQ(marked.cell(1, 17), (Cell{'k', foundStyle(0x1F)}));
    EXPECT_EQ(marked.cell(2, 11), (Cell{'k', otherMatchStyle(0x1F)}));
    EXPECT_EQ(marked.cell(3, 14), (Cell{'k', otherMatchStyle(0x4E)}));
    EXPECT_EQ(after.cell(1, 17), (Cell{'k', 0x1F}));
    EXPECT_EQ(after.cell(3, 14), (Cell{'k', 0x4E}));
    int marks = 0;
    for (int row = 0; row < kStatusRow; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell& was = marked.cell(row, column);
            const Cell& is = after.cell(row, column);
            ASSERT_EQ(was.character, is.character);
            if (was.attribute == is.attribute) {
                continue;
            }
            ++marks;
            // The attribute left afterwards is the base: what stood there before must be one of
            // the two styles made from it, which also shows that the right colour came back.
            EXPECT_TRUE(was.attribute == foundStyle(is.attribute) ||
                        was.attribute == otherMatchStyle(is.attribute))
                << row << "," << column;
        }
    }
    // Three matches of three cells each. A smaller count would mean a match was not marked or kept
    // its mark.
    EXPECT_EQ(marks, 9);
    // The attribute in force must not take on a mark's colour, or later rows would be filled with
    // it.
    EXPECT_EQ(run.viewBefore(6).textAttribute, run.viewBefore(5).textAttribute);
}

// The window is 80 columns wide, so the offset must be at least column + length - 80, rounded up
// to a multiple of 20. At 74 + 6 the match just fits at 0; 75 + 6 needs 1, so 20; 130 + 6 needs
// 56, so 60; 1000 + 20 needs exactly 940.
TEST(OffsetShowing, TheSmallestStepOfTwentyThatShowsTheWholeMatch) {
    const struct {
        int column;
        int length;
        int offset;
    } cases[] = {
        {5, 6, 0},
        {74, 6, 0},
        {75, 6, 20},
        {130, 6, 60},
        {129, 6, 60},
        {136, 6, 80},
        {80, 1, 20},
        {79, 1, 0},
        {1000, 20, 940},
        // Longer than 60: no step shows it whole when it starts just before a step; its start.
        {99, 62, 80},
        {100, 62, 100},
        {0, 62, 0},
    };
    // For 99 + 62 the rounding gives 81, so 100, which would cut off the match's first column; the
    // result is 80, the last step not beyond the start. For 100 + 62 the step 100 is the start
    // itself and can stay.
    for (const auto& c : cases) {
        EXPECT_EQ(offsetShowing(c.column, c.length), c.offset) << c.column << "+" << c.length;
    }
}

TEST(CountMatches, EveryStartCountsAndTheIndexIsInDocumentOrder) {
    const std::vector<std::uint8_t> bytes = layoutImage(storedText({"aAaa", "xa", "ba"}));
    const DocumentImage image(bytes);
    const std::uint8_t text[] = {'A', 'A'};
    const FoldedSearch search(text);
    // "AA" matches "aAaa" at 0, 1 and 2 and nowhere else, so the total is 3 and position 2 is the
    // third.
    EXPECT_EQ(countMatches(image, search, 0).total, 3);
    EXPECT_EQ(countMatches(image, search, 0).index, 1);
    EXPECT_EQ(countMatches(image, search, 2).index, 3);
    const std::uint8_t one[] = {'A'};
    // With two bytes for each line end, the three lines start at 0, 6 and 10, and 11 is the last
    // a. Four in the first line and one in each of the others make 6.
    EXPECT_EQ(countMatches(image, FoldedSearch(one), 11).index, 6);
    EXPECT_EQ(countMatches(image, FoldedSearch(one), 11).total, 6);
}

// A search passes the lines it examined without a match on to the count, which looks only
// at the others: from every start, Find's and Continue's count is the whole document's.
TEST(CountMatches, AfterFindAndContinueFromEveryStartIsTheWholeDocuments) {
    const std::vector<std::string> lines = {"a", "needle x", "needle, needle",
                                            "b", "x needle", "needle"};
    const std::vector<std::uint8_t> bytes = layoutImage(storedText(lines));
    const DocumentImage image(bytes);
    const std::uint8_t text[] = {'N', 'E', 'E', 'D', 'L', 'E'};
    const FoldedSearch needle(text);
    // The top line runs to lines.size() inclusive, the end entry past the last line, from where a
    // forward search has to go round to the start.
    for (std::int16_t top = 0; top <= static_cast<std::int16_t>(lines.size()); ++top) {
        for (const std::int16_t offset : {0, 1, 9}) {
            ViewerRun run(storedText(lines),
                          search('f', "needle") + std::vector{typed('c'), typed('c')});
            run.runFrom({.topLine = top, .columnOffset = offset});
            // Read 8 sees Find's result, and reads 9 and 10 those of the two Continues.
            for (std::size_t key = 8; key <= 10; ++key) {
                SCOPED_TRACE(::testing::Message()
                             << "top " << top << ", offset " << offset << ", key " << key);
                const TextScreen& shown = run.screenBefore(key);
                const ViewState& view = run.viewBefore(key);
                const std::string marks = marksOf(shown, kFirstWindowRow);
                ASSERT_NE(marks.find('F'), std::string::npos);
                // The column of the first F is turned back into a document position. This holds
                // only because these lines have no markup, so that one cell is one byte.
                const auto position = static_cast<std::uint16_t>(
                    image.lineStart(view.topLine) + view.columnOffset + marks.find('F'));
                const MatchCount whole = countMatches(image, needle, position);
                // There are five matches in all, so "Match n/5" takes exactly the nine columns
                // read.
                EXPECT_EQ(rowText(shown, kStatusRow, 0, 9), "Match " + std::to_string(whole.index) +
                                                                "/" + std::to_string(whole.total));
            }
        }
    }
}

// ? prompts as F does and leaves C to continue forwards.
TEST(FindBackwards, PromptsAsFindDoesAndContinueGoesOnForwards) {
    ViewerRun run(storedText(linesWithNeedles()), search('?', "needle") + std::vector{typed('c')});
    run.runFrom({.topLine = 25});
    EXPECT_EQ(rowText(run.screenBefore(1), kStatusRow, 0, 15), "Enter string:  ");
    EXPECT_EQ(run.viewBefore(8).topLine, 20);
    EXPECT_EQ(run.viewBefore(9).topLine, 30);
}

}  // namespace
}  // namespace selfdoc::testing
