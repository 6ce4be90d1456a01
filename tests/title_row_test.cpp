/*
 * Checks that trimmedTitle turns a stored 80-byte title in code page 437 into UTF-8 text without
 * the blanks around it.
 */
#include "image/title_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/stored_title.h"

namespace selfdoc {
namespace {

using testing::storedTitle;

TEST(TrimmedTitle, ShownColumnsTrimmedInUtf8) {
    std::vector<std::uint8_t> hidden = storedTitle("  Guide");
    hidden[0] = 'X';  // byte 0 is never shown
    // Byte 79 is the last of the title and, unlike byte 0, is shown: a lone 'Z' there comes back
    // as "Z", so the scan has to reach the end.
    std::vector<std::uint8_t> lastColumn = storedTitle("");
    lastColumn[79] = 'Z';
    const struct {
        std::vector<std::uint8_t> title;
        std::string job;
    } cases[] = {
        {storedTitle("selfdoc - a self-displaying document"),
         "selfdoc - a self-displaying document"},
        {storedTitle("   R\x82sum\x82 \xDB   "), "Résumé █"},
        {storedTitle(std::string("A\0B", 3)), "A B"},
        {storedTitle(""), ""},
        {hidden, "Guide"},
        {lastColumn, "Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        EXPECT_EQ(trimmedTitle(c.title.data()), c.job);
    }
}

}  // namespace
}  // namespace selfdoc
