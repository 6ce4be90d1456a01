/*
 * Moves the view to the next marker of the wanted kind. markerJump stores what findNextMarker
 * answers; that search tries the rest of the top line, the lines below it and then the lines from
 * the start, each through scanForMarker. A line and a document position travel together in
 * MarkerPlace, because the view needs the line and the distance from its start.
 */
#include "viewer/marker_jump.h"

#include "image/markup.h"

namespace selfdoc {
namespace {

// Bytes of `line` before its CR.
int lineLength(const DocumentImage& image, std::int16_t line) {
    const std::uint16_t start = image.lineStart(line);
    std::uint16_t position = start;
    while (image.byteAt(position) != kCarriageReturn) {
        ++position;
    }
    return position - start;
}

struct MarkerPlace {
    std::int16_t line;
    std::uint16_t position;
};

std::optional<MarkerPlace> scanWholeLines(const DocumentImage& image, int first, int last,
                                          std::uint8_t markerChar) {
    for (int line = first; line <= last; ++line) {
        const auto l = static_cast<std::int16_t>(line);
        if (const auto found = scanForMarker(image, image.lineStart(l), markerChar)) {
            return MarkerPlace{l, *found};
        }
    }
    return std::nullopt;
}

std::optional<MarkerPlace> findNextMarker(const Viewer& viewer, std::uint8_t markerChar) {
    const DocumentImage& image = viewer.image;
    const std::int16_t top = viewer.view.topLine;
    const int lastLine = image.indexCount() - 2;

    if (image.isRealLine(top)) {
        // One byte past the corner, so that a marker the last jump put there is not found again at
        // once: from columnOffset 12 the scan starts at byte 13.
        const int start = viewer.view.columnOffset + 1;
        // The sideways scroll can be larger than this line is long; a start beyond its CR would
        // scan another line's text.
        if (start < lineLength(image, top)) {
            const auto position = static_cast<std::uint16_t>(image.lineStart(top) + start);
            if (const auto found = scanForMarker(image, position, markerChar)) {
                return MarkerPlace{top, *found};
            }
        }
    }
    if (const auto below = scanWholeLines(image, top + 1, lastLine, markerChar)) {
        return below;
    }
    // From the first line round to the top line, which is read whole this time; the end
    // entry, where Go to line can leave the top line, holds no text.
    return scanWholeLines(image, 0, top < lastLine ? top : lastLine, markerChar);
}

}  // namespace

std::optional<std::uint16_t> scanForMarker(const DocumentImage& image, std::uint16_t start,
                                           std::uint8_t markerChar) {
    if (const auto marker = nextMarkerOf(image.documentText(), start, markerChar)) {
        return static_cast<std::uint16_t>(marker->position);
    }
    return std::nullopt;
}

Reentry markerJump(Viewer& viewer, std::uint8_t markerChar) {
    if (const auto found = findNextMarker(viewer, markerChar)) {
        viewer.view.topLine = found->line;
        // Raw bytes from the line's start, the unit drawWindowLine skips in, so drawing begins at
        // the marker's '~'.
        viewer.view.columnOffset =
            static_cast<std::int16_t>(found->position - viewer.image.lineStart(found->line));
    }
    return Reentry::FullRedraw;
}

}  // namespace selfdoc
