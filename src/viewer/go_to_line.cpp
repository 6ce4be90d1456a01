/*
 * Asks for a line number on the status row and moves the top line there. goToLine shows the
 * prompt, runs the field editor, has parseLineNumber read the first four bytes and checks the
 * value against the index before it touches the view.
 */
#include "viewer/go_to_line.h"

#include <string_view>

#include "viewer/field_editor.h"
#include "viewer/frame.h"
#include "viewer/line_renderer.h"

namespace selfdoc {
namespace {

constexpr std::uint8_t kSpace = 0x20;
constexpr int kMaxLeadingSpaces = 3;

bool isDigit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

}  // namespace

const StatusPrompt lineNumberPrompt = makeStatusPrompt("Enter line number:");

std::optional<std::uint16_t> parseLineNumber(std::span<const std::uint8_t, 4> text) {
    std::size_t at = 0;
    while (at < kMaxLeadingSpaces && text[at] == kSpace) {
        ++at;
    }
    // At most three spaces were passed over, so this index is at most 3 and four spaces are
    // refused here.
    if (!isDigit(text[at])) {
        return std::nullopt;
    }
    std::uint16_t value = 0;
    while (at < text.size() && isDigit(text[at])) {
        // The low four bits of an ASCII digit are its value ('7' is 0x37); four digits reach 9999,
        // which fits 16 bits.
        value = static_cast<std::uint16_t>(value * 10 + (text[at] & 0x0F));
        ++at;
    }
    // Digits that end before the fourth position must be ended by a space or a NUL; what
    // follows that byte is not looked at.
    if (at < text.size() && text[at] != kSpace && text[at] != 0) {
        return std::nullopt;
    }
    return value;
}

Reentry goToLine(Viewer& viewer) {
    showStatusPrompt(viewer.console, lineNumberPrompt, kLineNumberFieldColumn);

    InputField& field = viewer.lineNumberField;
    if (editField(viewer.console, field, viewer.insertMode) != kEnterCode || field.text[0] == 0) {
        return Reentry::FullRedraw;
    }
    const std::optional<std::uint16_t> value =
        parseLineNumber(std::span<const std::uint8_t, 4>(field.text.data(), 4));
    if (!value || *value > viewer.image.indexCount()) {
        return Reentry::FullRedraw;
    }
    // Line numbers count from 1 and topLine from 0, so 25 gives 24.
    viewer.view.topLine = static_cast<std::int16_t>(*value == 0 ? 0 : *value - 1);
    return Reentry::FullRedraw;
}

}  // namespace selfdoc
