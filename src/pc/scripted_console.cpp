/*
 * Replays the scripted keys, then answers Esc while still counting, so keysRead() can exceed the
 * script's length.
 */
#include "pc/scripted_console.h"

namespace selfdoc {

KeyEvent ScriptedConsole::readKey() {
    if (observer_) {
        observer_(screen(), next_);
    }
    if (next_ < keys_.size()) {
        return keys_[next_++];
    }
    ++next_;
    return keys::kEsc;
}

}  // namespace selfdoc
