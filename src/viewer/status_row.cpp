/*
 * Draws the status row from a fixed 80-column text, with the counters filled in and a pending
 * message laid over it. A handler stores its message in the viewer through startStatusMessage;
 * drawStatusRow later takes it, which uses it up. The next key calls endStatusMessage, whose
 * second drawing finds nothing pending and so brings the key list back.
 */
#include "viewer/status_row.h"

#include <algorithm>

#include "pc/pc_keys.h"
#include "viewer/frame.h"

namespace selfdoc {
namespace {

// "Esc=Quit,T=Print,F=Find,C=Cont,Keys=" then the four arrow glyphs, each followed by a comma,
// then "PgUp,PgDn,Home,End,Row=", four Row digits, ",Col=", three Col digits and a space.
constexpr std::array<std::uint8_t, kScreenColumns> makeStatusText() {
    constexpr char kText[] =
        "Esc=Quit,T=Print,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,"
        "PgUp,PgDn,Home,End,Row=0000,Col=000 ";
    std::array<std::uint8_t, kScreenColumns> text{};
    for (int i = 0; i < kScreenColumns; ++i) {
        text[i] = static_cast<std::uint8_t>(kText[i]);
    }
    return text;
}

constexpr std::array<std::uint8_t, kScreenColumns> kStatusText = makeStatusText();
// "Row=" at column 63 puts its four digits at 67 to 70; ",Col=" follows at 71, so its three digits
// take 76 to 78. A change to the text's length must move these constants too.
static_assert(kStatusText[kStatusCountersColumn] == 'R');
constexpr int kRowDigitsColumn = 67;
constexpr int kRowDigits = 4;
constexpr int kColDigitsColumn = 76;
constexpr int kColDigits = 3;

// Writes the last `digits` decimal digits of `value`, leading zeros included.
void putDigits(std::array<std::uint8_t, kScreenColumns>& text, int column, int digits,
               unsigned value) {
    // Fills from the right, so short values get zeros and long ones lose their high digits: in
    // four digits, 7 gives 0007 and 12345 gives 2345.
    for (int i = digits - 1; i >= 0; --i) {
        text[column + i] = static_cast<std::uint8_t>('0' + value % 10);
        value /= 10;
    }
}

}  // namespace

void drawStatusRow(Viewer& viewer) {
    std::array<std::uint8_t, kScreenColumns> text = kStatusText;
    putDigits(text, kRowDigitsColumn, kRowDigits,
              static_cast<std::uint16_t>(viewer.view.topLine + 1));
    // Three digits cannot hold the farthest columns: columnOffset 1020 is column 1021 and shows as
    // 021.
    putDigits(text, kColDigitsColumn, kColDigits,
              static_cast<std::uint16_t>(viewer.view.columnOffset + 1));
    // Comes after the counters, since the message overwrites the first columns of the finished
    // row: a length of 63 leaves "Row=" and all after it in place.
    takeStatusMessage(viewer, text);
    drawTextRow(viewer.console, kStatusRow, text, kFrameAttribute);
}

LineWriter startStatusMessage(Viewer& viewer, bool keepCounters) {
    StatusMessage& message = viewer.statusMessage;
    // The whole text is blanked because takeStatusMessage copies length bytes, however few were
    // written; otherwise the end of an older message would show.
    message.text.fill(' ');
    message.length = keepCounters ? kStatusCountersColumn : kScreenColumns;
    message.pending = true;
    return LineWriter({message.text.data(), message.length});
}

void showStatusMessage(Viewer& viewer, std::initializer_list<std::string_view> parts) {
    LineWriter message = startStatusMessage(viewer);
    for (std::string_view part : parts) {
        message.text(part);
    }
}

bool takeStatusMessage(Viewer& viewer, std::array<std::uint8_t, kScreenColumns>& row) {
    StatusMessage& message = viewer.statusMessage;
    // Also records that no message was taken, which is how shown goes back to false.
    message.shown = message.pending;
    if (!message.pending) {
        return false;
    }
    message.pending = false;
    std::copy_n(message.text.begin(), message.length, row.begin());
    return true;
}

void endStatusMessage(Viewer& viewer) {
    if (viewer.statusMessage.shown) {
        drawStatusRow(viewer);
    }
}

void ringBell(Viewer& viewer) {
    viewer.console.teletype(kBell);
}

}  // namespace selfdoc
