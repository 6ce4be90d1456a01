/*
 * Takes keys one at a time from the front of a byte buffer, in one of two modes. Outside a paste
 * next() lets decodeKey judge the bytes; inside one nextPasted() turns them into plain characters.
 * Both report how many bytes are used up, and next() drops those and loops until it has a key,
 * must wait or runs out.
 */
#include "terminal/pending_keys.h"

#include <algorithm>
#include <string_view>

#include "terminal/key_decoder.h"

namespace selfdoc {
namespace {

constexpr std::string_view kPasteStart = "\x1B[200~";
constexpr std::string_view kPasteEnd = "\x1B[201~";

enum class Marker { No, Partly, Whole };

// Whether the bytes start with `marker`, or are all the start of it.
Marker startsWith(std::span<const std::uint8_t> bytes, std::string_view marker) {
    // Comparing the shorter length lets a buffer holding just ESC [ 2 count as Partly.
    const std::size_t n = std::min(bytes.size(), marker.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] != static_cast<std::uint8_t>(marker[i])) {
            return Marker::No;
        }
    }
    return n == marker.size() ? Marker::Whole : Marker::Partly;
}

}  // namespace

std::optional<KeyEvent> PendingKeys::next(bool idle) {
    while (length_ > 0) {
        const std::span<const std::uint8_t> bytes{bytes_.data(), length_};
        // A full buffer counts as idle, so a sequence that never ends cannot stop the reading.
        const bool settled = idle || length_ == kCapacity;
        if (pasting_) {
            const PastedByte pasted = nextPasted(bytes, settled);
            if (pasted.wait) {
                return std::nullopt;
            }
            drop(pasted.length);
            if (pasted.key) {
                return pasted.key;
            }
            continue;
        }
        // A start marker still cut short goes on to decodeKey, which answers NeedMore for it
        // unless settled, so its bytes stay until the rest arrives.
        if (startsWith(bytes, kPasteStart) == Marker::Whole) {
            drop(kPasteStart.size());
            pasting_ = true;
            continue;
        }
        const KeyDecoding d = decodeKey(bytes, settled);
        switch (d.match) {
            case KeyMatch::Complete:
                drop(static_cast<std::size_t>(d.length));
                return d.key;
            case KeyMatch::NoMatch:
                // The sink has to run before drop(), which moves later bytes over the ones this
                // span views.
                if (sink_ != nullptr && bytes[0] == 0x1B) {
                    sink_(sinkContext_, bytes.first(static_cast<std::size_t>(d.length)));
                }
                drop(static_cast<std::size_t>(d.length));
                break;
            case KeyMatch::NeedMore:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

PendingKeys::PastedByte PendingKeys::nextPasted(std::span<const std::uint8_t> bytes, bool settled) {
    switch (startsWith(bytes, kPasteEnd)) {
        case Marker::Whole:
            pasting_ = false;
            return {kPasteEnd.size(), std::nullopt, false};
        case Marker::Partly:
            if (!settled) {
                return {0, std::nullopt, true};
            }
            if (bytes.size() == 1) {
                // A lone Esc with nothing after it is the reader's key, not pasted text: it
                // also ends a paste whose end never came.
                pasting_ = false;
                return {1, keys::kEsc, false};
            }
            break;
        case Marker::No:
            break;
    }
    const std::uint8_t b = bytes[0];
    // Going past decodeKey keeps the scan code 0: its table would give a typed letter the scan
    // code of its key.
    if (b >= 0x20 && b < 0x7F) {
        return {1, KeyEvent{b, 0}, false};
    }
    if (b < 0x80) {
        return {1, std::nullopt,
                false};  // line ends, tabs and other controls of a paste are dropped
    }
    // Bytes from 0x80 up get here, so decodeKey reads them as UTF-8: a character split between two
    // reads waits for its remaining bytes unless settled.
    const KeyDecoding d = decodeKey(bytes, settled);
    if (d.match == KeyMatch::NeedMore) {
        return {0, std::nullopt, true};
    }
    const bool character = d.match == KeyMatch::Complete && d.key.scanCode == 0;
    return {static_cast<std::size_t>(d.length),
            character ? std::optional<KeyEvent>(KeyEvent{d.key.charCode, 0}) : std::nullopt, false};
}

// Shifts the kept bytes to the front, where next() and space() expect them. `count` must not
// exceed length_, or the unsigned length wraps.
void PendingKeys::drop(std::size_t count) {
    std::copy(bytes_.begin() + static_cast<std::ptrdiff_t>(count),
              bytes_.begin() + static_cast<std::ptrdiff_t>(length_), bytes_.begin());
    length_ -= count;
}

}  // namespace selfdoc
