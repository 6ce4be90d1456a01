// A console whose keys come from a script: the viewer runs headless on a TextScreen, as in
// tests, fuzzing and benchmarks. When the script is used up every further read is Esc, which
// leaves any prompt and then the viewer.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "pc/pc_keys.h"
#include "pc/text_screen.h"

namespace selfdoc {

class ScriptedConsole : public ScreenConsole {
  public:
    explicit ScriptedConsole(std::span<const KeyEvent> keys) : keys_(keys) {}

    KeyEvent readKey() override;

    // Called before each key read with the number of keys read so far.
    void onKeyWait(std::function<void(const TextScreen&, std::size_t)> observer) {
        observer_ = std::move(observer);
    }
    std::size_t keysRead() const { return next_; }

  private:
    std::span<const KeyEvent> keys_;
    std::size_t next_ = 0;
    std::function<void(const TextScreen&, std::size_t)> observer_;
};

}  // namespace selfdoc
