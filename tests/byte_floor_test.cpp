// The bench's byte floor (bench/byte_floor.h) against the encodings themselves: on small
// one-row changes, an exhaustive search over every sequence of the row's sequences finds
// none that makes the change in fewer bytes than the floor (and, where the floor is tight,
// one that makes it in exactly as many); the search's row is checked against the terminal
// model first. Two changes that once had floors above a real encoding keep their encodings.
#include "byte_floor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "pc/vga_palette.h"
#include "support/terminal_model.h"
#include "terminal/palette_256.h"
#include "terminal/terminal_profile.h"

namespace selfdoc {
namespace {

using bench::byteFloor;

constexpr int kRow = 5;
constexpr int kWidth = 8;  // the search's cursor and counts stay within these columns

// A real xterm's: every sequence the search has, 256 colours.
TerminalProfile xtermProfile() {
    TerminalEnvironment environment{"xterm-256color", "", "C.UTF-8", "", "", "", ""};
    environment.xtermVersion = "XTerm(379)";
    return terminalProfile(environment);
}

TerminalSequences xtermSequences() {
    return xtermProfile().sequences;
}

std::size_t xtermFloor(const TextScreen& before, const TextScreen& after) {
    const TerminalProfile profile = xtermProfile();
    return byteFloor(before, after, profile.sequences, profile.colours);
}

void put(TextScreen& screen, int row, int column, char character) {
    screen.setCursor(row, column);
    screen.writeCharAttr(static_cast<std::uint8_t>(character), 0x07, 1);
}

// A screen of blanks with `text` at the start of row `row`.
TextScreen screenWith(int row, const std::string& text) {
    TextScreen screen;
    for (int c = 0; c < kScreenColumns; ++c) {
        put(screen, row, c, c < static_cast<int>(text.size()) ? text[c] : ' ');
    }
    return screen;
}

// One sequence of what an encoder may send for one row, with its bytes.
struct Token {
    std::string bytes;
    std::function<void(std::string&, int&, char&)> apply;  // row, cursor, last glyph (or 0)
};

std::string csi(int n, char final) {
    return "\x1B[" + (n == 1 ? std::string() : std::to_string(n)) + final;
}

// The row's sequences: the glyphs of `glyphs`, CR, BS, CUF, CUB, and where `sequences`
// allow them CHA, ECH, REP, DCH, ICH, with counts up to kWidth, and EL in its three forms.
std::vector<Token> rowTokens(const std::string& glyphs, const TerminalSequences& sequences) {
    std::vector<Token> tokens;
    for (const char g : glyphs) {
        tokens.push_back({std::string(1, g), [g](std::string& row, int& at, char& last) {
                              row[static_cast<std::size_t>(at)] = g;
                              ++at;
                              last = g;
                          }});
    }
    tokens.push_back({"\r", [](std::string&, int& at, char& last) { at = 0, last = 0; }});
    tokens.push_back({"\b", [](std::string&, int& at, char& last) {
                          at = at > 0 ? at - 1 : 0;
                          last = 0;
                      }});
    for (int n = 1; n <= kWidth; ++n) {
        tokens.push_back({csi(n, 'C'), [n](std::string&, int& at, char& last) {
                              at += n;
                              last = 0;
                          }});
        tokens.push_back({csi(n, 'D'), [n](std::string&, int& at, char& last) {
                              at = at > n ? at - n : 0;
                              last = 0;
                          }});
        if (sequences.columnAbsolute) {
            tokens.push_back({csi(n, 'G'), [n](std::string&, int& at, char& last) {
                                  at = n - 1;
                                  last = 0;
                              }});
        }
        if (sequences.eraseCharacters) {
            tokens.push_back({csi(n, 'X'), [n](std::string& row, int& at, char& last) {
                                  for (int k = at; k < at + n && k < kScreenColumns; ++k) {
                                      row[static_cast<std::size_t>(k)] = ' ';
                                  }
                                  last = 0;
                              }});
        }
        if (sequences.repeat) {
            tokens.push_back({csi(n, 'b'), [n](std::string& row, int& at, char& last) {
                                  if (last == 0) {  // REP only right after a glyph
                                      row[0] = '\x01';
                                      return;
                                  }
                                  for (int k = 0; k < n; ++k) {
                                      row[static_cast<std::size_t>(at++)] = last;
                                  }
                              }});
        }
        if (sequences.shiftCharacters) {
            tokens.push_back({csi(n, 'P'), [n](std::string& row, int& at, char& last) {
                                  row.erase(static_cast<std::size_t>(at),
                                            static_cast<std::size_t>(n));
                                  row.append(static_cast<std::size_t>(n), ' ');
                                  last = 0;
                              }});
            tokens.push_back({csi(n, '@'), [n](std::string& row, int& at, char& last) {
                                  row.insert(static_cast<std::size_t>(at),
                                             static_cast<std::size_t>(n), ' ');
                                  row.resize(kScreenColumns);
                                  last = 0;
                              }});
        }
    }
    tokens.push_back({"\x1B[K", [](std::string& row, int& at, char& last) {
                          row.replace(static_cast<std::size_t>(at), std::string::npos,
                                      static_cast<std::size_t>(kScreenColumns - at), ' ');
                          last = 0;
                      }});
    tokens.push_back({"\x1B[1K", [](std::string& row, int& at, char& last) {
                          row.replace(0, static_cast<std::size_t>(at) + 1,
                                      static_cast<std::size_t>(at) + 1, ' ');
                          last = 0;
                      }});
    tokens.push_back({"\x1B[2K", [](std::string& row, int&, char& last) {
                          row.assign(kScreenColumns, ' ');
                          last = 0;
                      }});
    return tokens;
}

std::string padded(const std::string& text) {
    std::string row = text;
    row.resize(kScreenColumns, ' ');
    return row;
}

// The least bytes of any token sequence of at most `budget` bytes that turns `before` into
// `after` from some cursor column, or budget + 1 when there is none.
std::size_t leastBytes(const std::string& before, const std::string& after,
                       const std::vector<Token>& tokens, std::size_t budget) {
    std::size_t best = budget + 1;
    const std::string target = padded(after);
    std::function<void(const std::string&, int, char, std::size_t)> search =
        [&](const std::string& row, int at, char last, std::size_t spent) {
            if (row == target) {
                best = std::min(best, spent);
                return;
            }
            for (const Token& token : tokens) {
                if (spent + token.bytes.size() >= best) {
                    continue;
                }
                std::string next = row;
                int cursor = at;
                char glyph = last;
                token.apply(next, cursor, glyph);
                if (cursor >= kWidth || next[0] == '\x01') {
                    continue;  // out of the search's columns, or a REP with nothing to repeat
                }
                search(next, cursor, glyph, spent + token.bytes.size());
            }
        };
    for (int start = 0; start < kWidth; ++start) {
        search(padded(before), start, 0, 0);
    }
    return best;
}

// The search's row does what the terminal model does with the same bytes.
TEST(ByteFloor, TheSearchsRowIsTheTerminalModels) {
    const std::vector<Token> tokens = rowTokens("ab x", xtermSequences());
    std::mt19937 random(11);
    for (int trial = 0; trial < 2000; ++trial) {
        const std::string start = "abxxb a ";
        testing::TerminalModel model(kScreenRows, kScreenColumns);
        model.feed("\x1B[" + std::to_string(kRow + 1) + ";1H" + start);
        std::string row = padded(start);
        int at = static_cast<int>(random() % kWidth);
        model.feed("\x1B[" + std::to_string(kRow + 1) + ";" + std::to_string(at + 1) + "H");
        char last = 0;
        std::string sent;
        for (int k = 0; k < 6; ++k) {
            const Token& token = tokens[random() % tokens.size()];
            std::string next = row;
            int cursor = at;
            char glyph = last;
            token.apply(next, cursor, glyph);
            if (cursor >= kWidth || next[0] == '\x01') {
                continue;
            }
            row = next, at = cursor, last = glyph;
            model.feed(token.bytes);
            sent += token.bytes;
        }
        std::string shown;
        for (int c = 0; c < kScreenColumns; ++c) {
            shown += static_cast<char>(model.cell(kRow, c).glyph);
        }
        ASSERT_EQ(shown, row) << "after " << ::testing::PrintToString(sent);
        ASSERT_EQ(model.cursorColumn(), at) << "after " << ::testing::PrintToString(sent);
        ASSERT_TRUE(model.errors().empty()) << model.errors().front();
    }
}

struct SearchCase {
    const char* name;
    std::string before;
    std::string after;
    bool tight;  // an encoding of exactly the floor's bytes exists
};

// No encoding pays less than the floor; where it is tight one pays exactly it.
TEST(ByteFloor, NoEncodingPaysLessThanTheFloor) {
    const SearchCase cases[] = {
        {"SpacedOverRun", "xxxxxx", "a b c", true},  // the spaces bring the cursor along
        {"AllBlank", "xxxx", "", true},              // one EL
        {"OneCell", "abcd", "abxd", true},
        {"RunRepeated", "aaaaaa", "bbbbbb", true},  // a glyph and REP 5
        {"ShiftedLeft", "abc", "bc", true},         // one DCH
        // One ICH or " ab" from the first column, 3 bytes: the space brings the cursor to the
        // stretch, and is paid whether the cursor starts there or not.
        {"ShiftedRight", "ab", " ab", true},
        {"FarApart", "x      x", "a      b", false},
        {"TwoRuns", "ab  ab", "xa  xa", false},
    };
    const TerminalSequences sequences = xtermSequences();
    for (const SearchCase& c : cases) {
        const std::size_t floor = xtermFloor(screenWith(kRow, c.before), screenWith(kRow, c.after));
        std::string glyphs = " ";
        for (const char g : c.after) {
            if (glyphs.find(g) == std::string::npos) {
                glyphs += g;
            }
        }
        const std::size_t least =
            leastBytes(c.before, c.after, rowTokens(glyphs, sequences), floor);
        EXPECT_GE(least, floor) << c.name << ": an encoding pays " << least;
        if (c.tight) {
            EXPECT_EQ(least, floor) << c.name;
        }
    }
}

// Two rows and colours: the search over what an encoder may send across rows (LF, CUU, CUD,
// VPA, CUP besides the row's moves) and SGR at the terminal's colour depth, exactly as long
// as it goes out; REP, ICH and DCH are left to the one-row search, so that each glyph cell
// costs a byte of its own and the search may go by cost plus the wrong glyph cells left (A*).
// Each row is kWide cells the search may write, then the rest of the row as one cell (EL
// takes it along); a pen is the colours set, the terminal's own after SGR 0.
constexpr int kWide = 3;
constexpr int kOwnColour = 16;  // a pen's colour after SGR 0: none of the PC's

struct Pen {
    int foreground = 7;
    int background = 0;
    bool blink = false;
    friend bool operator==(const Pen&, const Pen&) = default;
};

Pen penOf(std::uint8_t attribute) {
    return {foregroundOf(attribute), backgroundOf(attribute), blinks(attribute)};
}

struct SearchCell {
    char glyph = ' ';
    Pen pen;
    friend bool operator==(const SearchCell&, const SearchCell&) = default;
};

struct TwoRows {
    std::array<std::array<SearchCell, kWide + 1>, 2> cells;  // [kWide]: the rest of the row
    int row = 0;
    int column = 0;
    char last = 0;  // the glyph REP repeats, or 0
    Pen pen;

