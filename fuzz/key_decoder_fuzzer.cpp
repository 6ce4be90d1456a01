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
//   - PendingKeys, the reader's buffer, gives the same keys as the model (for input without a
//     paste's start, which PendingKeys reads as pasted text).
//
// And an oracle, when the input has 8 bytes or more: bytes 2-3 choose a row of the key
// sequence table, byte 4 the points where its bytes are split into reads, bytes 5-6 where
// the rest of the input is cut into garbage before the key and garbage after it (48 bytes in
// all, or 640 when byte 5's top bit is set, so that the buffer also fills). The garbage
// before, a pause, a paste's end (which settles a
// paste the garbage may have begun), the key's bytes in their reads, a pause, the garbage
// after: PendingKeys must give the garbage's own keys, then exactly the row's key, then the
// keys of the garbage after.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "terminal/key_decoder.h"
#include "terminal/key_sequences.h"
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

bool holdsPasteStart(std::span<const std::uint8_t> input) {
    constexpr std::uint8_t kStart[] = {0x1B, '[', '2', '0', '0', '~'};
    return std::search(input.begin(), input.end(), std::begin(kStart), std::end(kStart)) !=
           input.end();
}

// A PendingKeys fed read by read, as the console's loop feeds it; a pause settles what it
// holds.
class Reader {
  public:
    void read(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            const std::span<std::uint8_t> space = pending_.space();
            const std::size_t n = std::min(space.size(), bytes.size());
            FUZZ_CHECK(n > 0);
            std::copy_n(bytes.begin(), n, space.begin());
            pending_.commit(n);
            bytes = bytes.subspan(n);
            take(false);
        }
    }
    void pause() { take(true); }
    const std::vector<KeyEvent>& keys() const { return keys_; }

  private:
    void take(bool idle) {
        while (const std::optional<KeyEvent> key = pending_.next(idle)) {
            keys_.push_back(*key);
        }
        FUZZ_CHECK(!idle || pending_.empty());
    }

    selfdoc::PendingKeys pending_;
    std::vector<KeyEvent> keys_;
};

constexpr std::size_t kShortGarbage = 48;
constexpr std::size_t kMaxGarbage =
    640;  // beyond the 512-byte buffer, and no further: decoding is per byte
constexpr std::uint8_t kPasteEnd[] = {0x1B, '[', '2', '0', '1', '~'};

void checkKnownKey(const std::uint8_t* data, std::size_t size) {
    const std::span<const selfdoc::KeySequence> table = selfdoc::keySequences();
    const selfdoc::KeySequence& row = table[((data[2] << 8) | data[3]) % table.size()];
    const std::uint8_t splits = data[4];
    // Long garbage, which fills the buffer, only when byte 5's top bit asks for it: decoding
    // is per byte, and short inputs keep the runs fast.
    const std::size_t most = (data[5] & 0x80) != 0 ? kMaxGarbage : kShortGarbage;
    const std::span<const std::uint8_t> rest(data + 7, std::min(size - 7, most));
    const std::size_t cut = (((data[5] & 0x7F) << 8) | data[6]) % (rest.size() + 1);
    const std::span<const std::uint8_t> before = rest.first(cut);
    const std::span<const std::uint8_t> after = rest.subspan(cut);

    Reader alone;
    alone.read(before);
    alone.pause();
    std::vector<KeyEvent> expected = alone.keys();
    expected.push_back(row.key);
    Reader afterwards;
    afterwards.read(after);
    afterwards.pause();
    expected.insert(expected.end(), afterwards.keys().begin(), afterwards.keys().end());

    Reader reader;
    reader.read(before);
    reader.pause();
    reader.read(kPasteEnd);
    const auto* key = reinterpret_cast<const std::uint8_t*>(row.bytes.data());
    std::size_t from = 0;
    for (std::size_t at = 1; at < row.bytes.size(); ++at) {
        if ((splits >> (at % 8)) & 1) {
            reader.read({key + from, at - from});
            from = at;
        }
    }
    reader.read({key + from, row.bytes.size() - from});
    reader.pause();
    reader.read(after);
    reader.pause();
    FUZZ_CHECK(reader.keys() == expected);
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
    if (!holdsPasteStart(input)) {
        FUZZ_CHECK(readPendingKeys(input) == keys);
    }
    if (size >= 8) {
        checkKnownKey(data, size);
    }
    return 0;
}
