/*
 * Checks the search from three sides: the bare scan through the document, the Find command with
 * its prompt, and Continue, which searches again for the stored text. Find reads text into the
 * viewer's search field, folds its letters to capitals, sets searchLength and moves the top line
 * to the match; Continue uses that field and length without asking. Field and length can disagree,
 * after a refused text or after Esc, and several tests fix what Continue does then. Some tests
 * call the commands directly, others play keys through the whole viewer and look at the screen
 * before a given key, counted from 0.
 */
#include "viewer/find_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/viewer_fixture.h"
#include "viewer/field_editor.h"
#include "viewer/frame.h"

namespace selfdoc::testing {
namespace {

using namespace std::string_literals;

// Puts the text in place as a finished Find would, without the prompt. Nothing is folded here, so
// letters must be given as capitals, and field and length are set together because the search uses
// both.
void setSearchText(Viewer& viewer, std::string_view text) {
    std::copy(text.begin(), text.end(), viewer.searchField.text.begin());
    viewer.searchLength = static_cast<std::uint16_t>(text.size());
}

// The text up to its first zero byte, or 63 bytes if there is none.
std::string fieldText(const Viewer& viewer) {
    const auto& text = viewer.searchField.text;
    return std::string(text.begin(), std::find(text.begin(), text.begin() + 63, 0));
}

std::string rowCounter(const TextScreen& screen) {
    return rowText(screen, kStatusRow).substr(67, 4);
}

std::vector<KeyEvent> keys(std::initializer_list<std::vector<KeyEvent>> parts) {
    std::vector<KeyEvent> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Runs Find on `keys` with the view as given, as the command loop would: from the status
// row's last cell.
void runFind(ViewerRun& run, std::int16_t topLine, std::int16_t columnOffset) {
    Viewer& viewer = run.viewer();
    viewer.view.topLine = topLine;
    viewer.view.columnOffset = columnOffset;
    viewer.console.setCursor(kStatusRow, kScreenColumns - 1);
    // Find asks for a full redraw whether or not it found anything, as the tests of refused and
    // empty texts come through here too.
    EXPECT_EQ(findText(viewer), Reentry::FullRedraw);
}

struct SearchCase {
    const char* name;
    std::vector<std::string> lines;
    std::string_view text;  // as stored after Find: letters already capitals
    std::int16_t startLine;
    // The first byte examined in the start line on the way down; the wrap examines that line again
    // from its beginning.
    std::uint16_t startByte;
    std::optional<std::int16_t> found;
};

class SearchDocumentTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchDocumentTable, FindsTheFirstLineInSearchOrder) {
    const SearchCase& c = GetParam();
    ViewerRun run(storedText(c.lines), {});
    setSearchText(run.viewer(), c.text);
    EXPECT_EQ(searchDocument(run.viewer().image, storedSearchText(run.viewer()), c.startLine,
                             c.startByte),
              c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Order, SearchDocumentTable,
    ::testing::Values(
        SearchCase{"MatchAtStartLinesFirstByteOnlyInWrap", {"a", "KEY", "b"}, "KEY", 1, 1, 1},
        SearchCase{
            "WrapReachesLineZeroBeforeStartLine", {"KEY", "foo", "KEYhere", "bar"}, "KEY", 2, 1, 0},
        SearchCase{"LaterInStartLineFoundAtOnce", {"KEY", "xKEY", "KEY"}, "KEY", 1, 1, 1},
        SearchCase{"StartByteSkipsEarlierMatch", {"KEY", "KEYxx", "KEY"}, "KEY", 1, 1, 2},
        SearchCase{"MatchAtStartByteFound", {"KEY", "abKEY", "KEY"}, "KEY", 1, 2, 1},
        SearchCase{"StartByteAtLineLength", {"abKEY", "KEY"}, "KEY", 0, 5, 1},
        SearchCase{"StartByteBeyondLineEnd", {"abKEY", "x"}, "KEY", 0, 200, 0},
        SearchCase{"LinesBelowBeforeWrap", {"KEY", "x", "y", "KEY"}, "KEY", 1, 0, 3},
        SearchCase{"StartLineBeyondLast", {"x", "KEY", "KEY"}, "KEY", 3, 0, 1},
        SearchCase{"ScanResumesAfterFailedCandidate", {"x", "AAAB"}, "AAB", 0, 0, 1},
        SearchCase{"LineEndingInPrefixFails", {"xxAB", "yABC"}, "ABC", 0, 0, 1},
        SearchCase{"CandidateStopsAtLineEnd", {"xA", "By"}, "AB", 0, 0, std::nullopt},
        SearchCase{"LineLettersFoldToCapitals", {"x", "the delta wing"}, "DELTA", 0, 0, 1},
        SearchCase{"OnlyLettersFold", {"{|}`~", "[\\]@^"}, "[\\]@^", 0, 0, 1},
        SearchCase{"TrailingSpacesCount", {"BC x", "BC", "BC  y"}, "BC  ", 0, 0, 2},
        SearchCase{"ColourEscapeBytesMatchRaw", {"plain", "~1Fblue"}, "~1F", 0, 0, 1},
        SearchCase{"SingleCharacter", {"xyz", "q"}, "Q", 0, 0, 1},
        SearchCase{"FoundNowhere", {"a", "b"}, "Z", 0, 0, std::nullopt},
        SearchCase{"DocumentWithoutLines", {}, "A", 0, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<SearchCase>& param) {
        return std::string(param.param.name);
    });

TEST(FindText, PromptRowWhileEditing) {
    ViewerRun run(storedText({"alpha", "beta", "gamma", "delta wing", "epsilon"}),
                  keys({{typed('f')}, typed("delta"), {kEnter}, {typed('F')}}));
    run.run();

    // Key 0 opens the prompt, 1 to 5 type delta, 6 is Enter and 7 opens the prompt again. So the
    // screen before key 1 has an empty field, and the one before 8, after the last scripted key,
    // has the earlier text.
    for (std::size_t at : {std::size_t{1}, std::size_t{8}}) {
        const TextScreen& prompt = run.screenBefore(at);
        const std::string text = rowText(prompt, kStatusRow);
        const std::vector<std::uint8_t> attributes = rowAttributes(prompt, kStatusRow);
        // The second prompt offers the text as it was stored, in capitals.
        const std::string shown = at == 1 ? "" : "DELTA";
        EXPECT_EQ(text.substr(0, 15), "Enter string:  ");
        EXPECT_EQ(text.substr(15, 63), shown + std::string(63 - shown.size(), ' '));
        EXPECT_EQ(text.substr(78, 2), "  ");
        for (int column = 0; column < kScreenColumns; ++column) {
            // The field is 63 cells wide, columns 15 to 77, and has its own colours; the prompt
            // and the two cells after the field have the row's.
            const std::uint8_t expected = column >= 15 && column <= 77 ? 0x70 : 0x0F;
            EXPECT_EQ(attributes[column], expected) << "column " << column;
        }
        EXPECT_EQ(prompt.cursor().row, kStatusRow);
        EXPECT_EQ(prompt.cursor().column, 15);
        // The prompt stays on the status row: the title and the window are as they were,
        // without the marks of the match found before, which last until the next key.
        const TextScreen& before = run.screenBefore(at - 1);
        for (int row = 0; row < kStatusRow; ++row) {
            EXPECT_EQ(rowText(prompt, row), rowText(before, row)) << "row " << row;
            EXPECT_EQ(rowAttributes(prompt, row),
                      row == kTitleRow ? rowAttributes(before, row)
                                       : std::vector<std::uint8_t>(kScreenColumns, 0x07))
                << "row " << row;
        }
    }

    const TextScreen& found = run.screenBefore(7);
    EXPECT_EQ(rowText(found, 1).substr(0, 11), "delta wing ");
    EXPECT_EQ(rowText(found, kStatusRow).substr(63, 16), "Row=0004,Col=001");
}

struct FindCase {
    const char* name;
    std::vector<std::string> lines;
    std::int16_t topLine;
    std::int16_t columnOffset;
    std::string_view typed;
    std::int16_t foundTopLine;
};

class FindTextTable : public ::testing::TestWithParam<FindCase> {};

// Both values are set by a successful Find: the match's line becomes the top line, and the column
// offset returns to 0 even if the match lies further right.
TEST_P(FindTextTable, SetsTopLineAndClearsColumnOffset) {
    const FindCase& c = GetParam();
    ViewerRun run(storedText(c.lines), keys({typed(c.typed), {kEnter}}));
    runFind(run, c.topLine, c.columnOffset);
    EXPECT_EQ(run.viewer().view.topLine, c.foundTopLine);
    EXPECT_EQ(run.viewer().view.columnOffset, 0);
}

// The match is in the last line but one, so putting it at the top leaves most of the window
// without lines; Find must still do so.
std::vector<std::string> thirtyLinesWithKeyIn28() {
    std::vector<std::string> lines(30, "line");
    lines[28] = "the key";
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Find, FindTextTable,
    ::testing::Values(FindCase{"FirstShownByteLeftToWrap", {"xxxxKEY", "KEY"}, 0, 4, "key", 1},
                      FindCase{"ByteAfterFirstShownExamined", {"xxxxKEY", "KEY"}, 0, 3, "key", 0},
                      FindCase{"TopLineFoundAgainAtSecondByte", {"xKEY", "KEY"}, 0, 0, "key", 0},
                      FindCase{"TopLinesFirstByteOnlyInWrap", {"KEY", "x"}, 0, 0, "key", 0},
                      FindCase{"LineZeroFromFurtherDown", {"KEY", "a", "b"}, 2, 0, "KEY", 0},
                      FindCase{"TopLineAtEndEntry", {"a", "KEY"}, 2, 0, "Key", 1},
                      FindCase{"FoundLineNotClamped", thirtyLinesWithKeyIn28(), 0, 0, "key", 28}),
    [](const ::testing::TestParamInfo<FindCase>& param) { return std::string(param.param.name); });

TEST(FindText, FoldsLettersInTheFieldAndSetsLength) {
    // The brace and the backquote stand directly after z and before a in ASCII, so a fold reaching
    // one character too far would change them.
    ViewerRun run(storedText({"x", "A{B`1"}), keys({typed("a{b`1"), {kEnter}}));
    runFind(run, 0, 0);
    EXPECT_EQ(fieldText(run.viewer()), "A{B`1");
    EXPECT_EQ(run.viewer().searchLength, 5);
    EXPECT_EQ(run.viewer().view.topLine, 1);
}

TEST(FindText, SixtyTwoCharactersAreSearched) {
    const std::string text(62, 'q');
    // 62 is the longest text accepted. The line has 63 letters, so the text matches there at byte
    // 0.
    ViewerRun run(storedText({"x", "Q" + text}), keys({typed(text), {kEnter}}));
    runFind(run, 0, 0);
    EXPECT_EQ(run.viewer().view.topLine, 1);
    EXPECT_EQ(run.viewer().searchLength, 62);
}

TEST(FindText, SixtyThreeCharactersAreRefusedAndKeptAsTyped) {
    const std::string text(63, 'q');
    ViewerRun run(storedText({"x", text}), keys({typed(text), {kEnter}}));
    run.viewer().searchLength = 7;
    runFind(run, 0, 2);
    EXPECT_EQ(run.viewer().view.topLine, 0);
    EXPECT_EQ(run.viewer().view.columnOffset, 2);
    EXPECT_EQ(run.viewer().searchLength, 7);
    // Still in small letters, so the refusal comes before the folding.
    EXPECT_EQ(fieldText(run.viewer()), text);
}

struct NoSearchCase {
    const char* name;
    std::vector<KeyEvent> keys;
};

class FindWithoutText : public ::testing::TestWithParam<NoSearchCase> {};

TEST_P(FindWithoutText, LeavesViewAndLengthAlone) {
    ViewerRun run(storedText({"a", "KEY", "K"}), GetParam().keys);
    // A value none of these keys would produce, so a write to the length is noticed.
    run.viewer().searchLength = 7;
    runFind(run, 0, 2);
    EXPECT_EQ(run.viewer().view.topLine, 0);
    EXPECT_EQ(run.viewer().view.columnOffset, 2);
    EXPECT_EQ(run.viewer().searchLength, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Find, FindWithoutText,
    ::testing::Values(NoSearchCase{"EscAfterTyping", keys({typed("key"), {kEsc}})},
                      NoSearchCase{"EnterOnEmptyField", {kEnter}},
                      NoSearchCase{"TextBehindAZeroByte",
                                   keys({{kRight, kRight, kHome}, typed("k"), {kEnter}})}),
    [](const ::testing::TestParamInfo<NoSearchCase>& param) {
        return std::string(param.param.name);
    });

TEST(ContinueFind, MovesOnFromTheTopLineAndWraps) {
    // Find twice finds the top line again (its match is past the first byte); each Continue
    // moves to the next line that holds the text, the last one wrapping to line 0.
    ViewerRun run(storedText({"xKEY", "KEY", "y", "key"}),
                  keys({{typed('f')},
                        typed("key"),
                        {kEnter, typed('f'), kEnter},
                        {typed('c'), typed('C'), typed('c')}}));
    // Keys 0 to 4 are the first Find, 5 and 6 the second, which accepts the text still in the
    // field, and 7 to 9 the three Continues. The screen before key n shows the result of key n -
    // 1.
    run.run();
    EXPECT_EQ(rowCounter(run.screenBefore(5)), "0001");
    EXPECT_EQ(rowCounter(run.screenBefore(7)), "0001");
    EXPECT_EQ(rowCounter(run.screenBefore(8)), "0002");
    EXPECT_EQ(rowCounter(run.screenBefore(9)), "0004");
    EXPECT_EQ(rowCounter(run.screenBefore(10)), "0001");
}

TEST(ContinueFind, TextOnlyInTopLineFoundInWrapAndColumnOffsetCleared) {
    ViewerRun run(storedText({"a", "xKEY", "b"}), {});
    Viewer& viewer = run.viewer();
    setSearchText(viewer, "KEY");
    viewer.view.topLine = 1;
    viewer.view.columnOffset = 40;
    EXPECT_EQ(continueFind(viewer), Reentry::FullRedraw);
    EXPECT_EQ(viewer.view.topLine, 1);
    EXPECT_EQ(viewer.view.columnOffset, 0);
}

TEST(ContinueFind, AfterRefusedTextComparesItsFirstBytesAsTyped) {
    // "abc" is found and stored as ABC; the refused text then holds "abc..." in lower case,
    // which no line can match, since the lines' letters count as capitals.
    const std::string refused = "abc" + std::string(60, 'x');
    ViewerRun run(storedText({"abc 1", "x", "abc 2"}), keys({{typed('f')},
                                                             typed("abc"),
                                                             {kEnter, typed('f')},
                                                             typed(refused),
                                                             {kEnter, typed('c')}}));
    run.run();
    EXPECT_EQ(run.viewer().view.topLine, 2);
    EXPECT_EQ(run.viewer().searchLength, 3);
    EXPECT_EQ(fieldText(run.viewer()), refused);
}

// No Find has started a search yet (searchLength 0), but the field holds a refused text:
// a candidate is a byte equal to the text's first byte, as for a text of one character.
TEST(ContinueFind, BeforeAnySearchMatchesTheFirstByteOfARefusedText) {
    const std::string refused(63, 'Q');
    ViewerRun run(storedText({"top", "b", "xqx", "d"}),
                  keys({{typed('f')}, typed(refused), {kEnter, typed('c')}}));
    run.run();
    EXPECT_EQ(run.viewer().searchLength, 0);
    EXPECT_EQ(run.viewer().view.topLine, 2);
}

// The document may hold zero bytes; an empty search text must not match them.
TEST(ContinueFind, EmptyTextFindsNothingInDocumentWithZeroBytes) {
    // The s suffix keeps the three zero bytes; a plain literal would give an empty string.
    const std::vector<std::string> lines = {"x", "\0\0\0"s, "ABC"};
    {
        SCOPED_TRACE("before any Find");
        ViewerRun run(storedText(lines), {typed('c')});
        run.viewer().view.columnOffset = 5;
        run.run();
        EXPECT_EQ(run.viewer().view.topLine, 0);
        EXPECT_EQ(run.viewer().view.columnOffset, 5);
    }
    {
        SCOPED_TRACE("after Esc at the Find prompt");
        ViewerRun run(storedText(lines),
                      keys({{typed('f')}, typed("abc"), {kEnter, typed('f'), kEsc, typed('c')}}));
        run.run();
        EXPECT_EQ(run.viewer().searchLength, 3);
        EXPECT_EQ(run.viewer().view.topLine, 2);
    }
}

}  // namespace
}  // namespace selfdoc::testing