    std::string key() const {
        std::string k;
        for (const auto& r : cells) {
            for (const SearchCell& c : r) {
                k += c.glyph;
                k += static_cast<char>(c.pen.foreground);
                k += static_cast<char>(c.pen.background * 2 + c.pen.blink);
            }
        }
        k += static_cast<char>(row * 16 + column);
        k += last;
        k += static_cast<char>(pen.foreground);
        k += static_cast<char>(pen.background * 2 + pen.blink);
        return k;
    }
};

struct RowsToken {
    std::string bytes;
    std::function<bool(TwoRows&)> apply;  // false: not allowed from here
};

// The SGR parameters that set `pen` from `from`, in the order SGR applies them.
std::string sgrParameter(int colour, bool background, ColourDepth depth) {
    if (depth == ColourDepth::Palette256) {
        return (background ? "48;5;" : "38;5;") + std::to_string(paletteEntryOf(colour));
    }
    const int ansi = ansiColour(colour);
    return std::to_string((background ? 40 : ansi < 8 ? 30 : 82) + ansi);
}

std::vector<RowsToken> twoRowTokens(const std::string& glyphs, const std::vector<Pen>& pens,
                                    ColourDepth depth) {
    std::vector<RowsToken> tokens;
    auto blankFrom = [](TwoRows& s, int from, int to) {  // [from, to) of the cursor's row
        for (int c = from; c < to; ++c) {
            s.cells[s.row][c] = {' ', s.pen};
        }
    };
    for (const char g : glyphs) {
        tokens.push_back({std::string(1, g), [g](TwoRows& s) {
                              if (s.column >= kWide) {
                                  return false;
                              }
                              s.cells[s.row][s.column++] = {g, s.pen};
                              s.last = g;
                              return true;
                          }});
    }
    auto move = [&tokens](std::string bytes, std::function<bool(TwoRows&)> to) {
        tokens.push_back({std::move(bytes), [to](TwoRows& s) {
                              s.last = 0;
                              return to(s);
                          }});
    };
    move("\r", [](TwoRows& s) { return s.column = 0, true; });
    move("\b", [](TwoRows& s) { return s.column = std::max(s.column - 1, 0), true; });
    move("\n", [](TwoRows& s) { return s.row == 0 && (s.row = 1, true); });
    move(csi(1, 'A'), [](TwoRows& s) { return s.row == 1 && (s.row = 0, true); });
    move(csi(1, 'B'), [](TwoRows& s) { return s.row == 0 && (s.row = 1, true); });
    for (int r = 0; r < 2; ++r) {
        move(csi(kRow + 1 + r, 'd'), [r](TwoRows& s) { return s.row = r, true; });
        for (int c = 0; c < kWide; ++c) {
            const std::string at = "\x1B[" + std::to_string(kRow + 1 + r) +
                                   (c == 0 ? "" : ";" + std::to_string(c + 1)) + "H";
            move(at, [r, c](TwoRows& s) { return s.row = r, s.column = c, true; });
        }
    }
    for (int n = 1; n <= kWide; ++n) {
        move(csi(n, 'C'),
             [n](TwoRows& s) { return s.column + n <= kWide && (s.column += n, true); });
        move(csi(n, 'D'), [n](TwoRows& s) { return s.column = std::max(s.column - n, 0), true; });
        move(csi(n, 'G'), [n](TwoRows& s) { return s.column = n - 1, true; });
        tokens.push_back({csi(n, 'X'), [n, blankFrom](TwoRows& s) {
                              if (s.column + n > kWide) {
                                  return false;  // into the rest of the row
                              }
                              blankFrom(s, s.column, s.column + n);
                              s.last = 0;
                              return true;
                          }});
    }
    tokens.push_back({"\x1B[K", [blankFrom](TwoRows& s) {
                          blankFrom(s, s.column, kWide + 1);
                          return s.last = 0, true;
                      }});
    tokens.push_back({"\x1B[1K", [blankFrom](TwoRows& s) {
                          if (s.column >= kWide) {
                              return false;  // into the rest of the row
                          }
                          blankFrom(s, 0, s.column + 1);
                          return s.last = 0, true;
                      }});
    tokens.push_back({"\x1B[2K", [blankFrom](TwoRows& s) {
                          blankFrom(s, 0, kWide + 1);
                          return s.last = 0, true;
                      }});
    // SGR: any of a reset, a foreground, a background and blink on or off, in that order.
    std::vector<int> foregrounds;
    std::vector<int> backgrounds;
    for (const Pen& p : pens) {
        if (std::find(foregrounds.begin(), foregrounds.end(), p.foreground) == foregrounds.end()) {
            foregrounds.push_back(p.foreground);
        }
        if (std::find(backgrounds.begin(), backgrounds.end(), p.background) == backgrounds.end()) {
            backgrounds.push_back(p.background);
        }
    }
    for (int reset = 0; reset < 2; ++reset) {
        for (int f = -1; f < static_cast<int>(foregrounds.size()); ++f) {
            for (int b = -1; b < static_cast<int>(backgrounds.size()); ++b) {
                for (int blink = -1; blink < 2; ++blink) {
                    std::vector<std::string> parameters;
                    if (reset == 1) {
                        parameters.push_back("0");
                    }
                    if (f >= 0) {
                        parameters.push_back(sgrParameter(foregrounds[f], false, depth));
                    }
                    if (b >= 0) {
                        parameters.push_back(sgrParameter(backgrounds[b], true, depth));
                    }
                    if (blink >= 0) {
                        parameters.push_back(blink == 1 ? "5" : "25");
                    }
                    if (parameters.empty()) {
                        continue;
                    }
                    std::string bytes = "\x1B[";
                    for (std::size_t k = 0; k < parameters.size(); ++k) {
                        bytes += (k > 0 ? ";" : "") + parameters[k];
                    }
                    bytes += 'm';
                    const int fg = f >= 0 ? foregrounds[f] : -1;
                    const int bg = b >= 0 ? backgrounds[b] : -1;
                    tokens.push_back({bytes, [reset, fg, bg, blink](TwoRows& s) {
                                          if (reset == 1) {
                                              s.pen = {kOwnColour, kOwnColour / 2, false};
                                          }
                                          s.pen.foreground = fg >= 0 ? fg : s.pen.foreground;
                                          s.pen.background = bg >= 0 ? bg : s.pen.background;
                                          s.pen.blink = blink >= 0 ? blink == 1 : s.pen.blink;
                                          return s.last = 0, true;
                                      }});
                }
            }
        }
    }
    return tokens;
}

// A cell wanted: its glyph and attribute.
struct Wanted {
    char glyph;
    std::uint8_t attribute;
};
using TwoRowText = std::array<std::vector<Wanted>, 2>;

TwoRows rowsShowing(const TwoRowText& text) {
    TwoRows s;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < static_cast<int>(text[r].size()); ++c) {
            s.cells[r][c] = {text[r][c].glyph, penOf(text[r][c].attribute)};
        }
    }
    return s;
}

