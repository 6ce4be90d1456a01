// = and Ctrl+G: where the view stands, on the status row until the next key, the window
// untouched.
#include "viewer/place.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/viewer_fixture.h"
#include "viewer/frame.h"

namespace selfdoc::testing {
namespace {

// One view and the exact status text expected for it, without the padding that the test adds.
struct PlaceCase {
    const char* name;
    int lines;
    ViewState view;
    std::string said;
};

// The percentage is the last line in view over all lines, rounded down: 145 of 674 is 21.5 and
// shows as 21%. The line and column shown count from one, so an offset of 40 is column 41. Once
// the view is past the last line, the range and the percentage give way to a single line number.
const PlaceCase kPlaces[] = {
    {"start", 100, {.topLine = 0}, "Lines 1-23 of 100 (23%)  Column 1"},
    {"middle", 674, {.topLine = 122, .columnOffset = 40}, "Lines 123-145 of 674 (21%)  Column 41"},
    {"end", 100, {.topLine = 77}, "Lines 78-100 of 100 (100%)  Column 1  (END)"},
    {"one line before the end in view", 100, {.topLine = 76}, "Lines 77-99 of 100 (99%)  Column 1"},
    {"a document that fits", 5, {.topLine = 0}, "Lines 1-5 of 5 (100%)  Column 1  (END)"},
    {"below the last line, after Go to line",
     100,
     {.topLine = 100},
     "Line 101 of 100  Column 1  (END)"},
    {"no lines", 0, {.topLine = 0}, "Line 1 of 0  Column 1  (END)"},
    {"the largest offset",
     30,
     {.topLine = 2, .columnOffset = 32767},
     "Lines 3-25 of 30 (83%)  Column 32768"},
};

class Place : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Place, IsSaidOnTheStatusRowUntilTheNextKey) {
    const PlaceCase& c = GetParam();
    // Both keys must give the same result, so each gets a fresh run from the same view.
    for (const KeyEvent key : {typed('='), keys::ctrl('g')}) {
        ViewerRun run(storedText(numberedLines(c.lines)), {key, typed('x')});
        run.runFrom(c.view);
        // Stops here on a wrong count, since the screens are read by index below: 0 is before the
        // key, 1 after it and 2 after the x.
        ASSERT_EQ(run.screenCount(), 4u);
        const TextScreen& before = run.screenBefore(0);
        const TextScreen& said = run.screenBefore(1);
        // Padding to the full width catches remains of the previous status text. An expected text
        // wider than the row would make the unsigned subtraction wrap.
        EXPECT_EQ(rowText(said, kStatusRow),
                  c.said + std::string(kScreenColumns - c.said.size(), ' '));
        EXPECT_EQ(rowAttributes(said, kStatusRow),
                  std::vector<std::uint8_t>(kScreenColumns, kFrameAttribute));
        EXPECT_EQ(said.cursor().row, kStatusRow);
        EXPECT_EQ(said.cursor().column, kScreenColumns - 1);
        for (int row = 0; row < kStatusRow; ++row) {
            EXPECT_EQ(rowText(said, row), rowText(before, row)) << row;
        }
        // A key that is no command puts the status row back.
        EXPECT_EQ(screenDifferences(before, run.screenBefore(2)), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Views, Place, ::testing::ValuesIn(kPlaces), [](const auto& param) {
    std::string name = param.param.name;
    for (char& c : name) {
        // GoogleTest takes only letters, digits and underscores in these names, so two cases must
        // not differ in punctuation alone.
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
});

}  // namespace
}  // namespace selfdoc::testing
