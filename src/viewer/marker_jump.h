// The marker jump behind F1 to F10: finds the next marker '~' '#' markerChar after the first
// visible column of the top line, wrapping round the document once, and puts it in the top
// left corner of the window.
//
// Order of the search, with T the top line:
//   1. line T from its byte columnOffset + 1 (skipped when that is not inside the line);
//   2. lines T + 1 to the last line, each whole;
//   3. lines 0 to T, each whole, so line T comes last and is now read from its first byte.
// The first marker found sets topLine to its line and columnOffset to its raw byte column,
// with no limit applied to either. When there is none the view stays as it is.
#pragma once

#include <cstdint>
#include <optional>

#include "image/document_image.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

// Scans the text from `start` to the line's CR for the marker with `markerChar`, taking the
// start as the beginning of the text; answers the position of the marker's '~'.
//
// Literal tildes and any other two-byte '~' sequence (a colour escape's '~' and first digit)
// are passed over as the renderer reads them. After '~' '#' and a byte that is not
// `markerChar`, that byte is read afresh, so '~' '#' '~' '#' '1' holds the marker '1' at the
// second '~'. Only CR ends the line; the scan never reads past it.
std::optional<std::uint16_t> scanForMarker(const DocumentImage& image, std::uint16_t start,
                                           std::uint8_t markerChar);

// The F1 to F10 handler, given '1' to '9' or '0'; always goes on at the full redraw.
Reentry markerJump(Viewer& viewer, std::uint8_t markerChar);

}  // namespace selfdoc