bool shows(const TwoRows& s, const TwoRows& want) {
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c <= kWide; ++c) {
            const SearchCell& is = s.cells[r][c];
            const SearchCell& should = want.cells[r][c];
            if (should.glyph == ' ' ? is.glyph != ' ' || is.pen.background != should.pen.background
                                    : !(is == should)) {
                return false;
            }
        }
    }
    return true;
}

TextScreen twoRowScreen(const TwoRowText& text) {
    TextScreen screen;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < static_cast<int>(text[r].size()); ++c) {
            screen.setCursor(kRow + r, c);
            screen.writeCharAttr(static_cast<std::uint8_t>(text[r][c].glyph), text[r][c].attribute,
                                 1);
        }
    }
    return screen;
}

// Target glyph cells that `s` does not show yet: each costs a byte of its own at the least.
std::size_t glyphsToWrite(const TwoRows& s, const TwoRows& want) {
    std::size_t wrong = 0;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < kWide; ++c) {
            wrong += want.cells[r][c].glyph != ' ' && !(s.cells[r][c] == want.cells[r][c]);
        }
    }
    return wrong;
}

// The least bytes of any token sequence that turns `before` into `after`, from any cursor
// place and with any of `pens` set, by cost plus glyphsToWrite (A*); budget + 1 when none
// costs at most `budget`.
std::size_t leastTwoRowBytes(const TwoRowText& before, const TwoRowText& after,
                             const std::vector<RowsToken>& tokens, const std::vector<Pen>& pens,
                             std::size_t budget) {
    const TwoRows target = rowsShowing(after);
    struct Entry {
        std::size_t estimate;  // spent + glyphsToWrite
        std::size_t spent;
        TwoRows state;
    };
    auto later = [](const Entry& a, const Entry& b) { return a.estimate > b.estimate; };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
    std::set<std::string> seen;
    auto push = [&](std::size_t spent, const TwoRows& state) {
        const std::size_t estimate = spent + glyphsToWrite(state, target);
        if (estimate <= budget && !seen.contains(state.key())) {
            queue.push({estimate, spent, state});
        }
    };
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < kWide; ++c) {
            for (const Pen& pen : pens) {
                TwoRows start = rowsShowing(before);
                start.row = r, start.column = c, start.pen = pen;
                push(0, start);
            }
        }
    }
    while (!queue.empty()) {
        const Entry entry = queue.top();
        queue.pop();
        if (!seen.insert(entry.state.key()).second) {
            continue;
        }
        if (shows(entry.state, target)) {
            return entry.spent;
        }
        for (const RowsToken& token : tokens) {
            TwoRows next = entry.state;
            if (token.apply(next)) {
                push(entry.spent + token.bytes.size(), next);
            }
        }
    }
    return budget + 1;
}

