// The bytes read from the terminal that are not yet keys, and the keys they make.
// The read loop appends what it reads and takes keys out; when next() has nothing it waits
// for more bytes, or for the Esc delay and asks again with `idle` set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "pc/console_services.h"

namespace selfdoc {

class PendingKeys {
  public:
    static constexpr std::size_t kCapacity = 512;

    // Room for the next read; commit() says how much of it was filled.
    std::span<std::uint8_t> space() { return {bytes_.data() + length_, kCapacity - length_}; }
    void commit(std::size_t count) {
        length_ += count;
        lastRead_ = count;
    }

    // The next key, dropping bytes that are no key; nothing when the bytes held are the start
    // of a sequence or there are none. A full buffer counts as idle, so a sequence that never
    // ends cannot stop the reading.
    std::optional<KeyEvent> next(bool idle);

    bool empty() const { return length_ == 0; }

    // The bytes held are one ESC that came by itself in the last read. Terminals send a key's
    // sequence in one write, so when nothing follows at once it is the Esc key, with no need
    // to wait out the delay.
    bool holdsLoneEscape() const { return length_ == 1 && lastRead_ == 1 && bytes_[0] == 0x1B; }

  private:
    void drop(std::size_t count);

    std::array<std::uint8_t, kCapacity> bytes_{};
    std::size_t length_ = 0;
    std::size_t lastRead_ = 0;
};

}  // namespace selfdoc
