// The Windows console backend against a console of the test's own: what the window shows
// after each frame, which rows each frame writes, and how events become keys.
#include "windows/windows_console.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

// A console window of a given size that keeps what was written to it.
class FakeConsoleHost : public ConsoleHost {
  public:
    // Going through resize gives the window its unwritten cells from the start.
    explicit FakeConsoleHost(ConsoleSize size) { resize(size); }

    void resize(ConsoleSize size) {
        // Every cell becomes '?' with attribute 0, which tells a cell never written from a blank
        // one. What was shown before is lost, so a test sees whether the console paints again
        // after a resize.
        size_ = size;
        cells.assign(static_cast<std::size_t>(size.rows),
                     std::vector<ConsoleCell>(static_cast<std::size_t>(size.columns),
                                              ConsoleCell{u'?', 0x00}));
    }

    ConsoleSize windowSize() override { return size_; }
    void writeCells(int top, int left, int rows, int columns, const ConsoleCell* from) override {
        // The rows are noted as asked for, before clipping, and once per call, so the length of
        // `writes` counts the calls.
        writes.push_back({top, rows});
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // A console clips what lies outside its window.
                if (top + r < size_.rows && left + c < size_.columns) {
                    // `from` holds the rows one after another, `columns` cells each, whatever the
                    // window's width.
                    cells[top + r][left + c] = from[r * columns + c];
                }
            }
        }
    }
    void setCursor(int row, int column) override { cursor = {row, column}; }
    ConsoleEvent readEvent() override {
        ++reads;
        // Running out of events reads as the End, so a test with too few events finishes instead
        // of waiting.
        if (events.empty()) {
            return {ConsoleEvent::Kind::End, {}};
        }
        ConsoleEvent e = events.front();
        events.pop_front();
        // The window changes size only as the event is read; until then windowSize answers the old
        // size.
        if (e.kind == ConsoleEvent::Kind::Resized) {
            resize(nextSize);
        }
        return e;
    }

    std::u16string row(int r) const {
        std::u16string text;
        for (const ConsoleCell& c : cells[r]) {
            text += c.character;
        }
        // For a row of spaces alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // text is empty.
        return text.substr(0, text.find_last_not_of(u' ') + 1);
    }

    struct Write {
        int top;
        int rows;
    };
    std::vector<std::vector<ConsoleCell>> cells;
    std::vector<Write> writes;
    // Row and column -1 mean that no cursor has been set yet.
    CursorPosition cursor{-1, -1};
    std::deque<ConsoleEvent> events;
    ConsoleSize nextSize;  // the size a Resized event leaves
    // Counts calls of readEvent, also those that find no event left.
    int reads = 0;

  private:
    ConsoleSize size_;
};

// The `true` marks a press; the release in the last test is written out with `false`.
ConsoleEvent keyEvent(std::uint16_t scan, char16_t character, std::uint16_t repeat = 1) {
    return {ConsoleEvent::Kind::Key, {true, repeat, scan, character, 0}};
}

// Writes `text` from (row, 0) in `attribute`.
void put(WindowsConsole& console, int row, const std::string& text, std::uint8_t attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each character is placed by its own setCursor. A test that checks the cursor therefore
        // sets it again after its last put.
        console.setCursor(row, static_cast<int>(i));
        console.writeCharAttr(static_cast<std::uint8_t>(text[i]), attribute, 1);
    }
}

TEST(WindowsConsole, AFrameShowsEveryCellAsItsGlyphWithTheAttributeAsItStands) {
    FakeConsoleHost host({80, 25});
    host.events = {keyEvent(0x1E, u'a')};
    WindowsConsole console(host);
    put(console, 0, "top", 0x0F);
    // The length is given because the text holds a zero byte, which would end a plain literal
    // after two characters.
    put(console, 3, std::string("\x01\xC9\x00\xFF", 4),
        0x9E);  // blink: a bright background on a console
    put(console, 24, "end", 0x1F);
    console.setCursor(24, 79);
    // readKey first brings the window up to date and then waits, so the checks below see the frame
    // drawn before this key.
    EXPECT_EQ(console.readKey(), (KeyEvent{'a', 0x1E}));
    EXPECT_EQ(host.row(0), u"top");
    EXPECT_EQ(host.cells[0][0].attribute, 0x0F);
    EXPECT_EQ(host.row(3), u"\u263A\u2554");  // 0x00 and 0xFF are blank cells
    EXPECT_EQ(host.cells[3][2], (ConsoleCell{u' ', 0x9E}));
    EXPECT_EQ(host.cells[3][3], (ConsoleCell{u' ', 0x9E}));
    EXPECT_EQ(host.cells[3][0].attribute, 0x9E);
    // No put touched this cell: the first frame writes blank cells as well, in attribute 0x07.
    EXPECT_EQ(host.cells[10][40], (ConsoleCell{u' ', 0x07}));
    EXPECT_EQ(host.row(24), u"end");
    EXPECT_EQ(host.cursor.row, 24);
    EXPECT_EQ(host.cursor.column, 79);
}

TEST(WindowsConsole, LaterFramesWriteOnlyTheRowsThatChanged) {
    FakeConsoleHost host({80, 25});
    host.events = {keyEvent(0x50, 0), keyEvent(0x50, 0), keyEvent(0x50, 0)};
    WindowsConsole console(host);
    console.readKey();
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].top, 0);
    EXPECT_EQ(host.writes[0].rows, 25);
    put(console, 5, "five", 0x07);
    put(console, 7, "seven", 0x07);
    console.readKey();
    ASSERT_EQ(host.writes.size(), 2u);
    EXPECT_EQ(host.writes[1].top, 5);
    // Rows 5 and 7 changed and go out as one block of 7 - 5 + 1 = 3 rows, with the unchanged row 6
    // between them.
    EXPECT_EQ(host.writes[1].rows, 3);
    EXPECT_EQ(host.row(7), u"seven");
    console.readKey();
    EXPECT_EQ(host.writes.size(), 2u) << "nothing changed, nothing written";
}

