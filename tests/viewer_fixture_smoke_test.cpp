/*
 * A short check that the fixture itself works: it runs the viewer and reads the first screen it
 * showed.
 */
#include <gtest/gtest.h>

#include "support/viewer_fixture.h"

namespace selfdoc::testing {
namespace {

TEST(ViewerRun, FirstFrameShowsTitleLinesAndStatusRow) {
    ViewerRun run(storedText({"alpha", "beta"}), {});
    run.run();
    const TextScreen& first = run.screenBefore(0);
    EXPECT_EQ(rowText(first, 0).substr(0, 6), "Title ");
    EXPECT_EQ(rowText(first, 1).substr(0, 6), "alpha ");
    EXPECT_EQ(rowText(first, 2).substr(0, 5), "beta ");
    // 59 + 21 is 80, so this text ends at the row's last column.
    EXPECT_EQ(rowText(first, 24).substr(59, 21), "End,Row=0001,Col=001 ");
    EXPECT_EQ(typed('t'), (KeyEvent{'t', 0x14}));
    EXPECT_EQ(typed('N'), (KeyEvent{'N', 0x31}));
}

}  // namespace
}  // namespace selfdoc::testing
