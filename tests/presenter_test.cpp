#include "terminal/presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <regex>
#include <string>

#include "support/terminal_model.h"
#include "terminal/terminal_profile.h"

namespace selfdoc {
namespace {

using testing::differences;
using testing::TerminalModel;

constexpr TerminalSize k80x25{25, 80};
constexpr TerminalSize k80x24{24, 80};

// What most terminals do, none of the extensions: scrolls with SU and SD, erases and scrolls
// that fill with the background set, bright colours apart from intensity, and a DEC set that
// changes only the line-drawing characters.
constexpr TerminalSequences kCommon{.scrollUp = true,
                                    .scrollDown = true,
                                    .erasesFill = true,
                                    .scrollsFill = true,
                                    .brightColours = true,
                                    .narrowLineDrawing = true};

// The terminal, what is shown on it, and what was written to it.
struct Shown {
    Shown(ColourDepth d, TerminalSize s, GlyphSet g = GlyphSet::Utf8, TerminalSequences q = kCommon)
        : depth(d), glyphs(g), size(s), presenter(d, g, q), model(s.rows, s.columns) {}

    std::size_t present() {
        const std::string bytes = presenter.present(screen, size);
        model.feed(bytes);
        return bytes.size();
    }
    int hiddenRows() const { return size.rows == 24 ? 1 : 0; }
    std::string mismatch() const {
        std::string report = differences(model, screen, hiddenRows(), depth, glyphs);
        const CursorPosition c = screen.cursor();
        if (model.cursorRow() != std::max(c.row - hiddenRows(), 0) ||
            model.cursorColumn() != c.column) {
            report += "cursor at " + std::to_string(model.cursorRow()) + "," +
                      std::to_string(model.cursorColumn()) + "\n";
        }
        return report;
    }

