/*
 * Turns each console call into one BIOS interrupt: arguments are packed into a fresh Registers,
 * and answers are unpacked from it afterwards. Fields left unset are zero, which also selects page
 * 0 in the calls that take a page in BH. TextMode stands around this use: its constructor records
 * the mode and page it finds, and its destructor puts them back, so it must live as long as the
 * screen is in use.
 */
#include "dos/bios_console.h"

#include "dos/real_mode_calls.h"

namespace selfdoc {
namespace {

using dos::callInterrupt;
using dos::Registers;
using dos::word;

constexpr std::uint8_t kVideo = 0x10;
constexpr std::uint8_t kKeyboard = 0x16;
constexpr std::uint8_t kColourText = 0x03;
constexpr std::uint8_t kMonochromeText = 0x07;

// Takes a copy and drops the answer; calls that need the registers back use callInterrupt itself.
void video(Registers r) {
    callInterrupt<kVideo>(r);
}

std::uint8_t low(int value) {
    return static_cast<std::uint8_t>(value);
}

// The corners are inclusive, and a count of 0 makes the BIOS blank the whole window: 0, 0 to 24,
// 79 clears an 80 x 25 screen.
void scroll(std::uint8_t function, int count, int top, int left, int bottom, int right,
            std::uint8_t fill) {
    Registers r;
    r.ax = word(function, low(count));
    r.bx = word(fill, 0);
    r.cx = word(low(top), low(left));
    r.dx = word(low(bottom), low(right));
    video(r);
}

}  // namespace

void BiosConsole::setCursor(int row, int column) {
    Registers r;
    r.ax = word(0x02, 0);
    r.dx = word(low(row), low(column));
    video(r);
}

CursorPosition BiosConsole::readCursor() {
    Registers r;
    r.ax = word(0x03, 0);
    callInterrupt<kVideo>(r);
    return {static_cast<int>((r.dx >> 8) & 0xFF), static_cast<int>(r.dx & 0xFF)};
}

void BiosConsole::scrollUp(int count, int top, int left, int bottom, int right, std::uint8_t fill) {
    scroll(0x06, count, top, left, bottom, right, fill);
}

void BiosConsole::scrollDown(int count, int top, int left, int bottom, int right,
                             std::uint8_t fill) {
    scroll(0x07, count, top, left, bottom, right, fill);
}

// The BIOS repeats the character from the cursor on but leaves the cursor where it was, unlike
// teletype, which advances it.
void BiosConsole::writeCharAttr(std::uint8_t character, std::uint8_t attribute, int count) {
    Registers r;
    r.ax = word(0x09, character);
    r.bx = word(0, attribute);
    r.cx = static_cast<std::uint16_t>(count);
    video(r);
}

void BiosConsole::teletype(std::uint8_t character) {
    Registers r;
    r.ax = word(0x0E, character);
    video(r);
}

KeyEvent BiosConsole::readKey() {
    Registers r;
    // AX is still 0, the function that waits for a key; the character comes back in AL and the
    // scan code in AH.
    callInterrupt<kKeyboard>(r);
    return {static_cast<std::uint8_t>(r.ax & 0xFF), static_cast<std::uint8_t>((r.ax >> 8) & 0xFF)};
}

TextMode::TextMode() {
    Registers r;
    r.ax = word(0x0F, 0);
    callInterrupt<kVideo>(r);
    foundMode_ = static_cast<std::uint8_t>(r.ax & 0x7F);  // bit 7: the screen was not cleared
    foundPage_ = static_cast<std::uint8_t>(r.bx >> 8);
    // Setting a mode also shows page 0, so the page needs a call of its own only when the found
    // mode is kept.
    if (foundMode_ != kColourText && foundMode_ != kMonochromeText) {
        video({.ax = word(0x00, kColourText)});
        modeSet_ = true;
    } else if (foundPage_ != 0) {
        video({.ax = word(0x05, 0)});
    }
    video({.ax = 0x1003, .bx = 0});  // bit 7: bright background
}

TextMode::~TextMode() {
    video({.ax = 0x1003, .bx = 1});  // bit 7: blinking, as DOS sets a text mode
    if (modeSet_) {
        video({.ax = word(0x00, foundMode_)});
    } else if (foundPage_ != 0) {
        video({.ax = word(0x05, foundPage_)});
    }
}

}  // namespace selfdoc
