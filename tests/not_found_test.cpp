// A search that finds nothing says so on the status row until the next key, rings the bell
// once and leaves the window alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/viewer_fixture.h"
#include "viewer/frame.h"
#include "viewer/status_row.h"

namespace selfdoc::testing {
namespace {

constexpr KeyEvent kTab{0x09, 0x0F};  // a key that selects no command

std::vector<KeyEvent> join(std::initializer_list<std::vector<KeyEvent>> parts) {
    std::vector<KeyEvent> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct NotFoundCase {
    const char* name;
    std::vector<KeyEvent> keys;  // the last but one is the command that finds nothing
    std::string message;
};

const NotFoundCase kNotFoundCases[] = {
    {"find", join({{typed('f')}, typed("zebra"), {kEnter, kTab}}), "Not found: \"ZEBRA\""},
    {"find_keeps_trailing_spaces", join({{typed('F')}, typed("ab"), {kRight, kEnter, kTab}}),
     "Not found: \"AB \""},
    {"continue", join({{typed('f')}, typed("zebra"), {kEnter, kDown, typed('c'), kTab}}),
     "Not found: \"ZEBRA\""},
    {"continue_before_any_find", {typed('c'), kTab}, "Nothing to continue: F finds a text"},
    {"backwards", join({{typed('?')}, typed("zebra"), {kEnter, kTab}}), "Not found: \"ZEBRA\""},
};

class NotFound : public ::testing::TestWithParam<NotFoundCase> {};

TEST_P(NotFound, TheStatusRowSaysSoUntilTheNextKeyAndTheBellRingsOnce) {
    const NotFoundCase& c = GetParam();
    ViewerRun run(storedText(numberedLines(40)), c.keys);
    run.run();
    const std::size_t shown = c.keys.size() - 1;  // before the last key is read
    const TextScreen& before = run.screenBefore(shown - 1);
    const TextScreen& message = run.screenBefore(shown);
    const TextScreen& after = run.screenBefore(shown + 1);

    const std::string row = rowText(message, kStatusRow);
    EXPECT_EQ(row, c.message + std::string(kScreenColumns - c.message.size(), ' '));
    for (const std::uint8_t attribute : rowAttributes(message, kStatusRow)) {
        ASSERT_EQ(attribute, kFrameAttribute);
    }
    EXPECT_EQ(message.cursor().row, kStatusRow);
    EXPECT_EQ(message.cursor().column, kScreenColumns - 1);
    for (int r = 0; r < kStatusRow; ++r) {
        EXPECT_EQ(rowText(message, r), rowText(before, r)) << "row " << r;
        EXPECT_EQ(rowAttributes(message, r), rowAttributes(before, r)) << "row " << r;
    }
    EXPECT_EQ(message.bellsRung(), before.bellsRung() + 1);

    // A key that selects nothing still ends the message; the view is as it was.
    EXPECT_EQ(rowText(after, kStatusRow, 0, 36), "Esc=Quit,T=Print,F=Find,C=Cont,Keys=");
    for (int r = 0; r < kStatusRow; ++r) {
        EXPECT_EQ(rowText(after, r), rowText(before, r)) << "row " << r;
    }
    EXPECT_FALSE(run.viewer().statusMessage.shown);
    EXPECT_EQ(after.bellsRung(), message.bellsRung());
}

INSTANTIATE_TEST_SUITE_P(Searches, NotFound, ::testing::ValuesIn(kNotFoundCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace selfdoc::testing
