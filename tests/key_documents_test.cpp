// The documents a reader has (README, the manual page, the built-in guide) name every key of
// the command table, and --help's list, made from the table, names each with what it does.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/command_table.h"
#include "viewer/key_help.h"

namespace selfdoc {
namespace {

std::string readDocument(const std::string& path) {
    std::ifstream file(std::string(SELFDOC_SOURCE_DIR) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Whether `name` stands in `text` as a word of its own: no letter or digit right before or
// after it ("Up" is not named by "PgUp", nor "G" by "Go").
bool names(std::string_view text, std::string_view name) {
    const auto isWordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)); };
    for (std::size_t at = text.find(name); at != std::string_view::npos;
         at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || !isWordCharacter(text[at - 1])) &&
            (end == text.size() || !isWordCharacter(text[end]))) {
            return true;
        }
    }
    return false;
}

// A row's key name, or the two ends of a range ("F1 ... F10").
std::vector<std::string_view> namedKeys(std::string_view keyName) {
    constexpr std::string_view kRange = " ... ";
    const std::size_t range = keyName.find(kRange);
    if (range == std::string_view::npos) {
        return {keyName};
    }
    return {keyName.substr(0, range), keyName.substr(range + kRange.size())};
}

TEST(KeyDocuments, TheReadmeTheManualAndTheGuideNameEveryKeyOfTheTable) {
    for (const char* path : {"README.md", "docs/man/selfdoc.1.scd", "docs/guide.txt"}) {
        const std::string text = readDocument(path);
        ASSERT_FALSE(text.empty()) << path;
        int named = 0;
        for (const Command& row : kCommandTable) {
            if (row.keyName == nullptr) {
                continue;  // named with the row above, as a range
            }
            for (const std::string_view key : namedKeys(row.keyName)) {
                EXPECT_TRUE(names(text, key)) << path << " does not name " << key;
                ++named;
            }
        }
        EXPECT_GE(named, 30) << path;
    }
}

TEST(KeyDocuments, NamesAreFoundOnlyAsWordsOfTheirOwn) {
    EXPECT_TRUE(names("press h for help", "h"));
    EXPECT_FALSE(names("the help", "h"));
    EXPECT_FALSE(names("PgUp", "Up"));
    EXPECT_TRUE(names("*Ctrl+D*", "Ctrl+D"));
    EXPECT_FALSE(names("Row=0001", "="));
    EXPECT_TRUE(names("| =, Ctrl+G |", "="));
}

// Every row's key is on --help's line for its command, and every command has a line.
TEST(KeyDocuments, HelpListsEachCommandWithAllItsKeys) {
    std::string list;
    emitKeyList([&list](std::string_view piece) { list += piece; });
    for (const Command& row : kCommandTable) {
        const std::size_t line = list.find(std::string(row.help) + "\n");
        ASSERT_NE(line, std::string::npos) << row.help << "\n" << list;
        const std::size_t start = list.rfind('\n', line) + 1;
        if (row.keyName != nullptr) {
            EXPECT_TRUE(names(std::string_view(list).substr(start, line - start), row.keyName))
                << row.keyName << " in: " << list.substr(start, line - start);
        }
    }
}

}  // namespace
}  // namespace selfdoc
