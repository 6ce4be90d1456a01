/*
 * Checks pcKeyFor, which turns one console key record into the character and scan code of a PC key
 * event, or into no event. Each row of the table pairs a record with its expected result, and the
 * parameterized test runs once per row. The rows with several modifiers held fix their precedence:
 * for keys that type nothing, Alt goes before Ctrl and Ctrl before Shift, while right Alt with
 * left Ctrl still types its character.
 */
#include "windows/console_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace selfdoc {
namespace {

using namespace keystate;

struct KeyCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits, or GoogleTest rejects it.
    const char* name;
    // A modifier can change the scan code as well as the character: 0x3B with Shift becomes 0x54,
    // and 0x44 with Ctrl becomes 0x67.
    ConsoleKey key;
    // Empty means no event at all, which is not the same as an event whose character is 0x00: the
    // Down key gives {0x00, 0x50}, a released letter gives nothing.
    std::optional<KeyEvent> expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// KeyCase.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr std::optional<KeyEvent> kNone = std::nullopt;

// scan codes and characters as a console reports them
const KeyCase kCases[] = {
    {"Letter", {true, 1, 0x1E, u'a', 0}, KeyEvent{'a', 0x1E}},
    {"CapitalWithShift", {true, 1, 0x21, u'F', kShift}, KeyEvent{'F', 0x21}},
    {"DownGreyKey", {true, 1, 0x50, 0, kEnhanced}, KeyEvent{0x00, 0x50}},
    {"DownOnTheKeypadWithoutNumLock", {true, 1, 0x50, 0, 0}, KeyEvent{0x00, 0x50}},
    {"KeypadEightWithNumLockTypesTheDigit", {true, 1, 0x48, u'8', 0}, KeyEvent{'8', 0x48}},
    {"ShiftF1", {true, 1, 0x3B, 0, kShift}, KeyEvent{0x00, 0x54}},
    {"CtrlF10", {true, 1, 0x44, 0, kLeftCtrl}, KeyEvent{0x00, 0x67}},
    {"CtrlLeft", {true, 1, 0x4B, 0, kRightCtrl | kEnhanced}, KeyEvent{0x00, 0x73}},
    {"AltUp", {true, 1, 0x48, 0, kLeftAlt | kEnhanced}, KeyEvent{0x00, 0x98}},
    {"AltBeforeCtrlBeforeShift",
     {true, 1, 0x47, 0, kLeftAlt | kLeftCtrl | kShift | kEnhanced},
     KeyEvent{0x00, 0x97}},
    {"CtrlBeforeShift", {true, 1, 0x51, 0, kLeftCtrl | kShift | kEnhanced}, KeyEvent{0x00, 0x76}},
    {"AltLetter", {true, 1, 0x14, u't', kLeftAlt}, KeyEvent{0x00, 0x14}},
    {"AltDigitHasThePcsOwnCode", {true, 1, 0x02, u'1', kLeftAlt}, KeyEvent{0x00, 0x78}},
    {"AltEquals", {true, 1, 0x0D, u'=', kRightAlt}, KeyEvent{0x00, 0x83}},
    {"AltGrTypesItsCharacter", {true, 1, 0x10, u'@', kRightAlt | kLeftCtrl}, KeyEvent{'@', 0x10}},
    {"CtrlLetterIsItsControlCode", {true, 1, 0x2E, 0x03, kLeftCtrl}, KeyEvent{0x03, 0x2E}},
    {"CtrlTwo", {true, 1, 0x03, 0, kLeftCtrl}, KeyEvent{0x00, 0x03}},
    {"EscWithItsCharacter", {true, 1, 0x01, 0x1B, 0}, KeyEvent{0x1B, 0x01}},
    {"EscWithoutItsCharacter", {true, 1, 0x01, 0, 0}, KeyEvent{0x1B, 0x01}},
    {"EnterWithoutItsCharacter", {true, 1, 0x1C, 0, 0}, KeyEvent{0x0D, 0x1C}},
    {"BackspaceWithoutItsCharacter", {true, 1, 0x0E, 0, 0}, KeyEvent{0x08, 0x0E}},
    {"ShiftTabTypesNothing", {true, 1, 0x0F, 0x09, kShift}, KeyEvent{0x00, 0x0F}},
    {"AccentedLetterAsItsCodePage437Byte", {true, 1, 0x1A, u'\u00E9', 0}, KeyEvent{0x82, 0x1A}},
    {"BoxDrawingCharacterWithoutAKey", {true, 1, 0x00, u'\u2554', 0}, KeyEvent{0xC9, 0x00}},
    {"CharacterCodePage437CannotShow", {true, 1, 0x12, u'\u20AC', kRightAlt | kLeftCtrl}, kNone},
    {"Release", {false, 1, 0x1E, u'a', 0}, kNone},
    {"ShiftAlone", {true, 1, 0x2A, 0, kShift}, kNone},
    {"CtrlAlone", {true, 1, 0x1D, 0, kLeftCtrl}, kNone},
    {"AltAlone", {true, 1, 0x38, 0, kLeftAlt}, kNone},
    {"NumLockAlone", {true, 1, 0x45, 0, 0}, kNone},
    {"CtrlWithAKeyThatTypesNothing", {true, 1, 0x27, 0, kLeftCtrl}, kNone},
};

class ConsoleKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ConsoleKeys, GiveThePcKeyEvent) {
    EXPECT_EQ(pcKeyFor(GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Events, ConsoleKeys, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace selfdoc
