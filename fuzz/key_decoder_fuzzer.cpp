// The terminal key decoder on arbitrary bytes.
//
// Input: bytes 0 and 1 choose a split point (little-endian, modulo the length + 1), the rest
// are the terminal's bytes (at most kMaxBytes of them).
//
// A model reader decodes what it holds until the answer is NeedMore, and waits for more
// bytes; when none come it asks again as idle. Properties:
//   - the decoder reads only the bytes it is given: each call sees them in a heap block of
//     exactly their size, so ASan reports a read past them;
//   - every answer that uses bytes uses 1 to all of them, so each byte is part of exactly
//     one key or of one dropped sequence, and the pieces add up to the input;
//   - asked as idle about bytes it holds, the decoder always settles them (never NeedMore);
//   - fed all at once, split at the chosen point, or one byte at a time, the reader makes
//     the same keys and drops the same pieces;
//   - PendingKeys, the reader's buffer, gives the same keys as the model.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "platform/key_decoder.h"
#include "platform/pending_keys.h"

namespace {

using selfdoc::KeyDecoding;
using selfdoc::KeyEvent;
using selfdoc::KeyMatch;

// Below PendingKeys' capacity, where a full buffer would count as idle.
constexpr std::size_t kMaxBytes = selfdoc::PendingKeys::kCapacity - 1;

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

std::vector<Piece> readSplit(std::span<const std::uint8_t> input, std::size_t split) {
    ModelReader reader(input);
    reader.arrive(split);
    reader.arrive(input.size());
    return reader.finish();
}

std::vector<Piece> readByteByByte(std::span<const std::uint8_t> input) {
    ModelReader reader(input);
    for (std::size_t end = 1; end <= input.size(); ++end) {
        reader.arrive(end);
    }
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
    const std::size_t choice = data[0] | (data[1] << 8);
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

    FUZZ_CHECK(readSplit(input, choice % (input.size() + 1)) == whole);
    FUZZ_CHECK(readByteByByte(input) == whole);
    FUZZ_CHECK(readPendingKeys(input) == keys);
    return 0;
}
