#include "byte_floor.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <limits>
#include <vector>

#include "pc/cp437.h"

namespace selfdoc::bench {
namespace {

constexpr int kWindowTop = 1;  // scrolls move the window, rows 1-23
constexpr int kWindowBottom = 24;
constexpr std::size_t kSgrBytes = 3;
constexpr std::size_t kScrollBytes = 3;
constexpr std::size_t kShiftBytes = 3;
constexpr std::size_t kRepeatBytes = 3;
constexpr std::size_t kBlankRunBytes = 3;
constexpr std::size_t kClearBytes = 4;

bool isBlank(std::uint8_t c) {
    return c == 0x20 || c == 0x00 || c == 0xFF;
}

bool looksSame(const Cell& a, const Cell& b) {
    if (isBlank(a.character) && isBlank(b.character)) {
        return (a.attribute & 0x70) == (b.attribute & 0x70);
    }
    return a == b;
}

using Row = std::array<Cell, kScreenColumns>;

Row rowOf(const TextScreen& s, int row) {
    Row r;
    for (int c = 0; c < kScreenColumns; ++c) {
        r[c] = s.cell(row, c);
    }
    return r;
}

// The least bytes to write the cells of `want` that neither `plain` nor `moved` (a row the
// terminal may show there after a scroll or shift; null if none) already show: glyph runs
// and stretches; the blanks' share goes to `blanks`.
struct RowCost {
    std::size_t glyphs = 0;
    std::size_t stretches = 0;
    std::size_t blanks = 0;
};

RowCost rowCost(const Row& want, const Row& plain, const Row* moved, int shift, bool repeat) {
    RowCost cost;
    auto kept = [&](int c) {
        if (looksSame(plain[c], want[c])) {
            return true;
        }
        const int from = c - shift;
        return moved != nullptr && from >= 0 && from < kScreenColumns &&
               looksSame((*moved)[from], want[c]);
    };
    bool inStretch = false;
    int c = 0;
    while (c < kScreenColumns) {
        if (kept(c)) {
            inStretch = false;
            ++c;
            continue;
        }
        const Cell& cell = want[c];
        int n = 1;
        while (c + n < kScreenColumns && !kept(c + n) &&
               (isBlank(cell.character) ? looksSame(want[c + n], cell) : want[c + n] == cell)) {
            ++n;
        }
        if (isBlank(cell.character)) {
            cost.blanks += std::min<std::size_t>(static_cast<std::size_t>(n), kBlankRunBytes);
        } else {
            if (!inStretch) {
                ++cost.stretches;
            }
            const std::size_t g = cp437::utf8Glyph(cell.character).size();
            const std::size_t more = static_cast<std::size_t>(n - 1) * g;
            cost.glyphs += g + (repeat && n > 1 ? std::min(more, kRepeatBytes) : more);
        }
        inStretch = !isBlank(cell.character);
        c += n;
    }
    return cost;
}

}  // namespace

std::size_t byteFloor(const TextScreen& before, const TextScreen& after,
                      const TerminalSequences& sequences) {
    std::array<Row, kScreenRows> old;
    std::array<Row, kScreenRows> want;
    std::bitset<256 * 256> shownBefore;
    for (int r = 0; r < kScreenRows; ++r) {
        old[r] = rowOf(before, r);
        want[r] = rowOf(after, r);
        for (const Cell& cell : old[r]) {
            shownBefore.set(cell.character * 256u + cell.attribute);
        }
    }
    const bool repeat = sequences.repeat && sequences.repeatAnyGlyph;

    // SGRs: attributes of cells that no move can bring, and that are not set at the start.
    std::bitset<256> attributes;
    for (const Row& row : want) {
        for (const Cell& cell : row) {
            if (!isBlank(cell.character) &&
                !shownBefore.test(cell.character * 256u + cell.attribute)) {
                attributes.set(cell.attribute);
            }
        }
    }
    const std::size_t sgr = attributes.count() > 1 ? (attributes.count() - 1) * kSgrBytes : 0;

    // The least cost of row r showing old row k (k == r: unscrolled) shifted or not, with its
    // blanks' share apart; worked out once for each pair of rows.
    struct Least {
        bool known = false;
        std::size_t bytes = 0;  // glyphs, stretches and any shift
        std::size_t stretches = 0;
        std::size_t blanks = 0;
    };
    std::vector<Least> memo(static_cast<std::size_t>(kScreenRows * kScreenRows));
    auto leastFor = [&](int r, int k) -> const Least& {
        Least& m = memo[static_cast<std::size_t>(r * kScreenRows + k)];
        if (m.known) {
            return m;
        }
        const RowCost plain = rowCost(want[r], old[r], k == r ? nullptr : &old[k], 0, repeat);
        m = {true, plain.glyphs + plain.stretches, plain.stretches, plain.blanks};
        if (sequences.shiftCharacters) {
            for (int shift = -(kScreenColumns - 1); shift < kScreenColumns; ++shift) {
                if (shift == 0) {
                    continue;
                }
                const RowCost c = rowCost(want[r], old[r], &old[k], shift, repeat);
                if (c.glyphs + c.stretches + kShiftBytes < m.bytes) {
                    m.bytes = c.glyphs + c.stretches + kShiftBytes;
                    m.stretches = c.stretches;
                }
                m.blanks = std::min(m.blanks, c.blanks);
            }
        }
        return m;
    };
    Row blankRow;
    blankRow.fill({0x20, 0x07});

    std::size_t best = std::numeric_limits<std::size_t>::max();
    const int height = kWindowBottom - kWindowTop;
    for (int scroll = -(height - 1); scroll <= height - 1; ++scroll) {
        std::size_t bytes = scroll == 0 ? 0 : kScrollBytes;
        std::size_t blanks = 0;
        std::size_t stretches = 0;
        for (int r = 0; r < kScreenRows; ++r) {
            const bool inWindow = r >= kWindowTop && r < kWindowBottom;
            const int from = inWindow ? r - scroll : r;
            if (inWindow && (from < kWindowTop || from >= kWindowBottom)) {
                // A row a scroll freed shows blanks.
                const RowCost c = rowCost(want[r], blankRow, nullptr, 0, repeat);
                bytes += c.glyphs + c.stretches;
                stretches += c.stretches;
                blanks += c.blanks;
                continue;
            }
            const Least& least = leastFor(r, from);
            bytes += least.bytes;
            stretches += least.stretches;
            blanks += least.blanks;
        }
        // The first stretch needs no move of its own; the others were counted one byte each.
        const std::size_t total = bytes - (stretches > 0 ? 1 : 0) + std::min(blanks, kClearBytes);
        best = std::min(best, total);
    }
    return best + sgr;
}

}  // namespace selfdoc::bench
