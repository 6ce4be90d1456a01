#include "image/title_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/stub_region.h"

namespace selfdoc {
namespace {

std::vector<std::uint8_t> titleOf(const std::string& shown) {
    std::vector<std::uint8_t> title(kTitleLength, ' ');
    title[0] = 0;
    title[kTitleLength - 1] = 0;
    std::copy(shown.begin(), shown.end(), title.begin() + 1);
    return title;
}

TEST(TrimmedTitle, ShownColumnsTrimmedInUtf8) {
    std::vector<std::uint8_t> hidden = titleOf("  Guide");
    hidden[0] = 'X';  // byte 0 is never shown
    std::vector<std::uint8_t> lastColumn = titleOf("");
    lastColumn[79] = 'Z';
    const struct {
        std::vector<std::uint8_t> title;
        std::string job;
    } cases[] = {
        {titleOf("selfdoc - a self-displaying document"), "selfdoc - a self-displaying document"},
        {titleOf("   R\x82sum\x82 \xDB   "), "Résumé █"},
        {titleOf(std::string("A\0B", 3)), "A B"},
        {titleOf(""), ""},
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
