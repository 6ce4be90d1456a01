// What the core benchmarks run the viewer on: a console that plays the same keys over and
// over, and file services that open nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "pc/no_files.h"
#include "pc/text_screen.h"

namespace selfdoc {

class LoopingConsole : public ScreenConsole {
  public:
    explicit LoopingConsole(std::vector<KeyEvent> keys) : keys_(std::move(keys)) {}

    KeyEvent readKey() override {
        const KeyEvent key = keys_[next_];
        next_ = (next_ + 1) % keys_.size();
        return key;
    }

  private:
    std::vector<KeyEvent> keys_;
    std::size_t next_ = 0;
};

}  // namespace selfdoc