    ColourDepth depth;
    GlyphSet glyphs;
    TerminalSize size;
    TextScreen screen;
    Presenter presenter;
    TerminalModel model;
};

void writeText(TextScreen& screen, int row, const std::string& text, std::uint8_t attribute) {
    for (std::size_t i = 0; i < text.size() && i < kScreenColumns; ++i) {
        screen.setCursor(row, static_cast<int>(i));
        screen.writeCharAttr(static_cast<std::uint8_t>(text[i]), attribute, 1);
    }
}

// A frame like the viewer's: title, 23 rows of text of different lengths, status row.
void drawPage(TextScreen& screen, int first) {
    screen.scroll({1, 0, 24, 80}, 0, 0x07);
    writeText(screen, 0, "  a title", 0x0F);
    for (int row = 1; row <= 23; ++row) {
        const int line = first + row;
        writeText(screen, row, "line " + std::to_string(line) + std::string(line % 60, 'x'), 0x07);
    }
    writeText(screen, 24, "Esc=Quit,T=Print Row=" + std::to_string(first + 1), 0x0F);
    screen.setCursor(24, 79);
}

// The Down and Up keys as the viewer answers them: rows 1-23 move one row (up when `up`),
// the row that came into view is drawn, then the status row's Row counter.
void scrollOneLine(TextScreen& screen, bool up, int row, std::uint8_t attribute) {
    screen.scroll({1, 0, 24, 80}, up ? 1 : -1, 0x07);
    writeText(screen, up ? 23 : 1, "line " + std::to_string(row) + std::string(50, 'n'), attribute);
    writeText(screen, 24, "Esc=Quit,T=Print Row=" + std::to_string(row), 0x0F);
}

// Whether `bytes` set or reset the scroll band (DECSTBM).
bool setsBand(const std::string& bytes) {
    return std::regex_search(bytes, std::regex("\x1B\\[[0-9;]*r"));
}

// A page of lines up to 200 columns, seen from column `offset` on, as the viewer draws it
// after PgDn, PgUp, Left or Right: it tells the screen how far the view moved.
void drawWidePage(TextScreen& screen, int first, int offset, int oldFirst, int oldOffset) {
    screen.noteMoved({1, 0, 24, 80}, oldFirst - first, oldOffset - offset);
    screen.scroll({1, 0, 24, 80}, 0, 0x07);
    for (int row = 1; row <= 23; ++row) {
        const int line = first + row;
        std::string text = "line " + std::to_string(line) + " ";
        for (int k = 0; text.size() < static_cast<std::size_t>(40 + line % 160); ++k) {
            text += static_cast<char>('a' + (line + k * k) % 26);
            text += k % 5 == 0 ? "  " : "";
        }
        if (text.size() > static_cast<std::size_t>(offset)) {
            writeText(screen, row, text.substr(static_cast<std::size_t>(offset)), 0x07);
        }
    }
    writeText(screen, 24, "Esc=Quit,T=Print Row=" + std::to_string(first + 1), 0x0F);
    screen.setCursor(24, 79);
}

struct Layout {
    const char* name;
    ColourDepth depth;
    TerminalSize size;
    GlyphSet glyphs = GlyphSet::Utf8;
    TerminalSequences sequences = kCommon;
};

constexpr TerminalSequences kEverySequence{true, true, true, true, true, true, true,
                                           true, true, true, true, true, true};
// kCommon and some of the extensions.
constexpr TerminalSequences kEraseAndShiftOnly = [] {
    TerminalSequences s = kCommon;
    s.eraseCharacters = s.shiftCharacters = s.columnAbsolute = s.autowrap = true;
    return s;
}();
constexpr TerminalSequences kAsciiRepeat = [] {
    TerminalSequences s = kEraseAndShiftOnly;
    s.repeat = true;
    s.autowrap = false;
    return s;
}();

const Layout kLayouts[] = {
    {"truecolour_80x25", ColourDepth::TrueColour, k80x25},
    {"sixteen_80x25", ColourDepth::Sixteen, k80x25},
    {"truecolour_80x24", ColourDepth::TrueColour, k80x24},
    {"sixteen_80x24", ColourDepth::Sixteen, k80x24},
    {"sixteen_120x40", ColourDepth::Sixteen, {40, 120}},
    {"palette256_80x25", ColourDepth::Palette256, k80x25},
    {"monochrome_80x25", ColourDepth::Monochrome, k80x25},
    {"monochrome_80x24", ColourDepth::Monochrome, k80x24},
    {"dec_graphics_80x25", ColourDepth::Sixteen, k80x25, GlyphSet::DecGraphics},
    {"dec_graphics_monochrome_80x24", ColourDepth::Monochrome, k80x24, GlyphSet::DecGraphics},
    {"every_sequence_80x25", ColourDepth::TrueColour, k80x25, GlyphSet::Utf8, kEverySequence},
    {"every_sequence_sixteen_80x24", ColourDepth::Sixteen, k80x24, GlyphSet::Utf8, kEverySequence},
    {"every_sequence_120x40", ColourDepth::Sixteen, {40, 120}, GlyphSet::Utf8, kEverySequence},
    {"every_sequence_monochrome_dec_80x25", ColourDepth::Monochrome, k80x25, GlyphSet::DecGraphics,
     kEverySequence},
    {"erase_and_shift_only_80x25", ColourDepth::Sixteen, k80x25, GlyphSet::Utf8,
     kEraseAndShiftOnly},
    {"ascii_repeat_dec_80x24", ColourDepth::Sixteen, k80x24, GlyphSet::DecGraphics, kAsciiRepeat},
    // Nothing known of the terminal: line feeds for scrolls, every blank written.
    {"safe_set_80x25", ColourDepth::Sixteen, k80x25, GlyphSet::Utf8, TerminalSequences{}},
    {"safe_set_dec_80x24", ColourDepth::Sixteen, k80x24, GlyphSet::DecGraphics,
     TerminalSequences{}},
    {"safe_set_truecolour_120x40",
     ColourDepth::TrueColour,
     {40, 120},
     GlyphSet::Utf8,
     TerminalSequences{}},
    // The rows of families that lack what the others have.
    {"linux_80x25", ColourDepth::Sixteen, k80x25, GlyphSet::Utf8,
     familySequences(TerminalFamily::Linux)},
    {"screen_80x24", ColourDepth::Sixteen, k80x24, GlyphSet::DecGraphics,
     familySequences(TerminalFamily::Screen)},
    {"kitty_dec_80x25", ColourDepth::Palette256, k80x25, GlyphSet::DecGraphics,
     familySequences(TerminalFamily::Kitty)},
    {"xterm_js_80x25", ColourDepth::TrueColour, k80x25, GlyphSet::Utf8,
     familySequences(TerminalFamily::XtermJs)},
};

class PresenterLayouts : public ::testing::TestWithParam<Layout> {};

// Random writes, scrolls and teletype output, presented after each few: the terminal must
// show exactly the screen every time.
TEST_P(PresenterLayouts, RandomChangesAreShownExactly) {
    Shown t(GetParam().depth, GetParam().size, GetParam().glyphs, GetParam().sequences);
    std::mt19937 random(7);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 300; ++round) {
        for (int op = pick(1, 6); op > 0; --op) {
            const std::uint8_t attribute = static_cast<std::uint8_t>(pick(0, 255));
            switch (pick(0, 6)) {
                case 6: {  // a hint, true or not: it must never make the picture wrong
                    const int top = pick(0, 24);
                    const int left = pick(0, 1) ? 0 : pick(0, 79);
                    t.screen.noteMoved(
                        {top, left, pick(top + 1, 25), pick(0, 1) ? 80 : pick(left + 1, 80)},
                        pick(0, 1) ? 0 : pick(-24, 24), pick(0, 1) ? 0 : pick(-79, 79));
                    break;
                }
                case 0:
                case 1:
                    t.screen.setCursor(pick(0, 24), pick(0, 79));
                    t.screen.writeCharAttr(static_cast<std::uint8_t>(pick(0, 255)), attribute,
                                           pick(1, 90));
                    break;
                case 2: {
                    const int top = pick(0, 24);
                    const int left = pick(0, 1) ? 0 : pick(0, 79);
                    const int right = pick(0, 1) ? 80 : pick(left + 1, 80);
                    t.screen.scroll({top, left, pick(top + 1, 25), right}, pick(-3, 3), attribute);
                    break;
                }
                case 3:
                    t.screen.scroll({1, 0, 24, 80}, pick(0, 1) ? 1 : -1, attribute);
                    break;
                case 4:
                    for (int n = pick(1, 100); n > 0; --n) {
                        const int b = pick(0, 40);
                        t.screen.teletype(b == 0 ? 0x0D : b == 1 ? 0x0A : 'a' + b % 26);
                    }
                    break;
                case 5:
                    drawPage(t.screen, pick(0, 500));
                    break;
            }
        }
        t.present();
        ASSERT_EQ(t.mismatch(), "") << "round " << round;
    }
}

// Line scrolls back and forth, pages, sideways moves, a changed title, the terminal
// forgotten or resized, the cursor left anywhere: the terminal must show exactly the screen
// every time, whatever band the presenter left set.
TEST_P(PresenterLayouts, ScrollHeavySessionsAreShownExactly) {
    Shown t(GetParam().depth, GetParam().size, GetParam().glyphs, GetParam().sequences);
    std::mt19937 random(11);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::mt19937 charsetRandom(3);  // apart, so that the other layouts' sessions stay the same
    // A terminal whose cells, cursor and band are anything.
    auto unknownTerminal = [&](TerminalSize size) {
        t.model = TerminalModel(size.rows, size.columns);
        t.model.scribble();
        const int top = pick(1, size.rows - 1);
        if (GetParam().glyphs == GlyphSet::DecGraphics && (charsetRandom() & 1) != 0) {
            t.model.feed("\x1B(0");  // left in the other character set
        }
        t.model.feed("\x1B[" + std::to_string(top) + ";" +
                     std::to_string(pick(top + 1, size.rows)) + "r\x1B[" +
                     std::to_string(pick(1, size.rows)) + ";" +
                     std::to_string(pick(1, size.columns)) + "H");
    };
    const TerminalSize sizes[] = {GetParam().size, k80x24, k80x25, {20, 79}};
    int row = 100;
    int offset = 0;
    drawPage(t.screen, row);
    for (int round = 0; round < 400; ++round) {
        for (int op = pick(1, 3); op > 0; --op) {
            const int kind = pick(0, 11);
            if (kind <= 4) {
                const bool up = pick(0, 2) != 0;
                row += up ? 1 : -1;
                scrollOneLine(t.screen, up, row, pick(0, 5) ? 0x07 : 0x1E);
            } else if (kind == 5) {
                const ScreenRect bands[] = {{1, 0, 24, 80},
                                            {0, 0, 25, 80},
                                            {2, 0, 20, 80},
                                            {12, 0, 25, 80},
                                            {11, 0, 16, 80}};
                t.screen.scroll(bands[pick(0, 4)], pick(-3, 3), pick(0, 1) ? 0x07 : 0x17);
            } else if (kind == 6) {
                const int oldRow = row;
                const int oldOffset = offset;
                row = pick(0, 1) ? pick(0, 500) : std::max(row + pick(-30, 30), 0);
                offset = pick(0, 3) ? offset : pick(0, 6) * 20;
                drawWidePage(t.screen, row, offset, oldRow, oldOffset);
            } else if (kind == 7 && pick(0, 1)) {  // sideways, as the viewer does it
                const int oldOffset = offset;
                offset = std::clamp(offset + (pick(0, 1) ? 20 : -20), 0, 120);
                drawWidePage(t.screen, row, offset, row, oldOffset);
            } else if (kind == 7) {  // sideways: every row's text starts elsewhere
                const int shift = pick(1, 40);
                for (int r = 1; r <= 23; ++r) {
                    writeText(t.screen, r, std::string(80, ' '), 0x07);
                    writeText(t.screen, r, std::string(shift, ' ') + "row " + std::to_string(r),
                              0x07);
                }
            } else if (kind == 8) {
                writeText(t.screen, 0, "title " + std::to_string(pick(0, 99)), 0x0F);
            } else if (kind == 9) {
                unknownTerminal(t.size);
                t.presenter.invalidate();
            } else if (kind == 10) {  // to another size
                const TerminalSize size = sizes[pick(0, 3)];
                if (!(size == t.size)) {
                    t.size = size;
                    unknownTerminal(t.size);
                    t.present();  // as the viewer does on each resize it is told of
                }
            } else {
                t.screen.setCursor(pick(0, 24), pick(0, 79));
                t.screen.writeCharAttr(static_cast<std::uint8_t>(pick(33, 126)), 0x70, pick(1, 90));
            }
        }
        const CursorPosition ends[] = {{24, 79},
                                       {23, pick(0, 79)},
                                       {1, pick(0, 79)},
                                       {0, pick(0, 79)},
                                       {pick(0, 24), pick(0, 79)}};
        const CursorPosition end = ends[pick(0, 4)];
        t.screen.setCursor(end.row, end.column);
        t.present();
        if (t.size.rows >= kMinimumRows && t.size.columns >= kScreenColumns) {
            ASSERT_EQ(t.mismatch(), "") << "round " << round;
        }
    }
}

// With each of several bands set, the cursor goes from every row to every row, in one
// column (a vertical move alone) and in column 0: wherever LF, CUD or CUU would stop at or
// scroll at a margin, the picture shows it.
TEST_P(PresenterLayouts, CursorReachesEveryRowWhateverTheBand) {
    const ScreenRect bands[] = {
        {1, 0, 24, 80}, {0, 0, 25, 80}, {2, 0, 20, 80}, {12, 0, 25, 80}, {11, 0, 16, 80}};
    for (const ScreenRect& band : bands) {
        Shown t(GetParam().depth, GetParam().size, GetParam().glyphs, GetParam().sequences);
        drawPage(t.screen, 7);
        t.present();
        t.screen.scroll(band, 1, 0x07);
        t.present();
        int written = 0;
        for (const int column : {40, 0}) {
            for (int from = 0; from < kScreenRows; ++from) {
                for (int to = 0; to < kScreenRows; ++to) {
                    t.screen.setCursor(from, column);
                    t.present();
                    t.screen.setCursor(to, column);
                    t.screen.writeCharAttr(static_cast<std::uint8_t>('A' + written++ % 26), 0x07,
                                           1);
                    t.present();
                    ASSERT_EQ(t.mismatch(), "") << "band from row " << band.top << ", cursor from "
                                                << from << " to " << to << " in " << column;
                }
            }
        }
    }
}

// The band a line scroll needs stays set: scrolling the same rows again needs no DECSTBM,
// in either direction.
TEST_P(PresenterLayouts, LaterLineScrollsSetNoBand) {
    Shown t(GetParam().depth, GetParam().size, GetParam().glyphs, GetParam().sequences);
    drawPage(t.screen, 100);
    t.present();
    const bool ups[] = {true, true, false, true, false, false};
    int row = 100;
    for (std::size_t i = 0; i < std::size(ups); ++i) {
        row += ups[i] ? 1 : -1;
        scrollOneLine(t.screen, ups[i], row, 0x07);
        t.screen.setCursor(24, 79);
        const std::string sent = t.presenter.present(t.screen, t.size);
        t.model.feed(sent);
        ASSERT_EQ(t.mismatch(), "") << "scroll " << i;
        EXPECT_EQ(setsBand(sent), i == 0) << "scroll " << i;
        const TerminalSequences& q = GetParam().sequences;
        const char* scroll =
            ups[i] ? (q.scrollUp ? "\x1B[S" : "\n") : (q.scrollDown ? "\x1B[T" : "\x1BM");
        EXPECT_NE(sent.find(scroll), std::string::npos) << "scroll " << i;
    }
}

TEST_P(PresenterLayouts, OneLineScrollCostsAboutOneLine) {
    Shown t(GetParam().depth, GetParam().size, GetParam().glyphs, GetParam().sequences);
    drawPage(t.screen, 100);
    t.present();
    for (const int direction : {1, -1}) {
        // As the viewer scrolls: move rows 1-23, draw the row that came into view, then the
        // status row.
        t.screen.scroll({1, 0, 24, 80}, direction, 0x07);
        writeText(t.screen, direction > 0 ? 23 : 1, std::string(70, 'n'), 0x07);
        writeText(t.screen, 24, "Esc=Quit,T=Print Row=102", 0x0F);
        t.screen.setCursor(24, 79);
        const std::string sent = t.presenter.present(t.screen, t.size);
        t.model.feed(sent);
        const std::size_t bytes = sent.size();
        EXPECT_EQ(t.mismatch(), "");
        // 70 glyphs, two colour changes, the scroll and a few cursor moves; not 23 rows.
        EXPECT_LT(bytes, 150u) << "direction " << direction;
    }
}

TEST_P(PresenterLayouts, ChangingNothingSendsNothing) {
    Shown t(GetParam().depth, GetParam().size, GetParam().glyphs, GetParam().sequences);
    drawPage(t.screen, 3);
    t.present();
    EXPECT_EQ(t.present(), 0u);
    t.screen.setCursor(1, 0);
    t.screen.writeCharAttr('l', 0x07, 1);  // the same cell again
    t.screen.setCursor(24, 79);
    EXPECT_EQ(t.present(), 0u);
}

TEST_P(PresenterLayouts, InvalidatingRepaintsWhateverTheTerminalShowed) {
    Shown t(GetParam().depth, GetParam().size, GetParam().glyphs, GetParam().sequences);
    drawPage(t.screen, 40);
    t.present();
    t.model.scribble();
    t.presenter.invalidate();
    t.present();
    EXPECT_EQ(t.mismatch(), "");
}

// Page and sideways moves the screen is told of cost a fraction of a repaint where the
// terminal can move what it shows, and the picture is exact after each.
TEST_P(PresenterLayouts, MovesTheScreenIsToldOfCostLessThanARedraw) {
    const TerminalSequences sequences = GetParam().sequences;
    Shown told(GetParam().depth, GetParam().size, GetParam().glyphs, sequences);
    Shown untold(GetParam().depth, GetParam().size, GetParam().glyphs, sequences);
    drawWidePage(told.screen, 100, 0, 100, 0);
    drawWidePage(untold.screen, 100, 0, 100, 0);
    told.present();
    untold.present();
    struct Move {
        int first;
        int offset;
        bool sideways;
    };
    const Move moves[] = {
        {100, 20, true}, {100, 40, true}, {100, 20, true}, {122, 20, false}, {100, 20, false}};
    int first = 100;
    int offset = 0;
    for (const Move& move : moves) {
        drawWidePage(told.screen, move.first, move.offset, first, offset);
        drawWidePage(untold.screen, move.first, move.offset, move.first, move.offset);
        first = move.first;
        offset = move.offset;
        const std::size_t toldBytes = told.present();
        const std::size_t untoldBytes = untold.present();
        ASSERT_EQ(told.mismatch(), "") << move.first << " " << move.offset;
        ASSERT_EQ(untold.mismatch(), "") << move.first << " " << move.offset;
        const bool shifts =
            sequences.shiftCharacters && sequences.erasesFill && GetParam().size.columns == 80;
        if (move.sideways && shifts) {
            EXPECT_LT(toldBytes * 2, untoldBytes) << "sideways to " << move.offset;
        } else if (!move.sideways) {
            // A page keeps one row: a scroll keeps it for every terminal.
            EXPECT_LT(toldBytes, untoldBytes) << "page to " << move.first;
        } else {
            EXPECT_EQ(toldBytes, untoldBytes) << "sideways to " << move.offset;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PresenterLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& param) { return std::string(param.param.name); });

struct BandReset {
    const char* what;
    std::function<void(Shown&)> act;
};

// After a line scroll has left a band set: what must leave the terminal's band the whole
// screen again, even when the terminal has some other band by then.
const BandReset kBandResets[] = {
    {"invalidate",
     [](Shown& t) {
         t.model.scribble();
         t.model.feed("\x1B[5;9r\x1B[7;3H");
         t.presenter.invalidate();
         t.present();
     }},
    {"too small",
     [](Shown& t) {
         t.model.feed(t.presenter.present(t.screen, {20, 79}));
     }},
    {"too small and back",
     [](Shown& t) {
         t.presenter.present(t.screen, {20, 79});
         t.model.scribble();
         t.model.feed("\x1B[5;9r");
         t.present();
     }},
};

TEST(Presenter, BandIsResetWhenTheTerminalIsForgottenOrTooSmall) {
    for (const BandReset& reset : kBandResets) {
        Shown t(ColourDepth::Sixteen, k80x25);
        drawPage(t.screen, 100);
        t.present();
        scrollOneLine(t.screen, true, 101, 0x07);
        t.present();
        ASSERT_EQ(t.model.bandTop(), 1) << reset.what;
        reset.act(t);
        EXPECT_EQ(t.model.bandTop(), 0) << reset.what;
        EXPECT_EQ(t.model.bandBottom(), 24) << reset.what;
        EXPECT_EQ(t.model.errors().size(), 0u) << reset.what;
    }
}

// Nothing is shown yet after the too-small notice and back: a repaint must show the screen.
TEST(Presenter, RepaintAfterTheNoticeShowsTheScreen) {
    Shown t(ColourDepth::Sixteen, k80x25);
    drawPage(t.screen, 100);
    t.present();
    scrollOneLine(t.screen, true, 101, 0x07);
    t.present();
    kBandResets[2].act(t);
    EXPECT_EQ(t.mismatch(), "");
}

TEST(Presenter, FirstFrameOfABlankScreenIsColoursAndAClear) {
    Shown t(ColourDepth::TrueColour, k80x25);
    EXPECT_LE(t.present(), 40u);  // SGR with both colours, ED, cursor home
    EXPECT_EQ(t.mismatch(), "");
}

// Two full rows written one after the other: where the terminal is known to wrap, the second
// row's first glyph follows the first row's last with no move between.
TEST(Presenter, AFullRowRunsOnIntoTheNextWhereTheTerminalWraps) {
    std::size_t sent[2] = {};
    for (const bool wraps : {false, true}) {
        TerminalSequences sequences = kCommon;
        sequences.autowrap = wraps;
        Shown t(ColourDepth::Sixteen, k80x25, GlyphSet::Utf8, sequences);
        t.present();
        for (int row = 5; row <= 6; ++row) {
            std::string text;
            for (int column = 0; column < 80; ++column) {
                text += static_cast<char>('!' + (row * 7 + column) % 90);
            }
            writeText(t.screen, row, text, 0x07);
        }
        t.screen.setCursor(6, 79);
        sent[wraps ? 1 : 0] = t.present();
        EXPECT_EQ(t.mismatch(), "") << (wraps ? "wrapping" : "moving");
    }
    EXPECT_EQ(sent[0] - sent[1], 2u);  // CR and LF
}

// A window cell and a status row digit changed, as a key changes them: where the terminal saves
// the cursor, the way back to where it rests is ESC 8 (saved the first time it rested there),
// two bytes for a CUP's eight, which also sets the status row's colours again.
TEST(Presenter, TheCursorGoesBackToWhereItRestsByRestoringIt) {
    std::size_t sent[2] = {};
    for (const bool saves : {false, true}) {
        TerminalSequences sequences = kCommon;
        sequences.savesCursor = saves;
        Shown t(ColourDepth::Sixteen, k80x25, GlyphSet::Utf8, sequences);
        drawPage(t.screen, 0);
        writeText(t.screen, 24, std::string(80, ' '), 0x0F);  // the status row's colours to its end
        writeText(t.screen, 24, "Esc=Quit,T=Print Row=1", 0x0F);
        t.screen.setCursor(24, 79);
        const std::string first = t.presenter.present(t.screen, t.size);
        t.model.feed(first);
        EXPECT_EQ(first.ends_with("\x1B"
                                  "7"),
                  saves);
        for (int row = 3; row <= 12; row += 3) {
            t.screen.setCursor(row, 40);
            t.screen.writeCharAttr('*', 0x07, 1);
            t.screen.setCursor(24, 70);
            t.screen.writeCharAttr(static_cast<std::uint8_t>('0' + row % 10), 0x0F, 1);
            t.screen.setCursor(24, 79);
            const std::string bytes = t.presenter.present(t.screen, t.size);
            t.model.feed(bytes);
            ASSERT_EQ(t.mismatch(), "") << "row " << row << (saves ? ", saving" : "");
            EXPECT_EQ(bytes.ends_with("\x1B"
                                      "8"),
                      saves)
                << "row " << row;
            sent[saves ? 1 : 0] += bytes.size();
        }
    }
    EXPECT_GE(sent[0], sent[1] + 4 * 6u);
}

// Rows that all look alike (blank, say) need no scroll to show them moved: a scroll of them
// costs no more than the same frame without it.
TEST(Presenter, AScrollOfRowsThatLookAlikeIsNotSent) {
    std::size_t sent[2] = {};
    for (const bool scrolled : {false, true}) {
        Shown t(ColourDepth::TrueColour, k80x25);
        drawPage(t.screen, 0);
        t.screen.scroll({1, 0, 24, 80}, 0, 0x07);
        writeText(t.screen, 9, "one line among blank ones", 0x07);
        t.present();
        if (scrolled) {
            t.screen.scroll({1, 0, 9, 80}, -1, 0x07);
            t.screen.scroll({10, 0, 24, 80}, 1, 0x07);
        }
        writeText(t.screen, 24, "Esc=Quit,T=Print Row=2", 0x0F);
        t.screen.setCursor(24, 79);
        sent[scrolled ? 1 : 0] = t.present();
        ASSERT_EQ(t.mismatch(), "") << (scrolled ? "scrolled" : "not scrolled");
    }
    EXPECT_EQ(sent[1], sent[0]);
}

TEST(Presenter, OneChangedCellCostsAFewBytes) {
    Shown t(ColourDepth::TrueColour, k80x25);
    drawPage(t.screen, 0);
    t.present();
    t.screen.setCursor(24, 70);
    t.screen.writeCharAttr('9', 0x0F, 1);
    t.screen.setCursor(24, 79);
    EXPECT_LT(t.present(), 16u);
    EXPECT_EQ(t.mismatch(), "");
}

TEST(Presenter, TwentyFourRowsHideTheTitleRow) {
    Shown t(ColourDepth::Sixteen, k80x24);
    drawPage(t.screen, 0);
    t.present();
    EXPECT_EQ(t.mismatch(), "");
    EXPECT_EQ(t.model.cell(0, 0).glyph, U'l');   // "line 1" on terminal row 0
    EXPECT_EQ(t.model.cell(23, 0).glyph, U'E');  // the status row on the last row
}

// With the title row hidden, a scroll that takes it in is followed on the terminal only in
// part, and the row it leaves wrong is compared afterwards; a second scroll in the same frame
// moves that row further down, and it must still be compared where it went (the fuzzer found
// a row left in the wrong background so).
TEST(Presenter, ARowLeftWrongByAScrollIsComparedWhereALaterScrollMovesIt) {
    Shown t(ColourDepth::TrueColour, k80x24);
    t.present();
    t.screen.scroll({0, 0, 7, kScreenColumns}, -3, 0xE2);
    t.screen.scroll({1, 0, 12, kScreenColumns}, -4, 0x00);
    t.present();
    EXPECT_EQ(t.mismatch(), "");
}

struct ColourCase {
    std::uint8_t attribute;
    ColourDepth depth;
    int foreground;
    int background;
    bool blink;
};

// The PC's colours, whatever the terminal would show by default.
const ColourCase kColourCases[] = {
    {0x07, ColourDepth::Sixteen, 7, 0, false},   // light grey on black, set explicitly
    {0x1E, ColourDepth::Sixteen, 11, 4, false},  // yellow on blue: PC 1 is ANSI 4
    {0x64, ColourDepth::Sixteen, 1, 3, false},   // red on brown: PC 4 is ANSI 1
    {0xCF, ColourDepth::Sixteen, 15, 1, true},   // blinking white on red
    {0x60, ColourDepth::TrueColour, testing::kRgbColour | 0x000000, testing::kRgbColour | 0xAA5500,
     false},  // brown, not dark yellow
    {0x19, ColourDepth::TrueColour, testing::kRgbColour | 0x5555FF, testing::kRgbColour | 0x0000AA,
     false},
    {0x8A, ColourDepth::TrueColour, testing::kRgbColour | 0x55FF55, testing::kRgbColour | 0x000000,
     true},
};

TEST(Presenter, CellsShowInTheirPcColours) {
    for (const ColourCase& c : kColourCases) {
        Shown t(c.depth, k80x25);
        t.screen.setCursor(5, 5);
        t.screen.writeCharAttr('A', c.attribute, 1);
        t.present();
        const testing::ModelCell& cell = t.model.cell(5, 5);
        EXPECT_EQ(cell.foreground, c.foreground) << int(c.attribute);
        EXPECT_EQ(cell.background, c.background) << int(c.attribute);
        EXPECT_EQ(cell.blink, c.blink) << int(c.attribute);
        // A blank of the same colours shows its background too.
        EXPECT_EQ(t.model.cell(5, 6).background,
                  c.depth == ColourDepth::Sixteen ? 0 : testing::kRgbColour);
    }
}

struct MonochromeCase {
    std::uint8_t attribute;
    bool bold;
    bool underline;
    bool reverse;
    bool blink;
};

// Coloured text still stands out without colours, as on a PC's monochrome display.
const MonochromeCase kMonochromeCases[] = {
    {0x07, false, false, false, false},  // the normal grey
    {0x0F, true, false, false, false},   // the title and status rows: intensity as bold
    {0x70, false, false, true, false},   // the input field: black on grey is reverse video
    {0x01, false, true, false, false},   // blue underlines
    {0x19, true, true, false, false},    // light blue on blue: bold, underlined
    {0x1F, true, false, false, false},   // white on blue: a dark background stays dark
    {0x3E, true, false, true, false},    // yellow on cyan: a light background reverses
    {0x61, false, false, true, false},   // blue on brown: reversed, so not underlined
    {0x87, false, false, false, true},   // blinking grey
};

TEST(Presenter, WithoutColourAttributesShowAsOnAMonochromeDisplay) {
    for (const MonochromeCase& c : kMonochromeCases) {
        Shown t(ColourDepth::Monochrome, k80x25);
        t.screen.setCursor(5, 5);
        t.screen.writeCharAttr('A', c.attribute, 2);
        t.screen.setCursor(5, 6);
        t.screen.writeCharAttr(' ', c.attribute, 1);
        t.present();
        const testing::ModelCell& cell = t.model.cell(5, 5);
        EXPECT_EQ(cell.bold, c.bold) << int(c.attribute);
        EXPECT_EQ(cell.underline, c.underline) << int(c.attribute);
        EXPECT_EQ(cell.reverse, c.reverse) << int(c.attribute);
        EXPECT_EQ(cell.blink, c.blink) << int(c.attribute);
        EXPECT_EQ(cell.foreground, testing::kDefaultColour) << int(c.attribute);
        EXPECT_EQ(cell.background, testing::kDefaultColour) << int(c.attribute);
        // A blank shows reverse video too: it is written, never erased in it.
        EXPECT_EQ(t.model.cell(5, 6).reverse, c.reverse) << int(c.attribute);
    }
}

// The fixed part of the palette, not the terminal's own 16 colours.
TEST(Presenter, TheNearestPaletteEntriesStandForThePcColours) {
    struct PaletteCase {
        std::uint8_t attribute;
        int foreground;
        int background;
    };
    const PaletteCase cases[] = {
        {0x17, 248, 19},   // grey 170 as grey 168, blue 0,0,170 as 0,0,175
        {0x6E, 227, 130},  // yellow 255,255,85 as 255,255,95; brown 170,85,0 as 175,95,0
        {0x08, 240, 16},   // dark grey 85 as grey 88; black as the cube's black
    };
    for (const PaletteCase& c : cases) {
        Shown t(ColourDepth::Palette256, k80x25);
        t.screen.setCursor(2, 2);
        t.screen.writeCharAttr('x', c.attribute, 1);
        t.present();
        EXPECT_EQ(t.model.cell(2, 2).foreground, testing::kPaletteColour | c.foreground)
            << int(c.attribute);
        EXPECT_EQ(t.model.cell(2, 2).background, testing::kPaletteColour | c.background)
            << int(c.attribute);
    }
}

// Without UTF-8 no byte above 0x7E goes out, and the frame's lines are lines.
TEST(Presenter, OutsideUtf8GlyphsAreDecGraphicsOrAsciiLookAlikes) {
    Shown t(ColourDepth::Sixteen, k80x25, GlyphSet::DecGraphics);
    for (int b = 0; b < 256; ++b) {
        t.screen.setCursor(b / 64, b % 64);
        t.screen.writeCharAttr(static_cast<std::uint8_t>(b), 0x07, 1);
    }
    t.screen.setCursor(24, 79);
    const std::string sent = t.presenter.present(t.screen, t.size);
    t.model.feed(sent);
    EXPECT_EQ(t.mismatch(), "");
    for (const char c : sent) {
        ASSERT_LT(static_cast<unsigned char>(c), 0x7F);
    }
    struct GlyphCase {
        std::uint8_t byte;
        char32_t shown;
    };
    const GlyphCase cases[] = {
        {0xC4, U'\u2500'}, {0xCD, U'\u2500'}, {0xBA, U'\u2502'}, {0xC9, U'\u250C'},
        {0xBC, U'\u2518'}, {0xCE, U'\u253C'}, {0xB1, U'\u2592'}, {0xDB, U'\u2592'},
        {0xF8, U'\u00B0'}, {0x18, U'^'},      {0x1A, U'>'},      {0x82, U'e'},
        {0x7E, U'~'},      {0x71, U'q'},      {0xFF, U' '},      {0x41, U'A'},
    };
    for (const GlyphCase& c : cases) {
        EXPECT_EQ(t.model.cell(c.byte / 64, c.byte % 64).glyph, c.shown) << int(c.byte);
    }
}

// The bell rings as often as the screen's did, once each, and writes nothing.
TEST(Presenter, EachBellOfTheScreenIsOneBel) {
    Shown t(ColourDepth::Sixteen, k80x25);
    drawPage(t.screen, 0);
    t.present();
    t.screen.setCursor(3, 3);
    t.screen.teletype(0x07);
    t.screen.teletype(0x07);
    t.present();
    EXPECT_EQ(t.model.bells(), 2);
    EXPECT_EQ(t.mismatch(), "");
    EXPECT_EQ(t.present(), 0u);
    t.screen.teletype(0x07);
    const std::string small = t.presenter.present(t.screen, {20, 79});
    EXPECT_EQ(std::count(small.begin(), small.end(), '\a'), 1);  // too small, still heard
    const std::string back = t.presenter.present(t.screen, k80x25);
    EXPECT_EQ(std::count(back.begin(), back.end(), '\a'), 0);
}

TEST(Presenter, EveryByteShowsAsItsGlyph) {
    Shown t(ColourDepth::TrueColour, k80x25);
    for (int b = 0; b < 256; ++b) {
        t.screen.setCursor(b / 64, b % 64);
        t.screen.writeCharAttr(static_cast<std::uint8_t>(b), 0x07, 1);
    }
    t.present();
    EXPECT_EQ(t.mismatch(), "");
    EXPECT_EQ(t.model.cell(0, 1).glyph, U'\u263A');
    EXPECT_EQ(t.model.cell(0, 0).glyph, U' ');
    EXPECT_EQ(t.model.cell(3, 63).glyph, U' ');  // 0xFF
}

TEST(Presenter, ResizingRepaintsInTheNewLayout) {
    Shown big(ColourDepth::TrueColour, k80x25);
    drawPage(big.screen, 9);
    big.present();
    Shown small(ColourDepth::TrueColour, k80x24);
    small.screen = big.screen;
    small.model.scribble();
    small.model.feed(big.presenter.present(small.screen, k80x24));
    EXPECT_EQ(small.mismatch(), "");
}

TEST(Presenter, TooSmallATerminalShowsTheSizesUntilItGrows) {
    Shown t(ColourDepth::Sixteen, {20, 79});
    drawPage(t.screen, 0);
    const std::string notice = t.presenter.present(t.screen, t.size);
    EXPECT_NE(notice.find("Need 80x24, have 79x20"), std::string::npos);
    EXPECT_EQ(t.presenter.present(t.screen, t.size), "");
    TerminalModel grown(25, 80);
    grown.scribble();
    grown.feed(t.presenter.present(t.screen, k80x25));
    EXPECT_EQ(differences(grown, t.screen, 0, ColourDepth::Sixteen), "");
}

}  // namespace
}  // namespace selfdoc
