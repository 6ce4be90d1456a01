#include "byte_floor.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <limits>
#include <vector>

#include "pc/cp437.h"
#include "pc/vga_palette.h"
#include "terminal/palette_256.h"

namespace selfdoc::bench {
namespace {

constexpr int kWindowTop = 1;  // scrolls move the window, rows 1-23
constexpr int kWindowBottom = 24;
constexpr std::size_t kSgrBytes = 3;     // "CSI m"
constexpr std::size_t kRepeatBytes = 3;  // "CSI b", and a count's digits
constexpr std::size_t kEraseBytes = 3;   // "CSI J", "CSI K", "CSI X"
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max() / 4;  // no such choice

std::size_t digits(int n) {
    std::size_t d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// "CSI n P" or "CSI n @", n left out when it is 1.
std::size_t shiftBytes(int n) {
    n = n < 0 ? -n : n;
    return 3 + (n > 1 ? digits(n) : 0);
}

// "CSI k S" / "CSI k T", or k line feeds (reverse line feeds) at the band's margin.
std::size_t scrollBytes(int k) {
    k = k < 0 ? -k : k;
    return std::min<std::size_t>(static_cast<std::size_t>(k), 3 + (k > 1 ? digits(k) : 0));
}

bool isBlank(std::uint8_t c) {
    return c == 0x20 || c == 0x00 || c == 0xFF;
}

bool looksSame(const Cell& a, const Cell& b) {
    if (isBlank(a.character) && isBlank(b.character)) {
        return (a.attribute & 0x70) == (b.attribute & 0x70);
    }
    return a == b;
}

// The bytes of the parameter that sets PC colour `colour` at `depth`: "3x", "9x" or "4x";
// "38;5;n" or "48;5;n"; "38;2;r;g;b" or "48;2;r;g;b". Nothing shorter shows that colour: the
// palette's first 16 entries are each terminal's own, so only the entry itself is exact.
std::size_t colourBytes(int colour, ColourDepth depth) {
    if (depth == ColourDepth::Palette256) {
        return 5 + digits(paletteEntryOf(colour));
    }
    if (depth == ColourDepth::TrueColour) {
        const Rgb rgb = vgaColour(colour);
        return 7 + digits(rgb.red) + digits(rgb.green) + digits(rgb.blue);
    }
    return 2;
}

// The shortest SGR that turns the colours of `from` into those of `to`: CSI, a parameter for
// each of foreground, background and blink that differs ("5" or "25"), ';' between them, and
// 'm'. A reset ("0") sets the terminal's own colours, which are none of the PC's, so a
// sequence with it needs the colours too and is never shorter.
std::size_t sgrBytes(std::uint8_t from, std::uint8_t to, ColourDepth depth) {
    std::size_t bytes = 3;
    std::size_t parameters = 0;
    auto add = [&](std::size_t parameter) { bytes += parameter + (parameters++ > 0 ? 1 : 0); };
    if (foregroundOf(from) != foregroundOf(to)) {
        add(colourBytes(foregroundOf(to), depth));
    }
    if (backgroundOf(from) != backgroundOf(to)) {
        add(colourBytes(backgroundOf(to), depth));
    }
    if (blinks(from) != blinks(to)) {
        add(blinks(to) ? 1 : 2);
    }
    return bytes;
}

// The least bytes of SGR that show every attribute of `needed` at some point. The colours
// set go through a sequence of states, one for each SGR. Charge each needed attribute the SGR
// that first sets it and those since the last one that set a needed attribute (or since the
// start): no SGR is charged twice. Together they go from a needed state, or for the first
// from the state at the start, to this one, and cost at least the one SGR between the two,
// which changes each differing component once (a detour changes some twice and pays CSI and
// 'm' again). So each costs at least the cheapest SGR to it from another needed one, and one
// of them, the one set at the start, may cost nothing. On a monochrome terminal the state is
// the look, and any SGR costs at least 3 ("CSI m").
std::size_t sgrFloor(const std::bitset<256>& needed, ColourDepth depth) {
    if (depth == ColourDepth::Monochrome) {
        std::bitset<32> looks;
        for (int a = 0; a < 256; ++a) {
            if (needed.test(static_cast<std::size_t>(a))) {
                const MonochromeLook look = monochromeLook(static_cast<std::uint8_t>(a));
                looks.set((look.bold ? 1u : 0u) | (look.underline ? 2u : 0u) |
                          (look.reverse ? 4u : 0u) |
                          (blinks(static_cast<std::uint8_t>(a)) ? 8u : 0u));
            }
        }
        return looks.count() > 1 ? (looks.count() - 1) * kSgrBytes : 0;
    }
    std::size_t total = 0;
    std::size_t dearest = 0;
    for (int a = 0; a < 256; ++a) {
        if (!needed.test(static_cast<std::size_t>(a))) {
            continue;
        }
        std::size_t least = kNone;
        for (int p = 0; p < 256; ++p) {
            if (p != a && needed.test(static_cast<std::size_t>(p))) {
                least = std::min(least, sgrBytes(static_cast<std::uint8_t>(p),
                                                 static_cast<std::uint8_t>(a), depth));
            }
        }
        if (least == kNone) {
            return 0;  // the only one: set at the start
        }
        total += least;
        dearest = std::max(dearest, least);
    }
    return total - dearest;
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
// and stretches; the blanks' share beyond what they share with a stretch's move goes to
// `blanks`. With `freed`, the row is one a scroll brought in: every blank is there already.
struct RowCost {
    std::size_t glyphs = 0;
    std::size_t stretches = 0;
    std::size_t blanks = 0;
    // Stretches with no blanks written just before them: with the blanks as spaces, only
    // these can be the first thing written with the cursor already in place, for the spaces
    // before the others pay their byte whether the cursor is there or not.
    std::size_t bareStretches = 0;
};

RowCost rowCost(const Row& want, const Row& plain, const Row* moved, int shift, bool repeat,
                bool freed = false) {
    RowCost cost;
    auto kept = [&](int c) {
        if (freed ? isBlank(want[c].character) : looksSame(plain[c], want[c])) {
            return true;
        }
        if (moved == nullptr) {
            return false;
        }
        const int from = c - shift;
        // A shift brings blanks in at the edge it moves away from.
        return from >= 0 && from < kScreenColumns ? looksSame((*moved)[from], want[c])
                                                  : isBlank(want[c].character);
    };
    bool inStretch = false;
    bool afterBlanks = false;  // the cells just before are blanks written as spaces
    int c = 0;
    while (c < kScreenColumns) {
        if (kept(c)) {
            inStretch = false;
            afterBlanks = false;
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
            // Written as spaces just before a stretch, they bring the cursor to it.
            const bool beforeStretch = c + n < kScreenColumns && !kept(c + n);
            cost.blanks += static_cast<std::size_t>(n - (beforeStretch ? 1 : 0));
        } else {
            if (!inStretch) {
                ++cost.stretches;
                cost.bareStretches += afterBlanks ? 0 : 1;
            }
            const std::size_t g = cp437::utf8Glyph(cell.character).size();
            const std::size_t more = static_cast<std::size_t>(n - 1) * g;
            // "CSI n b", n left out when it is 1.
            const std::size_t rep = kRepeatBytes + (n - 1 > 1 ? digits(n - 1) : 0);
            cost.glyphs += g + (repeat && n > 1 ? std::min(more, rep) : more);
        }
        inStretch = !isBlank(cell.character);
        afterBlanks = isBlank(cell.character);
        c += n;
    }
    return cost;
}

}  // namespace

std::size_t byteFloor(const TextScreen& before, const TextScreen& after,
                      const TerminalSequences& sequences, ColourDepth depth) {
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
    const std::size_t sgr = sgrFloor(attributes, depth);

    // What row r costs at the least, showing old row k (k == r: unscrolled) shifted or not:
    // for every choice of shift, its bytes (glyphs, stretches, the shift) alone and with its
    // blanks written as spaces, the least over the choices that write some stretch whose
    // move the cursor may find made (with the blanks as spaces: a bare one) and over those
    // that write none. Worked out once for each pair of rows.
    struct Options {
        std::size_t bytes[2] = {kNone, kNone};  // [0]: choices writing no stretch, [1]: some
        std::size_t joint[2] = {kNone, kNone};  // blanks as spaces; [1]: some bare stretch
        void add(const RowCost& c, std::size_t extra) {
            const int some = c.stretches > 0 ? 1 : 0;
            const int bare = c.bareStretches > 0 ? 1 : 0;
            const std::size_t b = c.glyphs + c.stretches + extra;
            bytes[some] = std::min(bytes[some], b);
            joint[bare] = std::min(joint[bare], b + c.blanks);
        }
    };
    std::vector<Options> memo(static_cast<std::size_t>(kScreenRows * kScreenRows));
    std::vector<bool> known(memo.size(), false);
    auto optionsFor = [&](int r, int k) -> const Options& {
        const std::size_t at = static_cast<std::size_t>(r * kScreenRows + k);
        if (!known[at]) {
            known[at] = true;
            // Row r shows old row k (what it showed itself is gone when k != r).
            memo[at].add(rowCost(want[r], old[k], nullptr, 0, repeat), 0);
            if (sequences.shiftCharacters) {
                for (int shift = -(kScreenColumns - 1); shift < kScreenColumns; ++shift) {
                    if (shift != 0) {
                        memo[at].add(rowCost(want[r], old[k], &old[k], shift, repeat),
                                     shiftBytes(shift));
                    }
                }
            }
        }
        return memo[at];
    };
    Row blankRow;
    blankRow.fill({0x20, 0x07});  // unused by a freed row's cost, which takes any blank

    // Over the rows, for one of the two costs (bytes alone or with the blanks): the least
    // total, where the first stretch written, if any, finds the cursor there (one move less).
    struct Sum {
        std::size_t none = 0;    // every row's choice writes no stretch
        std::size_t any = 0;     // each row's least
        std::size_t toSome = 0;  // the least extra for one row to write some stretch
        void add(const std::size_t (&c)[2]) {
            const std::size_t least = std::min(c[0], c[1]);
            none = std::min(kNone, none + c[0]);
            any += least;
            toSome = std::min(toSome, c[1] - least);
        }
        std::size_t floor() const {
            const std::size_t withSome = any + toSome;  // the least total writing a stretch
            return std::min(none, withSome >= kNone ? kNone : withSome - 1);
        }
    };

    std::size_t best = std::numeric_limits<std::size_t>::max();
    const int height = kWindowBottom - kWindowTop;
    for (int scroll = -(height - 1); scroll <= height - 1; ++scroll) {
        Sum bytes{0, 0, kNone};
        Sum joint{0, 0, kNone};
        for (int r = 0; r < kScreenRows; ++r) {
            const bool inWindow = r >= kWindowTop && r < kWindowBottom;
            const int from = inWindow ? r - scroll : r;
            Options freed;
            const Options* options = &freed;
            if (inWindow && (from < kWindowTop || from >= kWindowBottom)) {
                // A row a scroll freed shows blanks.
                freed.add(rowCost(want[r], blankRow, nullptr, 0, repeat, true), 0);
            } else {
                options = &optionsFor(r, from);
            }
            bytes.add(options->bytes);
            joint.add(options->joint);
        }
        // Either no erase at all, so every blank is written, or at least one, 3 bytes.
        const std::size_t total = std::min(joint.floor(), bytes.floor() + kEraseBytes);
        best = std::min(best, total + (scroll == 0 ? 0 : scrollBytes(scroll)));
    }
    return best + sgr;
}

}  // namespace selfdoc::bench
