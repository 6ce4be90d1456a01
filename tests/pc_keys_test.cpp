// The control characters Ctrl gives with the keys of the US layout, as a PC BIOS gives them.
#include "pc/pc_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace selfdoc {
namespace {

TEST(PcKeys, CtrlGivesTheControlCharacterOfWhatTheKeyTypes) {
    const std::vector<std::pair<char, int>> cases = {
        {'a', 0x01}, {'z', 0x1A}, {'[', 0x1B}, {'\\', 0x1C}, {']', 0x1D},
        {'6', 0x1E}, {'-', 0x1F}, {'2', 0x00}, {' ', 0x20},  {'1', -1},
        {'`', -1},   {';', -1},   {'/', -1},   {'=', -1},    {'\'', -1},
    };
    for (const auto& [plain, code] : cases) {
        const char c = plain;  // a structured binding is not captured
        const auto key = std::find_if(std::begin(kUsLayout), std::end(kUsLayout),
                                      [c](const CharacterKey& k) { return k.plain == c; });
        ASSERT_NE(key, std::end(kUsLayout)) << plain;
        EXPECT_EQ(ctrlCodeOf(*key), code) << plain;
    }
}

}  // namespace
}  // namespace selfdoc
