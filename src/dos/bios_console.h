// The console services on a PC: the BIOS's own video (interrupt 10h) and keyboard
// (interrupt 16h) services, page 0, which are what ConsoleServices stands for. Nothing is
// kept between the calls: the screen is the video memory itself.
//
// TextMode takes the screen for the run: an 80 x 25 text mode, colour (3) or monochrome (7),
// is used as found; any other mode is set to 3 and put back at the end, and another display
// page than 0 is shown as page 0 and put back. Attribute bit 7 is a bright background for
// the run, as the other targets show it, instead of blinking; blinking is back at the end.
#pragma once

#include <cstdint>

#include "pc/console_services.h"

namespace selfdoc {

class BiosConsole final : public ConsoleServices {
  public:
    void setCursor(int row, int column) override;
    CursorPosition readCursor() override;
    void scrollUp(int count, int top, int left, int bottom, int right, std::uint8_t fill) override;
    void scrollDown(int count, int top, int left, int bottom, int right,
                    std::uint8_t fill) override;
    void writeCharAttr(std::uint8_t character, std::uint8_t attribute, int count) override;
    void teletype(std::uint8_t character) override;
    KeyEvent readKey() override;
};

class TextMode {
  public:
    TextMode();
    ~TextMode();
    TextMode(const TextMode&) = delete;
    TextMode& operator=(const TextMode&) = delete;

  private:
    std::uint8_t foundMode_ = 0;
    std::uint8_t foundPage_ = 0;
    bool modeSet_ = false;
};

}  // namespace selfdoc
