// Numbers in decimal as the terminal backend writes them into sequences and file names.
#include "base/decimal_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace selfdoc {
namespace {

TEST(AppendDecimal, WritesEveryDigitAndTheSignAfterWhatIsThere) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {10, "10"},
        {80, "80"},
        {1234567890, "1234567890"},
        {-1, "-1"},
        {-305, "-305"},
        {LLONG_MAX, "9223372036854775807"},
        {LLONG_MIN, "-9223372036854775808"},
    };
    for (const auto& [number, digits] : cases) {
        std::string text = "\x1B[";
        appendDecimal(text, number);
        EXPECT_EQ(text, std::string("\x1B[") + digits) << number;
    }
}

}  // namespace
}  // namespace selfdoc
