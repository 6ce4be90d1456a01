// The bytes read from the terminal that are not yet keys, and the keys they make.
// The read loop appends what it reads and takes keys out; when next() has nothing it waits
// for more bytes, or for the Esc delay and asks again with `idle` set.
//
// A bracketed paste (CSI 200 ~ ... CSI 201 ~) is text, never commands: each of its printable
// characters (ASCII, or UTF-8 that code page 437 has) becomes a key event with scan code 0,
// which selects no command and which a prompt's field types; its line ends, tabs, other
// control bytes and escape sequences are dropped, so a paste can neither accept nor leave a
// prompt. A lone Esc with nothing after it ends a paste whose end never came, and is the
// Esc key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "pc/console_services.h"
#include "pc/pc_keys.h"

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
    // of a sequence or there are none.
    std::optional<KeyEvent> next(bool idle);

    bool empty() const { return length_ == 0; }

    // From now on each escape sequence that is no key (dropped) is shown to `sink` first:
    // where the terminal's answers to a query come back.
    using SequenceSink = void (*)(void* context, std::span<const std::uint8_t> sequence);
    void showDropped(SequenceSink sink, void* context) {
        sink_ = sink;
        sinkContext_ = context;
    }

    // The bytes held are one ESC that came by itself in the last read. Terminals send a key's
    // sequence in one write, so when nothing follows at once it is the Esc key, with no need
    // to wait out the delay.
    bool holdsLoneEscape() const { return length_ == 1 && lastRead_ == 1 && bytes_[0] == kEscCode; }

  private:
    struct PastedByte {
        std::size_t length = 0;       // bytes used
        std::optional<KeyEvent> key;  // the key they make, if any
        bool wait = false;            // the bytes may be the start of the paste's end
    };
    PastedByte nextPasted(std::span<const std::uint8_t> bytes, bool settled);
    void drop(std::size_t count);

    std::array<std::uint8_t, kCapacity> bytes_{};
    std::size_t length_ = 0;
    std::size_t lastRead_ = 0;
    bool pasting_ = false;  // inside a bracketed paste
    SequenceSink sink_ = nullptr;
    void* sinkContext_ = nullptr;
};

}  // namespace selfdoc
