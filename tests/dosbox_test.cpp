// DOSBox in Node as the DOS tests use it, on small DOS programs of our own (tests/dos): the
// screen a program wrote reads back cell by cell, keys arrive as the PC keyboard service gives
// them, and a file a program wrote reads back byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "pc/pc_keys.h"
#include "support/dosbox_session.h"
#include "support/viewer_fixture.h"

namespace selfdoc {
namespace {

using testing::DosBoxSession;
using testing::ScreenPicture;

std::string program(const char* name) {
    return std::string(SELFDOC_DOS_TEST_PROGRAMS) + "/" + name;
}

class DosBox : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = DosBoxSession::unavailable(); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
};

// What tests/dos/cells.asm writes: cell i gets character i mod 256 and attribute
// (i * 37 + i / 256) mod 256.
TextScreen cellPattern() {
    TextScreen screen;
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
        screen.setCursor(i / kScreenColumns, i % kScreenColumns);
        screen.writeCharAttr(static_cast<std::uint8_t>(i),
                             static_cast<std::uint8_t>(i * 37 + i / 256), 1);
    }
    return screen;
}

TEST_F(DosBox, TheScreenAProgramWroteReadsBackCellByCell) {
    DosBoxSession dos({{"CELLS.COM", program("cells.com")}}, {"CELLS.COM"});
    const TextScreen expected = cellPattern();
    EXPECT_EQ(dos.waitForScreen(expected), "");
    // Not only alike in the picture: read back, what it shows is the same screen, and each
    // printable ASCII character in two colours is itself (no other cell draws it).
    const ScreenPicture shown = dos.picture();
    EXPECT_TRUE(dos.reader().differences(shown, dos.reader().read(shown)).empty());
    const TextScreen read = dos.reader().read(shown);
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell cell = expected.cell(row, column);
            if (cell.character > 0x20 && cell.character < 0x7F &&
                (cell.attribute >> 4) != (cell.attribute & 0x0F)) {
                EXPECT_EQ(read.cell(row, column), cell) << "row " << row << " col " << column;
            }
        }
    }
    // One cell off is told: the pattern with the last cell's colours swapped.
    TextScreen changed = expected;
    changed.setCursor(24, 79);
    const Cell last = expected.cell(24, 79);
    changed.writeCharAttr(last.character,
                          static_cast<std::uint8_t>(last.attribute << 4 | last.attribute >> 4), 1);
    EXPECT_EQ(dos.reader().differences(dos.picture(), changed).size(), 1U);
    dos.sendKey("Enter");
    EXPECT_TRUE(dos.waitForText("C:\\>"));
}

struct SentKey {
    const char* sent;  // as DosBoxSession::sendKey takes it
    KeyEvent key;      // what the keyboard service gives
};

const SentKey kSentKeys[] = {
    {"Up", testing::kUp},
    {"Down", testing::kDown},
    {"Left", testing::kLeft},
    {"Right", testing::kRight},
    {"PageUp", testing::kPgUp},
    {"PageDown", testing::kPgDn},
    {"Home", testing::kHome},
    {"End", testing::kEnd},
    {"Insert", testing::kIns},
    {"Delete", testing::kDel},
    {"BSpace", testing::kBackspace},
    {"Enter", testing::kEnter},
    {"F1", testing::functionKey(1)},
    {"F3", testing::functionKey(3)},
    {"F10", testing::functionKey(10)},
    {"a", testing::typed('a')},
    {"Q", testing::typed('Q')},
    {"?", testing::typed('?')},
    {"/", testing::typed('/')},
    {"Space", testing::typed(' ')},
    {"7", testing::typed('7')},
    {"C-c", {0x03, 0x2E}},
    {"Escape", testing::kEsc},
};

TEST_F(DosBox, KeysArriveAsTheKeyboardServiceGivesThemAndTheFileReadsBack) {
    DosBoxSession dos({{"KEYS.COM", program("keys.com")}}, {"KEYS.COM"});
    std::vector<std::uint8_t> expected;
    for (const SentKey& key : kSentKeys) {
        dos.sendKey(key.sent);
        expected.insert(expected.end(), {key.key.charCode, key.key.scanCode});
        // Shown as the scan code's and the character's hex digits: read before the next.
        char shown[8];
        std::snprintf(shown, sizeof shown, "%02X%02X", key.key.scanCode, key.key.charCode);
        ASSERT_TRUE(dos.waitForText(shown))
            << key.sent << ": " << dos.reader().rowText(dos.picture(), 0);
    }
    ASSERT_TRUE(dos.waitForText("C:\\>"));
    EXPECT_EQ(dos.readFile("KEYS.OUT"), expected);
    EXPECT_EQ(dos.readFile("NOFILE.TXT"), std::nullopt);
}

}  // namespace
}  // namespace selfdoc
