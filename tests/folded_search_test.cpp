/*
 * Checks a search that ignores letter case, where the text is given already folded to upper case
 * and the line is raw. Hand-picked cases come first, then random ones judged by std::string::find,
 * then the length limit. Each check goes through occurs, which builds a new searcher, so no state
 * passes from one search to the next.
 */
#include "viewer/folded_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace selfdoc {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

bool occurs(const std::string& text, const std::string& line) {
    return FoldedSearch(bytesOf(text)).occursIn(bytesOf(line));
}

struct Case {
    const char* text;  // folded
    const char* line;
    bool found;
};

// '[' and '{' differ by 0x20 just as 'A' and 'a' do, so a fold that cleared that bit in every byte
// would fail here.
const Case kCases[] = {
    {"KEY", "a key", true},
    {"KEY", "a kez", false},
    {"A", "", false},
    {"AB", "a", false},
    {"AAAB", "aaaaaaaaab", true},
    {"BAAA", "aaaaaaaaaa", false},
    {"ABAB", "abaabab", true},
    {"ANPANMAN", "anpanmaxanpanmaxpanman", false},
    {"ANPANMAN", "panpanmanpanman", true},
    {"[", "{", false},  // only letters fold
    {"~#1", "x~#1", true},
};

TEST(FoldedSearch, FindsTheTextFoldedAsFindFoldsIt) {
    for (const Case& c : kCases) {
        EXPECT_EQ(occurs(c.text, c.line), c.found) << c.text << " in " << c.line;
    }
}

// Against a plain search on random texts and lines over a few letters, where the good
// suffix and bad byte rules are most often both needed.
TEST(FoldedSearch, AgreesWithAPlainSearch) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(5);
    const std::string letters = "aAbB";
    for (int round = 0; round < 20000; ++round) {
        std::string text(1 + random() % 8, ' ');
        std::string line(random() % 30, ' ');
        for (char& c : text) {
            c = static_cast<char>(std::toupper(letters[random() % letters.size()]));
        }
        for (char& c : line) {
            c = letters[random() % letters.size()];
        }
        std::string foldedLine = line;
        std::transform(foldedLine.begin(), foldedLine.end(), foldedLine.begin(), [](char c) {
            return static_cast<char>(folded(static_cast<std::uint8_t>(c)));
        });
        ASSERT_EQ(occurs(text, line), foldedLine.find(text) != std::string::npos)
            << text << " in " << line;
    }
}

TEST(FoldedSearch, TakesTheLongestText) {
    const std::string text(FoldedSearch::kMaxLength, 'A');
    // The only match starts at offset 1 and ends with the line.
    EXPECT_TRUE(occurs(text, "x" + std::string(FoldedSearch::kMaxLength, 'a')));
    EXPECT_FALSE(occurs(text, std::string(FoldedSearch::kMaxLength - 1, 'a')));
}

}  // namespace
}  // namespace selfdoc