// The two-row search's tokens do to the terminal model what they do to the search's rows.
TEST(ByteFloor, TheTwoRowSearchIsTheTerminalModels) {
    const TerminalProfile profile = xtermProfile();
    const std::vector<Pen> pens = {penOf(0x07), penOf(0x1F), penOf(0x8E)};
    const std::vector<RowsToken> tokens = twoRowTokens("ab ", pens, profile.colours);
    std::mt19937 random(5);
    for (int trial = 0; trial < 2000; ++trial) {
        testing::TerminalModel model(kScreenRows, kScreenColumns);
        const int row = static_cast<int>(random() % 2);
        const int column = static_cast<int>(random() % kWide);
        model.feed("\x1B[0;38;5;" + std::to_string(paletteEntryOf(7)) + ";48;5;" +
                   std::to_string(paletteEntryOf(0)) + "m\x1B[2J\x1B[" +
                   std::to_string(kRow + 1 + row) + ";" + std::to_string(column + 1) + "H");
        TwoRows s;
        s.row = row, s.column = column;
        std::string sent;
        for (int k = 0; k < 8; ++k) {
            const RowsToken& token = tokens[random() % tokens.size()];
            TwoRows next = s;
            if (token.apply(next)) {
                s = next;
                model.feed(token.bytes);
                sent += token.bytes;
            }
        }
        SCOPED_TRACE(::testing::PrintToString(sent));
        ASSERT_TRUE(model.errors().empty()) << model.errors().front();
        ASSERT_EQ(model.cursorRow(), kRow + s.row);
        ASSERT_EQ(model.cursorColumn(), s.column);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < kScreenColumns; ++c) {
                const SearchCell& cell = s.cells[r][std::min(c, kWide)];
                const testing::ModelCell& shown = model.cell(kRow + r, c);
                ASSERT_EQ(shown.glyph, static_cast<char32_t>(cell.glyph)) << r << "," << c;
                auto colour = [&](int pc) {
                    return pc == kOwnColour || pc == kOwnColour / 2
                               ? testing::kDefaultColour
                               : testing::kPaletteColour | paletteEntryOf(pc);
                };
                ASSERT_EQ(shown.background, colour(cell.pen.background)) << r << "," << c;
                if (cell.glyph != ' ') {
                    ASSERT_EQ(shown.foreground, colour(cell.pen.foreground)) << r << "," << c;
                    ASSERT_EQ(shown.blink, cell.pen.blink) << r << "," << c;
                }
            }
        }
    }
}

