// The bench's byte floor (bench/byte_floor.h) against the encodings themselves: on small
// one-row changes, an exhaustive search over every sequence of the row's sequences finds
// none that makes the change in fewer bytes than the floor (and, where the floor is tight,
// one that makes it in exactly as many); the search's row is checked against the terminal
// model first. Two changes that once had floors above a real encoding keep their encodings.
#include "byte_floor.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/terminal_model.h"
#include "terminal/terminal_profile.h"

namespace selfdoc {
namespace {

using bench::byteFloor;

constexpr int kRow = 5;
constexpr int kWidth = 8;  // the search's cursor and counts stay within these columns

// A real xterm's: every sequence the search has.
TerminalSequences xtermSequences() {
    TerminalEnvironment environment{"xterm-256color", "", "C.UTF-8", "", "", "", ""};
    environment.xtermVersion = "XTerm(379)";
    return terminalProfile(environment).sequences;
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
        // One ICH or " ab", 3 bytes; the floor lets the space share the first stretch's
        // move, which it also counts as free: one byte under.
        {"ShiftedRight", "ab", " ab", false},
        {"FarApart", "x      x", "a      b", false},
        {"TwoRuns", "ab  ab", "xa  xa", false},
    };
    const TerminalSequences sequences = xtermSequences();
    for (const SearchCase& c : cases) {
        const std::size_t floor =
            byteFloor(screenWith(kRow, c.before), screenWith(kRow, c.after), sequences);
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
    EXPECT_LE(byteFloor(screenWith(kRow, std::string(kScreenColumns, 'x')),
                        screenWith(kRow, "a b c d e"), xtermSequences()),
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
    EXPECT_LE(byteFloor(before, after, xtermSequences()), encoding.size());
}

}  // namespace
}  // namespace selfdoc
