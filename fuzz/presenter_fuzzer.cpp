// The presenter on random screens, terminal sizes and sequences of frames.
//
// Input: byte 0 chooses the colours, the glyph set and the sequences beyond the safe set,
// bit 0 of byte 1 whether the terminal's wrap may be counted on; the rest is a program of
// operations on a TextScreen (writes, scrolls, teletype output, hints of moved content, true or
// not, the cursor), of terminal resizes and of terminals that forget what they showed, with a
// present after each frame. The presenter's bytes go to the test suite's terminal model.
// Properties, after every frame on a terminal big enough to show the screen:
//   - the model shows exactly the screen: every cell's glyph and attributes (blanks by
//     glyph and background), in the presenter's placement;
//   - the terminal cursor stands on the screen's cursor;
//   - the model understood every byte (no unknown sequence, no REP without a glyph just
//     before it, nothing cut short).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "pc/text_screen.h"
#include "support/terminal_model.h"
#include "terminal/presenter.h"

namespace {

using selfdoc::ColourDepth;
using selfdoc::GlyphSet;
using selfdoc::TerminalSequences;
using selfdoc::TerminalSize;
using selfdoc::TextScreen;
using selfdoc::testing::TerminalModel;

// 80 x 24 hides the title row, 81 columns leave one beside the screen, 79 is too narrow.
constexpr TerminalSize kSizes[] = {{25, 80}, {24, 80}, {40, 120}, {25, 81}, {20, 79}};

class Program {
  public:
    explicit Program(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    int next(int limit) { return done() ? 0 : bytes_[at_++] % limit; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

struct Session {
    Session(ColourDepth d, GlyphSet g, TerminalSequences s)
        : depth(d), glyphs(g), presenter(d, g, s), model(kSizes[0].rows, kSizes[0].columns) {}

    void present() {
        const std::string bytes = presenter.present(screen, size);
        model.feed(bytes);
        FUZZ_CHECK(model.errors().empty());
        if (size.rows < selfdoc::kMinimumRows || size.columns < selfdoc::kScreenColumns) {
            return;
        }
        const int hidden = size.rows >= selfdoc::kScreenRows ? 0 : selfdoc::kScreenRows - size.rows;
        FUZZ_CHECK(selfdoc::testing::differences(model, screen, hidden, depth, glyphs).empty());
        const selfdoc::CursorPosition cursor = screen.cursor();
        FUZZ_CHECK(model.cursorRow() == std::max(cursor.row - hidden, 0));
        FUZZ_CHECK(model.cursorColumn() == cursor.column);
    }

    // A terminal showing anything: the presenter must not trust it.
    void forget(TerminalSize newSize) {
        size = newSize;
        model = TerminalModel(size.rows, size.columns);
        model.scribble();
    }

    ColourDepth depth;
    GlyphSet glyphs;
    TerminalSize size = kSizes[0];
    TextScreen screen;
    selfdoc::Presenter presenter;
    TerminalModel model;
};

selfdoc::ScreenRect rectangle(Program& p) {
    const int top = p.next(selfdoc::kScreenRows);
    const int left = p.next(2) == 0 ? 0 : p.next(selfdoc::kScreenColumns);
    const int bottom = top + 1 + p.next(selfdoc::kScreenRows - top);
    const int right = p.next(2) == 0 ? selfdoc::kScreenColumns
                                     : left + 1 + p.next(selfdoc::kScreenColumns - left);
    return {top, left, bottom, right};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1024) {  // longer programs add frames, not kinds of frame
        return 0;
    }
    const std::uint8_t setup = data[0];
    const ColourDepth depth = static_cast<ColourDepth>(setup & 3);
    const GlyphSet glyphs = (setup & 4) != 0 ? GlyphSet::DecGraphics : GlyphSet::Utf8;
    const bool wraps = size > 1 && (data[1] & 1) != 0;
    const std::uint8_t more = size > 1 ? data[1] : 0;
    const TerminalSequences sequences{(setup & 8) != 0,  (setup & 16) != 0,  (setup & 32) != 0,
                                      (setup & 64) != 0, (setup & 128) != 0, wraps,
                                      (more & 2) != 0,   (more & 4) != 0,    (more & 8) != 0,
                                      (more & 16) != 0,  (more & 32) != 0,   (more & 64) != 0};
    Session s(depth, glyphs, sequences);
    Program p({data + std::min<std::size_t>(size, 2), size - std::min<std::size_t>(size, 2)});
    s.present();
    while (!p.done()) {
        switch (p.next(9)) {
            case 0: {  // a run of one cell, the way the viewer draws
                s.screen.setCursor(p.next(selfdoc::kScreenRows), p.next(selfdoc::kScreenColumns));
                const auto character = static_cast<std::uint8_t>(p.next(256));
                const auto attribute = static_cast<std::uint8_t>(p.next(256));
                s.screen.writeCharAttr(character, attribute, 1 + p.next(100));
                break;
            }
            case 1: {
                const selfdoc::ScreenRect r = rectangle(p);
                const int count = p.next(9) - 4;
                s.screen.scroll(r, count, static_cast<std::uint8_t>(p.next(256)));
                break;
            }
            case 2:
                for (int n = 1 + p.next(100); n > 0; --n) {
                    const int b = p.next(40);
                    s.screen.teletype(static_cast<std::uint8_t>(b == 0   ? 0x0D
                                                                : b == 1 ? 0x0A
                                                                         : 'a' + b % 26));
                }
                break;
            case 3: {  // a hint, true or not
                const selfdoc::ScreenRect r = rectangle(p);
                const int rows = p.next(49) - 24;
                const int columns = p.next(159) - 79;
                s.screen.noteMoved(r, rows, columns);
                break;
            }
            case 4:
                s.screen.setCursor(p.next(selfdoc::kScreenRows), p.next(selfdoc::kScreenColumns));
                break;
            case 5:
                s.present();
                break;
            case 6: {  // resized, showing anything; the next present sees the new size
                const TerminalSize newSize = kSizes[p.next(std::size(kSizes))];
                if (newSize == s.size) {
                    s.presenter.invalidate();
                }
                s.forget(newSize);
                s.present();
                break;
            }
            case 7:
                s.forget(s.size);
                s.presenter.invalidate();
                break;
            default: {  // a row of text moved sideways, as after Left or Right
                const int row = p.next(selfdoc::kScreenRows);
                const int shift = p.next(41) - 20;
                s.screen.noteMoved({row, 0, row + 1, selfdoc::kScreenColumns}, 0, shift);
                for (int column = 0; column < selfdoc::kScreenColumns; ++column) {
                    s.screen.setCursor(row, column);
                    s.screen.writeCharAttr(
                        static_cast<std::uint8_t>('A' + (column - shift + 80) % 26), 0x07, 1);
                }
                break;
            }
        }
    }
    s.present();
    return 0;
}