// Over two rows, in colour: no encoding pays less than the floor; where it is tight, one
// pays exactly it. The SGR an attribute costs is its exact length at 256 colours.
TEST(ByteFloor, NoEncodingOverTwoRowsInColourPaysLessThanTheFloor) {
    struct TwoRowCase {
        const char* name;
        TwoRowText before;
        TwoRowText after;
        bool tight;
    };
    const Wanted x{'x', 0x07};
    const TwoRowCase cases[] = {
        // The second row's cell is reached by a line feed and a backspace at the least.
        {"OneCellInEachRow", {{{x}, {x}}}, {{{{'a', 0x07}}, {{'b', 0x07}}}}, false},
        // "a", the SGR of grey on black's foreground, "b".
        {"TwoColoursInARow", {{{x, x}, {}}}, {{{{'a', 0x0F}, {'b', 0x07}}, {}}}, true},
        // Blink on costs "CSI 5 m", off "CSI 25 m": the cheaper one is paid.
        {"BlinkOnly", {{{x, x}, {}}}, {{{{'a', 0x87}, {'b', 0x07}}, {}}}, false},
        // Blink set in one row, not in the other: the cheaper way round is paid.
        {"BlinkInOneRow", {{{x}, {x}}}, {{{{'a', 0x87}}, {{'b', 0x07}}}}, false},
    };
    const TerminalProfile profile = xtermProfile();
    for (const TwoRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string glyphs = " ";
        std::vector<Pen> pens = {penOf(0x07)};
        for (const auto& row : c.after) {
            for (const Wanted& w : row) {
                if (glyphs.find(w.glyph) == std::string::npos) {
                    glyphs += w.glyph;
                }
                if (std::find(pens.begin(), pens.end(), penOf(w.attribute)) == pens.end()) {
                    pens.push_back(penOf(w.attribute));
                }
            }
        }
        const std::size_t floor = byteFloor(twoRowScreen(c.before), twoRowScreen(c.after),
                                            profile.sequences, profile.colours);
        const std::size_t least = leastTwoRowBytes(
            c.before, c.after, twoRowTokens(glyphs, pens, profile.colours), pens, floor);
        EXPECT_GE(least, floor) << "an encoding pays " << least;
        if (c.tight) {
            EXPECT_EQ(least, floor);
        }
    }
}

