// The console of the browser viewer: the emulated screen is a TextScreen; before every key
// read the page is handed the cells to present, and the read waits (through Asyncify) until
// the page has a key event queued.
#pragma once

#include "pc/text_screen.h"

namespace selfdoc::web {

class WebConsole : public ScreenConsole {
  public:
    KeyEvent readKey() override;

    // Shows the screen on the page as it stands now.
    void present();
};

}  // namespace selfdoc::web
