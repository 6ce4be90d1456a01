#include "terminal/pending_keys.h"

#include <algorithm>

#include "terminal/key_decoder.h"

namespace selfdoc {

std::optional<KeyEvent> PendingKeys::next(bool idle) {
    while (length_ > 0) {
        const KeyDecoding d = decodeKey({bytes_.data(), length_}, idle || length_ == kCapacity);
        switch (d.match) {
            case KeyMatch::Complete:
                drop(static_cast<std::size_t>(d.length));
                return d.key;
            case KeyMatch::NoMatch:
                drop(static_cast<std::size_t>(d.length));
                break;
            case KeyMatch::NeedMore:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

void PendingKeys::drop(std::size_t count) {
    std::copy(bytes_.begin() + static_cast<std::ptrdiff_t>(count),
              bytes_.begin() + static_cast<std::ptrdiff_t>(length_), bytes_.begin());
    length_ -= count;
}

}  // namespace selfdoc