// The cells row `row` of the model shows, as text.
std::string modelRow(const testing::TerminalModel& model, int row) {
    std::string text;
    for (int c = 0; c < kScreenColumns; ++c) {
        text += static_cast<char>(model.cell(row, c).glyph);
    }
    return text;
}

// A row of x becoming "a b c d e" is written in 12 bytes, spaces and all, then one EL.
TEST(ByteFloor, AFullRowBecomingSpacedLettersCostsNoMoreThanItsEncoding) {
    const std::string encoding = "a b c d e\x1B[K";
    testing::TerminalModel model(kScreenRows, kScreenColumns);
    model.feed("\x1B[6;1H" + std::string(kScreenColumns, 'x') + "\x1B[6;1H" + encoding);
    EXPECT_EQ(modelRow(model, kRow), padded("a b c d e"));
    EXPECT_LE(xtermFloor(screenWith(kRow, std::string(kScreenColumns, 'x')),
                         screenWith(kRow, "a b c d e")),
              encoding.size());
}

// A one-line scroll with the band set and the cursor at its bottom margin: a line feed, then
// the new line, 7 bytes.
TEST(ByteFloor, AOneLineScrollCostsNoMoreThanALineFeedAndTheNewLine) {
    TextScreen before;
    TextScreen after;
    for (int r = 1; r <= 23; ++r) {
        const std::string line = "line " + std::to_string(r);
        for (int c = 0; c < static_cast<int>(line.size()); ++c) {
            put(before, r, c, line[c]);
            if (r > 1) {
                put(after, r - 1, c, line[c]);
            }
        }
    }
    const std::string added = "abcdef";
    for (int c = 0; c < static_cast<int>(added.size()); ++c) {
        put(after, 23, c, added[c]);
    }
    testing::TerminalModel model(kScreenRows, kScreenColumns);
    for (int r = 1; r <= 23; ++r) {
        model.feed("\x1B[" + std::to_string(r + 1) + ";1Hline " + std::to_string(r));
    }
    model.feed(
        "\x1B[2;24r\x1B[24;1H");  // the band as the presenter sets it, the cursor at its foot
    const std::string encoding = "\n" + added;
    model.feed(encoding);
    for (int r = 0; r < kScreenRows; ++r) {
        std::string want;
        for (int c = 0; c < kScreenColumns; ++c) {
            const std::uint8_t ch = after.cell(r, c).character;
            want += ch == 0 ? ' ' : static_cast<char>(ch);  // 0: never written, blank
        }
        EXPECT_EQ(modelRow(model, r), want) << "row " << r;
    }
    EXPECT_LE(xtermFloor(before, after), encoding.size());
}

}  // namespace
}  // namespace selfdoc
