// h: the help window over the document window, made from the command table, and any key
// closing it without doing anything else.
#include "viewer/help_window.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/viewer_fixture.h"
#include "viewer/frame.h"
#include "viewer/key_help.h"

namespace selfdoc::testing {
namespace {

// The names of the keys of `entry`'s command as help gives them.
std::string names(const Command& entry) {
    std::string joined;
    for (const Command& row : kCommandTable) {
        if (row.help == entry.help && row.keyName != nullptr) {
            joined += (joined.empty() ? "" : ", ") + std::string(row.keyName);
        }
    }
    return joined;
}

// Whether a window row shows `names`, then blanks only, then `help`.
bool listed(const TextScreen& screen, std::string_view names, std::string_view help) {
    for (int row = kFirstWindowRow; row <= kLastWindowRow; ++row) {
        const std::string text = rowText(screen, row);
        for (std::size_t at = text.find(names); at != std::string::npos;
             at = text.find(names, at + 1)) {
            const std::size_t after = at + names.size();
            const std::size_t next = text.find_first_not_of(' ', after);
            if (next > after && next != std::string::npos &&
                text.compare(next, help.size(), help) == 0 && (at == 0 || text[at - 1] == ' ')) {
                return true;
            }
        }
    }
    return false;
}

TEST(HelpWindow, ListsEveryCommandWithItsKeysTheTitleAndThePlace) {
    ViewerRun run(storedText(numberedLines(674)), {typed('h')}, "A title");
    run.runFrom({.topLine = 122});
    const TextScreen& help = run.screenBefore(1);
    int entries = 0;
    for (; const Command* entry = helpEntry(entries); ++entries) {
        EXPECT_TRUE(listed(help, names(*entry), entry->help))
            << names(*entry) << " " << entry->help;
    }
    EXPECT_GE(entries, 20);
    // The top edge names the key; the title and the top line's place follow.
    const std::string top = rowText(help, kFirstWindowRow);
    EXPECT_EQ(static_cast<std::uint8_t>(top[0]), 0xC9);
    EXPECT_EQ(static_cast<std::uint8_t>(top[79]), 0xBB);
    EXPECT_NE(top.find(" h: help "), std::string::npos);
    EXPECT_NE(rowText(help, kFirstWindowRow + 1).find("A title"), std::string::npos);
    EXPECT_EQ(rowText(help, kFirstWindowRow + 2, 0, 23), "\xBA line 123 of 674, 18% ");
    EXPECT_EQ(help.cursor().row, kStatusRow);
    EXPECT_EQ(help.cursor().column, kScreenColumns - 1);

    // A box in the frame's colours, with the document below it and the status row as it was.
    const TextScreen& before = run.screenBefore(0);
    int bottom = kFirstWindowRow + 1;
    while (static_cast<std::uint8_t>(rowText(help, bottom)[0]) != 0xC8) {
        ASSERT_EQ(static_cast<std::uint8_t>(rowText(help, bottom)[79]) & 0xB0, 0xB0) << bottom;
        ++bottom;
        ASSERT_LT(bottom, kStatusRow);
    }
    for (int row = kFirstWindowRow; row <= bottom; ++row) {
        EXPECT_EQ(rowAttributes(help, row), std::vector<std::uint8_t>(80, kFrameAttribute)) << row;
    }
    for (int row = bottom + 1; row <= kStatusRow; ++row) {
        EXPECT_EQ(rowText(help, row), rowText(before, row)) << row;
    }
    EXPECT_EQ(rowText(help, 0), rowText(before, 0));
}

// Whatever the key, it only closes the window: q does not end, Down does not move.
TEST(HelpWindow, AnyKeyClosesItAndDoesNothingElse) {
    for (const KeyEvent key : {typed('x'), kDown, typed('q'), kEsc, typed('h'), typed('f')}) {
        SCOPED_TRACE(int{key.scanCode});
        ViewerRun run(storedText(numberedLines(100)), {typed('h'), key, kDown});
        run.runFrom({.topLine = 40, .columnOffset = 20});
        ASSERT_EQ(run.screenCount(), 5u);  // before h, its key, Down, the Esc that ends, the end
        EXPECT_EQ(screenDifferences(run.screenBefore(0), run.screenBefore(2)),
                  std::vector<std::string>{});
        EXPECT_EQ(run.viewBefore(3).topLine, 41);
    }
}

}  // namespace
}  // namespace selfdoc::testing
