#include "viewer/help_window.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "viewer/frame.h"
#include "viewer/key_help.h"
#include "viewer/line_writer.h"
#include "viewer/place.h"

namespace selfdoc {
namespace {

using Row = std::array<std::uint8_t, kScreenColumns>;

// Code page 437's double-line box, and the single line that divides it.
constexpr std::uint8_t kTopLeft = 0xC9;
constexpr std::uint8_t kTopRight = 0xBB;
constexpr std::uint8_t kBottomLeft = 0xC8;
constexpr std::uint8_t kBottomRight = 0xBC;
constexpr std::uint8_t kHorizontal = 0xCD;
constexpr std::uint8_t kVertical = 0xBA;
constexpr std::uint8_t kDividerLeft = 0xC7;
constexpr std::uint8_t kDividerRight = 0xB6;
constexpr std::uint8_t kDivider = 0xC4;

constexpr std::size_t kHalf = kScreenColumns / 2;  // the second column of commands begins here
constexpr std::size_t kNamesWidth = 15;            // key names, then what they do

class Box {
  public:
    explicit Box(ConsoleServices& console) : console_(console) {}

    // The next row of the box: `left`, `fill` across, `right`, and `label` centred on it;
    // what is written into it shows when it is drawn.
    Row& next(std::uint8_t left, std::uint8_t fill, std::uint8_t right,
              std::string_view label = {}) {
        flush();
        row_.fill(fill);
        row_.front() = left;
        row_.back() = right;
        LineWriter(row_, (kScreenColumns - label.size()) / 2).text(label);
        return row_;
    }
    Row& next() { return next(kVertical, ' ', kVertical); }
    void flush() {
        if (at_ > 0) {
            drawTextRow(console_, at_, row_, kFrameAttribute);
        }
        ++at_;
    }

  private:
    ConsoleServices& console_;
    Row row_{};
    int at_ = kFirstWindowRow - 1;
};

}  // namespace

Reentry showHelp(Viewer& viewer) {
    int entries = 0;
    while (helpEntry(entries) != nullptr) {
        ++entries;
    }
    const int entryRows = (entries + 1) / 2;

    Box box(viewer.console);
    box.next(kTopLeft, kHorizontal, kTopRight, " h: help ");
    // The stored title's 78 characters, centred as on the title row.
    std::copy_n(viewer.titleText + 1, kTitleLength - 2, box.next().begin() + 1);
    const Place place = placeOf(viewer);
    LineWriter(box.next(), 2)
        .format("line # of #, #%",
                {place.topLine, place.lines, percentOf(place.topLine, place.lines)});
    box.next(kDividerLeft, kDivider, kDividerRight);
    for (int row = 0; row < entryRows; ++row) {
        Row& text = box.next();
        for (std::size_t half = 0; half < 2; ++half) {
            if (const Command* entry = helpEntry(row + static_cast<int>(half) * entryRows)) {
                // Each column cut at its end.
                LineWriter column({text.data() + half * kHalf, kHalf - 1}, 2);
                writeHelpEntry(column, *entry, kNamesWidth);
            }
        }
    }
    box.next(kBottomLeft, kHorizontal, kBottomRight, " any key closes this window ");
    box.flush();

    // Any key: the window as it was, and the key does nothing else.
    viewer.console.setCursor(kStatusRow, kScreenColumns - 1);
    viewer.console.readKey();
    return Reentry::FullRedraw;
}

}  // namespace selfdoc
