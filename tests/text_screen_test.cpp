/*
 * Replays short lists of console calls on a ScriptedConsole and compares sampled cells and the
 * final cursor with what each case expects. Small helper functions pack a call's arguments into a
 * Call, and the switch in the parameterised test unpacks them in the same order, so the two must
 * change together. A separate test checks the journal in which the screen notes its scrolls.
 */
#include "pc/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/scripted_console.h"
#include "support/case_name.h"

namespace selfdoc {
namespace {

// One console service call, with the PC's inclusive corners for the scrolls.
struct Call {
    // Decides how the fields below are read.
    enum Kind { SetCursor, ScrollUp, ScrollDown, Write, Teletype, Fill } kind;
    // SetCursor uses a and b as row and column. The scrolls use a as the count and b to e as top,
    // left, bottom and right. Write keeps the character in a and the count in b.
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    // The fill attribute of a scroll, or the attribute of a Write.
    std::uint8_t f = 0;
};

Call setCursor(int row, int column) {
    return {Call::SetCursor, row, column};
}
// The corners are inclusive: top 1 and bottom 23 span 23 rows. A count of 0, or one no smaller
// than the height, blanks the whole rectangle.
Call scrollUp(int count, int top, int left, int bottom, int right, std::uint8_t fill) {
    return {Call::ScrollUp, count, top, left, bottom, right, fill};
}
Call scrollDown(int count, int top, int left, int bottom, int right, std::uint8_t fill) {
    return {Call::ScrollDown, count, top, left, bottom, right, fill};
}
// The attribute moves to the last field, so zeros fill the places between. The cast keeps a
// character above 0x7F from turning negative where char is signed.
Call write(char character, std::uint8_t attribute, int count) {
    return {Call::Write, static_cast<std::uint8_t>(character), count, 0, 0, 0, attribute};
}
// Marks the point in the list at which the text is written. The bytes themselves come from the
// case's teletypeText, which is why the cases pass an empty string here.
Call teletype(const std::string& text) {
    Call call{Call::Teletype};
    call.a = static_cast<int>(text.size());
    return call;
}
// Every row r holds the letter 'a' + r in column 0 and attribute 0x10 + r.
Call fillRows() {
    return {Call::Fill};
}

// One sampled cell. Cells that a case does not list are not checked, so a case names those on both
// sides of an edge.
struct CellFact {
    int row;
    int column;
    char character;
    std::uint8_t attribute;
};

struct ScreenCase {
    const char* name;
    std::vector<Call> calls;
    // A case with two teletype calls would write the whole text at each of them.
    std::string teletypeText;  // the bytes of the teletype call
    std::vector<CellFact> cells;
    CursorPosition cursor;
};

// To trace one case: after fillRows, scrolling rows 1 to 23 up by one brings row 2 ('c', 0x12) to
// row 1 and row 23 ('x', 0x27) to row 22. Row 23 becomes blank in 0x1F, and rows 0 and 24 keep 'a'
// and 'y'. In the case that ends with '!', the character lands in the last cell and the scroll
// carries it to row 23, while the new bottom row is blank in 0x0F, the attribute the old one had.
const ScreenCase kCases[] = {
    {"starts blank grey on black with the cursor home",
     {},
     "",
     {{0, 0, ' ', 0x07}, {24, 79, ' ', 0x07}},
     {0, 0}},
    {"write repeats along the row and leaves the cursor",
     {setCursor(3, 10), write('x', 0x1E, 3)},
     "",
     {{3, 9, ' ', 0x07}, {3, 10, 'x', 0x1E}, {3, 12, 'x', 0x1E}, {3, 13, ' ', 0x07}},
     {3, 10}},
    {"write past the row's end goes on into the next row",
     {setCursor(3, 78), write('y', 0x70, 4)},
     "",
     {{3, 78, 'y', 0x70},
      {3, 79, 'y', 0x70},
      {4, 0, 'y', 0x70},
      {4, 1, 'y', 0x70},
      {4, 2, ' ', 0x07}},
     {3, 78}},
    {"write stops at the end of the screen",
     {setCursor(24, 79), write('z', 0x0F, 5)},
     "",
     {{24, 79, 'z', 0x0F}, {0, 0, ' ', 0x07}},
     {24, 79}},
    {"scroll up by one moves the rows and blanks the last in the fill",
     {fillRows(), setCursor(5, 5), scrollUp(1, 1, 0, 23, 79, 0x1F)},
     "",
     {{0, 0, 'a', 0x10},
      {1, 0, 'c', 0x12},
      {22, 0, 'x', 0x27},
      {23, 0, ' ', 0x1F},
      {23, 79, ' ', 0x1F},
      {24, 0, 'y', 0x28}},
     {5, 5}},
    {"scroll down by one blanks the first row of the rectangle",
     {fillRows(), scrollDown(1, 1, 0, 23, 79, 0x07)},
     "",
     {{1, 0, ' ', 0x07}, {2, 0, 'b', 0x11}, {23, 0, 'w', 0x26}, {24, 0, 'y', 0x28}},
     {0, 0}},
    {"count 0 blanks the whole rectangle",
     {fillRows(), scrollDown(0, 24, 0, 24, 79, 0x07)},
     "",
     {{24, 0, ' ', 0x07}, {23, 0, 'x', 0x27}},
     {0, 0}},
    {"a count at least the height blanks it too",
     {fillRows(), scrollUp(30, 2, 0, 4, 79, 0x4E)},
     "",
     {{1, 0, 'b', 0x11}, {2, 0, ' ', 0x4E}, {4, 0, ' ', 0x4E}, {5, 0, 'f', 0x15}},
     {0, 0}},
    {"a narrow rectangle leaves the columns outside it",
     {fillRows(), setCursor(1, 1), write('q', 0x02, 1), scrollUp(1, 0, 1, 2, 1, 0x30)},
     "",
     {{0, 1, 'q', 0x02}, {1, 0, 'b', 0x11}, {1, 1, ' ', 0x07}, {2, 1, ' ', 0x30}},
     {1, 1}},
    {"teletype keeps the cell's attribute and advances",
     {setCursor(2, 3), write(' ', 0x4F, 2), setCursor(2, 3), teletype("")},
     "ab",
     {{2, 3, 'a', 0x4F}, {2, 4, 'b', 0x4F}},
     {2, 5}},
    {"teletype CR goes to column 0 of the same row",
     {setCursor(24, 79), teletype("")},
     "\rEnter",
     {{24, 0, 'E', 0x07}, {24, 4, 'r', 0x07}},
     {24, 5}},
    {"teletype LF goes one row down in the same column",
     {setCursor(4, 7), teletype("")},
     "\nx",
     {{5, 7, 'x', 0x07}},
     {5, 8}},
    {"teletype past column 79 goes on at the next row",
     {setCursor(6, 79), teletype("")},
     "pq",
     {{6, 79, 'p', 0x07}, {7, 0, 'q', 0x07}},
     {7, 1}},
    {"teletype past the last cell scrolls the whole screen up",
     {fillRows(), setCursor(24, 0), write(' ', 0x0F, 80), setCursor(24, 79), teletype("")},
     "!",
     {{0, 0, 'b', 0x11}, {22, 0, 'x', 0x27}, {23, 79, '!', 0x0F}, {24, 0, ' ', 0x0F}},
     {24, 0}},
    {"teletype LF on the last row scrolls too",
     {fillRows(), setCursor(24, 3), teletype("")},
     "\n",
     {{0, 0, 'b', 0x11}, {23, 0, 'y', 0x28}},
     {24, 3}},
};

class ScreenServices : public ::testing::TestWithParam<ScreenCase> {};

// Each case gets a console of its own, so no cells or cursor carry over from the case before.
TEST_P(ScreenServices, LeaveTheCellsAndCursorAsAPcDoes) {
    const ScreenCase& c = GetParam();
    ScriptedConsole console({});
    // Refers to the console's own screen, so the cells read after the replay show what the calls
    // did.
    const TextScreen& screen = console.screen();
    for (const Call& call : c.calls) {
        switch (call.kind) {
            case Call::SetCursor:
                console.setCursor(call.a, call.b);
                break;
            case Call::ScrollUp:
                console.scrollUp(call.a, call.b, call.c, call.d, call.e, call.f);
                break;
            case Call::ScrollDown:
                console.scrollDown(call.a, call.b, call.c, call.d, call.e, call.f);
                break;
            case Call::Write:
                // The service takes character, attribute, count, which is not the order in which
                // Call stores them.
                console.writeCharAttr(static_cast<std::uint8_t>(call.a), call.f, call.b);
                break;
            case Call::Teletype:
                for (const char ch : c.teletypeText) {
                    console.teletype(static_cast<std::uint8_t>(ch));
                }
                break;
            case Call::Fill:
                // Only column 0 is written, one cell per row; the other columns stay blank in
                // 0x07. The last row, 24, gets 'y' and 0x28.
                for (int row = 0; row < kScreenRows; ++row) {
                    console.setCursor(row, 0);
                    console.writeCharAttr(static_cast<std::uint8_t>('a' + row),
                                          static_cast<std::uint8_t>(0x10 + row), 1);
                }
                // Puts the cursor back home, which is why cases that fill and then only scroll
                // expect it at 0, 0.
                console.setCursor(0, 0);
                break;
        }
    }
    for (const CellFact& fact : c.cells) {
        const Cell& cell = screen.cell(fact.row, fact.column);
        // Both sides are compared as unsigned bytes, because the fact holds a plain char.
        EXPECT_EQ(cell.character, static_cast<std::uint8_t>(fact.character))
            << "row " << fact.row << " column " << fact.column;
        EXPECT_EQ(cell.attribute, fact.attribute)
            << "row " << fact.row << " column " << fact.column;
    }
    EXPECT_EQ(console.readCursor().row, c.cursor.row);
    EXPECT_EQ(console.readCursor().column, c.cursor.column);
}

// The case names contain spaces and apostrophes, which gtest does not allow in test names, so
// caseName supplies the name.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenServices, ::testing::ValuesIn(kCases),
                         testing::caseName<ScreenCase>);

// Scrolls that move rows are journalled in call order, and the blanking one between them leaves no
// entry, so three calls give two entries.
TEST(ScreenJournal, RecordsWholeWidthScrollsForThePresenter) {
    ScriptedConsole console({});
    TextScreen& screen = console.screen();
    console.scrollUp(1, 1, 0, 23, 79, 0x07);
    console.scrollDown(0, 1, 0, 23, 79, 0x07);  // a blank moves nothing
    console.scrollDown(2, 0, 0, 24, 79, 0x1F);
    // Stops the test here on a wrong length, since the lines below read entries 0 and 1.
    ASSERT_EQ(screen.journalLength(), 2);
    // The journal's rectangle has exclusive ends: the inclusive corners 1, 0, 23, 79 become 1, 0,
    // 24, 80.
    EXPECT_EQ(screen.journal()[0].rect, (ScreenRect{1, 0, 24, 80}));
    // The sign gives the direction: up by one is -1, and down by two, below, is 2.
    EXPECT_EQ(screen.journal()[0].rows, -1);
    EXPECT_EQ(screen.journal()[1].rows, 2);
    EXPECT_EQ(screen.journal()[1].fill, 0x1F);
    // Two entries are already there, so a full capacity's worth of further scrolls must run past
    // the end.
    for (int i = 0; i < TextScreen::kJournalCapacity; ++i) {
        console.scrollUp(1, 1, 0, 23, 79, 0x07);
    }
    EXPECT_TRUE(screen.journalOverflowed());
    // Clearing resets the overflow mark as well as the length.
    screen.clearJournal();
    EXPECT_EQ(screen.journalLength(), 0);
    EXPECT_FALSE(screen.journalOverflowed());
}

}  // namespace
}  // namespace selfdoc
