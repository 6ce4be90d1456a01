// The terminal key decoder on arbitrary bytes.
//
// Input: byte 0 chooses a point of the input (modulo its length + 1) and byte 1 a width
// (modulo 17); the rest are the terminal's bytes (the first kMaxBytes of them).
//
// A model reader decodes what it holds until the answer is NeedMore, and waits for more
// bytes; when none come it asks again as idle. Properties:
//   - the decoder reads only the bytes it is given: each call sees them in a heap block of
//     exactly their size, so ASan reports a read past them;
//   - every answer that uses bytes uses 1 to all of them, so each byte is part of exactly
//     one key or of one dropped sequence, and the pieces add up to the input;
//   - asked as idle about bytes it holds, the decoder always settles them (never NeedMore);
//   - the reader makes the same keys and drops the same pieces whether the bytes arrive all
//     at once or in pieces: up to the chosen point, then one byte at a time for the chosen
//     width, then the rest (width 0 is one split at the point);
//   - PendingKeys, the reader's buffer, gives the same keys as the model.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "terminal/key_decoder.h"
#include "terminal/pending_keys.h"

namespace {

using selfdoc::KeyDecoding;
using selfdoc::KeyEvent;
using selfdoc::KeyMatch;

// Key sequences are short; this leaves room for several and for OSC and DCS strings, and
// stays below PendingKeys' capacity, where a full buffer counts as idle.
constexpr std::size_t kMaxBytes = 32;
static_assert(kMaxBytes < selfdoc::PendingKeys::kCapacity);
constexpr std::size_t kMaxWidth = 16;

struct Piece {
    KeyMatch match;
    int length;
    KeyEvent key;
    bool operator==(const Piece&) const = default;
};

KeyDecoding decodeExactly(std::span<const std::uint8_t> pending, bool idle) {
    auto block = std::make_unique<std::uint8_t[]>(pending.size());
    std::copy(pending.begin(), pending.end(), block.get());
    const KeyDecoding d = selfdoc::decodeKey({block.get(), pending.size()}, idle);
    if (d.match == KeyMatch::NeedMore) {
        FUZZ_CHECK(!idle || pending.empty());
    } else {
        FUZZ_CHECK(!pending.empty());
        FUZZ_CHECK(d.length >= 1);
        FUZZ_CHECK(static_cast<std::size_t>(d.length) <= pending.size());
    }
    return d;
}

class ModelReader {
  public:
    explicit ModelReader(std::span<const std::uint8_t> input) : input_(input) {}

    // Bytes up to `end` have arrived; decode while the answer is settled.
    void arrive(std::size_t end) {
        available_ = end;
        while (used_ < available_) {
            const KeyDecoding d = decodeExactly(pending(), false);
            if (d.match == KeyMatch::NeedMore) {
                return;
            }
            take(d);
        }
    }

    // No more bytes come: what is held is settled after the pause.
    std::vector<Piece> finish() {
        FUZZ_CHECK(available_ == input_.size());
        while (used_ < available_) {
            KeyDecoding d = decodeExactly(pending(), false);
            if (d.match == KeyMatch::NeedMore) {
                d = decodeExactly(pending(), true);
            }
            take(d);
        }
        FUZZ_CHECK(used_ == input_.size());
        return pieces_;
    }

  private:
    std::span<const std::uint8_t> pending() const {
        return input_.subspan(used_, available_ - used_);
    }
    void take(const KeyDecoding& d) {
        pieces_.push_back({d.match, d.length, d.match == KeyMatch::Complete ? d.key : KeyEvent{}});
        used_ += static_cast<std::size_t>(d.length);
    }

    std::span<const std::uint8_t> input_;
    std::size_t available_ = 0;
    std::size_t used_ = 0;
    std::vector<Piece> pieces_;
};

std::vector<Piece> readWhole(std::span<const std::uint8_t> input) {
    ModelReader reader(input);
    reader.arrive(input.size());
    return reader.finish();
}

// The bytes up to `point` arrive at once, then one at a time up to `point` + `width`,
// then the rest.
std::vector<Piece> readInPieces(std::span<const std::uint8_t> input, std::size_t point,
                                std::size_t width) {
    ModelReader reader(input);
    reader.arrive(point);
    for (std::size_t end = point + 1; end <= std::min(point + width, input.size()); ++end) {
        reader.arrive(end);
    }
    reader.arrive(input.size());
    return reader.finish();
}

// The keys PendingKeys gives for the input arriving at once, then after the pause.
std::vector<KeyEvent> readPendingKeys(std::span<const std::uint8_t> input) {
    selfdoc::PendingKeys pending;
    const std::span<std::uint8_t> space = pending.space();
    FUZZ_CHECK(space.size() >= input.size());
    std::copy(input.begin(), input.end(), space.begin());
    pending.commit(input.size());
    std::vector<KeyEvent> keys;
    while (!pending.empty()) {
        std::optional<KeyEvent> key = pending.next(false);
        if (!key) {
            key = pending.next(true);
        }
        if (key) {
            keys.push_back(*key);
        }
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::span<const std::uint8_t> input(data + 2, std::min(size - 2, kMaxBytes));

    const std::vector<Piece> whole = readWhole(input);
    std::size_t total = 0;
    std::vector<KeyEvent> keys;
    for (const Piece& piece : whole) {
        total += static_cast<std::size_t>(piece.length);
        if (piece.match == KeyMatch::Complete) {
            keys.push_back(piece.key);
        }
    }
    FUZZ_CHECK(total == input.size());

    const std::size_t point = data[0] % (input.size() + 1);
    const std::size_t width = data[1] % (kMaxWidth + 1);
    FUZZ_CHECK(readInPieces(input, point, width) == whole);
    FUZZ_CHECK(readPendingKeys(input) == keys);
    return 0;
}
