// selfdoc-pack --view in a real terminal: the pane shows, key after key, what the headless
// viewer shows for the packed document, nothing is written, and the warnings are there before
// the viewer starts and again after it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/end_to_end.h"

namespace selfdoc {
namespace {

using testing::KeyStroke;
using testing::TmuxSession;

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(Preview, ThePaneIsTheHeadlessViewerAndTheWarningsComeBeforeAndAfter) {
    const testing::TempDir dir;
    std::vector<std::string> lines = testing::numberedLines(60);
    lines[2] = "~1Fwide~07 " + std::string(85, 'w');
    testing::ShownDocument document = testing::packTestDocument(dir, lines, "Preview");
    std::filesystem::remove(dir / "document");
    document.program = "cd '" + dir.path().string() +
                       "' && '" SELFDOC_PACK_PATH
                       "' --view --title Preview document.txt; echo status=$?; sleep 600";
    const std::vector<KeyStroke> keys{{"Down", testing::kDown},   {"PgDn", testing::kPgDn},
                                      {"Right", testing::kRight}, {"End", testing::kEnd},
                                      {"Home", testing::kHome},   {"Left", testing::kLeft}};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    TmuxSession tmux("sh -c \"" + document.program + "\"", 80, 25, testing::kTrueColour);
    EXPECT_EQ(testing::compareEachKey(tmux, *headless, keys), "");

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("status=0"));
    const auto pane = tmux.capture();
    EXPECT_FALSE(pane.alternateScreen);
    std::string shown;  // the rows run together, as a long line wraps across them
    for (int row = 0; row < pane.rows; ++row) {
        shown += pane.text(row);
    }
    EXPECT_EQ(occurrences(shown,
                          "document.txt:3:87: warning: line is 90 columns wide; the "
                          "screen shows 80 at a time"),
              2u)
        << shown;
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        files.insert(entry.path().filename().string());
    }
    EXPECT_EQ(files, (std::set<std::string>{"document.txt"}));
}

}  // namespace
}  // namespace selfdoc