// Ctrl+L: what another program wrote into the window is written over, every cell of it, though
// no cell of the screen changed.
TEST(WindowsConsole, ARepaintInFullWritesTheWholeWindowAgain) {
    FakeConsoleHost host({80, 25});
    host.events = {keyEvent(0x50, 0), keyEvent(0x50, 0)};
    WindowsConsole console(host);
    put(console, 2, "two", 0x07);
    console.readKey();
    // These cells are changed behind the console's back. Its own screen stays as it was, so
    // without repaintInFull the next readKey would write nothing. The second cell lies where
    // nothing was ever put.
    host.cells[2][0] = {u'X', 0x4E};
    host.cells[20][60] = {u'Y', 0x4E};
    console.repaintInFull();
    console.readKey();
    ASSERT_EQ(host.writes.size(), 2u);
    EXPECT_EQ(host.writes[1].top, 0);
    EXPECT_EQ(host.writes[1].rows, 25);
    EXPECT_EQ(host.row(2), u"two");
    EXPECT_EQ(host.cells[20][60], (ConsoleCell{u' ', 0x07}));
}

TEST(WindowsConsole, On24RowsTheTitleRowIsHidden) {
    // With one row too few, screen row r is shown in window row r - 1: row 1 comes to the top, and
    // the status row and the cursor move from 24 to 23.
    FakeConsoleHost host({80, 24});
    host.events = {keyEvent(0x50, 0)};
    WindowsConsole console(host);
    put(console, 0, "title", 0x0F);
    put(console, 1, "first", 0x07);
    put(console, 24, "status", 0x0F);
    console.setCursor(24, 79);
    console.readKey();
    EXPECT_EQ(host.row(0), u"first");
    EXPECT_EQ(host.row(23), u"status");
    EXPECT_EQ(host.cursor.row, 23);
}

TEST(WindowsConsole, ALargerWindowHasTheScreenAtItsTopLeft) {
    FakeConsoleHost host({120, 40});
    host.events = {keyEvent(0x50, 0)};
    WindowsConsole console(host);
    put(console, 0, "title", 0x0F);
    console.readKey();
    // Outside the screen's 80 columns and 25 rows nothing is written.
    EXPECT_EQ(host.row(0), u"title" + std::u16string(75, u' ') + std::u16string(40, u'?'));
    // The screen takes window rows 0 to 24, so row 25 is the first one below it.
    EXPECT_EQ(host.row(25), std::u16string(120, u'?'));
}

TEST(WindowsConsole, ASmallWindowGetsTheNoticeAndAResizeBringsTheScreenBack) {
    FakeConsoleHost host({60, 20});
    // One readKey takes both events: the resize gives no key, so it paints again and reads on,
    // which makes two reads.
    host.events = {{ConsoleEvent::Kind::Resized, {}}, keyEvent(0x50, 0)};
    host.nextSize = {80, 25};
    WindowsConsole console(host);
    put(console, 1, "first", 0x07);
    EXPECT_EQ(console.readKey(), (KeyEvent{0x00, 0x50}));
    EXPECT_EQ(host.reads, 2);
    // The resize filled the window with '?', so this text can only come from a new paint.
    EXPECT_EQ(host.row(1), u"first") << "repainted whole in the new size";
    FakeConsoleHost small({60, 20});
    small.events = {keyEvent(0x50, 0)};
    WindowsConsole smallConsole(small);
    smallConsole.readKey();
    // The notice asks for 24 rows, not 25, because a window of 24 still shows all but the title
    // row.
    EXPECT_EQ(small.row(0), u"Need 80x24, have 60x20");
    EXPECT_EQ(small.row(1), u"");
}

TEST(WindowsConsole, TheEndMakesEveryReadEscAndShowsNothingMore) {
    FakeConsoleHost host({80, 25});
    // The key queued behind the End must never be read; the count of one read below shows that
    // later calls answer Esc without asking the host.
    host.events = {{ConsoleEvent::Kind::End, {}}, keyEvent(0x1E, u'a')};
    WindowsConsole console(host);
    EXPECT_EQ(console.readKey(), keys::kEsc);
    const std::size_t writes = host.writes.size();
    put(console, 3, "later", 0x07);
    EXPECT_EQ(console.readKey(), keys::kEsc);
    EXPECT_EQ(console.readKey(), keys::kEsc);
    EXPECT_EQ(host.reads, 1);
    EXPECT_EQ(host.writes.size(), writes);
}

TEST(WindowsConsole, ARepeatedKeyCountsEachTimeAndReleasesAreDropped) {
    FakeConsoleHost host({80, 25});
    // Three events serve four calls of readKey: the release gives nothing, the repeat count of 3
    // gives three keys, and the last press gives one.
    host.events = {
        {ConsoleEvent::Kind::Key, {false, 1, 0x50, 0, 0}}, keyEvent(0x50, 0, 3), keyEvent(0x48, 0)};
    WindowsConsole console(host);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(console.readKey(), (KeyEvent{0x00, 0x50})) << i;
    }
    EXPECT_EQ(console.readKey(), (KeyEvent{0x00, 0x48}));
}

}  // namespace
}  // namespace selfdoc
