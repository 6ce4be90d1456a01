// What the page knows of the keyboard and the commands, it reads from here once, with the
// glyphs: the PC's key events from pc_keys.h, and the key bar's keys from the command table.
// The page keeps only the browser's names of the keys and which keys it leaves to the browser.
#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "pc/pc_keys.h"
#include "viewer/command_table.h"

namespace selfdoc::web {
namespace {

inline constexpr std::uint8_t kNoCharacter = 0xFF;

// The page reads the US layout's rows as they stand in the module: three bytes a key.
static_assert(sizeof(CharacterKey) == 3);

// The keys that type a control character, alone and with Ctrl or Shift, in the page's order.
constexpr KeyEvent kControlKeys[] = {keys::kEsc,       keys::kEnter,         keys::kCtrlEnter,
                                     keys::kBackspace, keys::kCtrlBackspace, keys::kTab,
                                     keys::kShiftTab};
// The keypad with NumLock on: the digits, then these in the page's order.
constexpr KeyEvent kKeypadOthers[] = {keypad::kPoint, keypad::kStar,  keypad::kMinus,
                                      keypad::kPlus,  keypad::kSlash, keypad::kEnter};

// In this order: the page reads them one after the other (page.js, learnKeys). After the
// address of the US layout, bytes only.
struct PageKeys {
    const CharacterKey* usLayout;
    KeyEvent controlKeys[std::size(kControlKeys)];
    KeyEvent keypadDigits[std::size(keypad::kDigits)];
    KeyEvent keypadOthers[std::size(kKeypadOthers)];
    ModifiedScans namedKeys[std::size(scan::kNamedKeys)];
    std::uint8_t isoBackslash;
    std::uint8_t layoutKeys;
    // For each key of the US layout: its control character with Ctrl (kNoCharacter for
    // none), then its scan code with Alt.
    std::uint8_t ctrl[std::size(kUsLayout)];
    std::uint8_t alt[std::size(kUsLayout)];
};
static_assert(sizeof(PageKeys) == 4 + 2 * (7 + 10 + 6) + 4 * 20 + 2 + 2 * std::size(kUsLayout),
              "the page reads every byte in turn: no padding");

constexpr PageKeys kPageKeys = [] {
    PageKeys k{};
    k.usLayout = kUsLayout;
    std::copy(std::begin(kControlKeys), std::end(kControlKeys), k.controlKeys);
    std::copy(std::begin(keypad::kDigits), std::end(keypad::kDigits), k.keypadDigits);
    std::copy(std::begin(kKeypadOthers), std::end(kKeypadOthers), k.keypadOthers);
    std::copy(std::begin(scan::kNamedKeys), std::end(scan::kNamedKeys), k.namedKeys);
    k.isoBackslash = scan::kIsoBackslash;
    k.layoutKeys = std::size(kUsLayout);
    for (std::size_t i = 0; i < std::size(kUsLayout); ++i) {
        const int ctrl = ctrlCodeOf(kUsLayout[i]);
        k.ctrl[i] = ctrl < 0 ? kNoCharacter : static_cast<std::uint8_t>(ctrl);
        k.alt[i] = altScanOf(kUsLayout[i].scan);
    }
    return k;
}();

// One row of the command table as the page reads it: three 32-bit words.
struct PageCommand {
    std::uint32_t key;  // character code | scan code << 8
    const char* keyName;
    const char* help;
};
static_assert(sizeof(PageCommand) == 12, "the page reads three 32-bit words");

}  // namespace
}  // namespace selfdoc::web

extern "C" EMSCRIPTEN_KEEPALIVE const selfdoc::web::PageKeys* selfdocKeys() {
    return &selfdoc::web::kPageKeys;
}

// Row `row` of the command table, or null past its end. The page reads it before it asks for
// the next, so one buffer serves.
extern "C" EMSCRIPTEN_KEEPALIVE const selfdoc::web::PageCommand* selfdocCommand(int row) {
    using namespace selfdoc;
    if (row < 0 || static_cast<std::size_t>(row) >= kCommandTable.size()) {
        return nullptr;
    }
    static web::PageCommand command;
    const Command& c = kCommandTable[static_cast<std::size_t>(row)];
    const KeyEvent key = keyOf(c);
    command = {static_cast<std::uint32_t>(key.charCode | key.scanCode << 8), c.keyName, c.help};
    return &command;
}
