/*
 * Measures a stored text line by line and formats the figures. summarizeDocument reads each line
 * twice, with the marker scan in countMarkers and the markup reader in readColours, since the two
 * follow different rules. Both helpers add to the same DocumentSummary, and summary.lines must be
 * raised before countMarkers runs because markers are recorded under it.
 */
#include "pack/document_summary.h"

#include <algorithm>
#include <optional>

#include "image/markup.h"
#include "pack/character_names.h"

namespace selfdoc {
namespace {

// F1 to F9 look for '1' to '9', F10 for '0'.
std::size_t keyIndexOf(std::uint8_t markerChar) {
    // '1' gives 0, '9' gives 8 and '0' gives 9. Any other character would index outside the
    // arrays, so callers test isMarkerChar first.
    return markerChar == '0' ? 9 : static_cast<std::size_t>(markerChar - '1');
}

bool isMarkerChar(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

// Counted as the marker jump scans a line, so each count is what its key reaches.
void countMarkers(std::span<const std::uint8_t> text, std::size_t start, DocumentSummary& summary) {
    // The search goes on two bytes after the marker's start, past its '~#' but not past the
    // character that names it.
    for (auto marker = nextMarker(text, start); marker;
         marker = nextMarker(text, marker->position + 2)) {
        if (isMarkerChar(marker->value)) {
            ++summary.markersPerKey[keyIndexOf(marker->value)];
            // A marker used twice in one line lists that line twice, which keeps the list as long
            // as the count.
            summary.markerLines[keyIndexOf(marker->value)].push_back(summary.lines);
        }
    }
}

// The renderer's reading of the line from `start`; answers the columns it shows.
std::size_t readColours(std::span<const std::uint8_t> text, std::size_t start,
                        DocumentSummary& summary) {
    std::size_t columns = 0;
    // Only a LineEnd token stops the loop, so the text must be in stored form.
    for (MarkupToken token = readMarkup(text, start); token.kind != MarkupKind::LineEnd;
         token = readMarkup(text, token.end())) {
        if (token.kind == MarkupKind::Glyph) {
            ++columns;
        } else if (token.kind == MarkupKind::ColourEscape) {
            ++summary.colourEscapes;
            // The set keeps each attribute once and in ascending order, while colourEscapes counts
            // every use.
            summary.attributes.insert(token.value);
        }
    }
    return columns;
}

}  // namespace

DocumentSummary summarizeDocument(std::span<const std::uint8_t> storedText) {
    DocumentSummary summary;
    summary.bytes = storedText.size();
    std::size_t start = 0;
    while (start < storedText.size()) {
        const auto cr = std::find(storedText.begin() + static_cast<std::ptrdiff_t>(start),
                                  storedText.end(), kCarriageReturn);
        const auto line =
            storedText.subspan(start, static_cast<std::size_t>(cr - storedText.begin()) - start);
        ++summary.lines;
        if (line.size() > summary.longestLineBytes || summary.longestLine == 0) {
            summary.longestLineBytes = line.size();
            summary.longestLine = summary.lines;
        }
        countMarkers(storedText, start, summary);
        const std::size_t columns = readColours(storedText, start, summary);
        if (columns > summary.widestLineColumns || summary.widestLine == 0) {
            summary.widestLineColumns = columns;
            summary.widestLine = summary.lines;
        }
        // Steps over the line and its CR LF. "ab" and "c" are stored in 7 bytes: the starts are 0
        // and 4, and 7 ends the loop.
        start += line.size() + 2;
    }
    return summary;
}

std::string formatSummary(const DocumentSummary& summary) {
    std::string out;
    out += "lines:         " + std::to_string(summary.lines) + "\n";
    out += "bytes:         " + std::to_string(summary.bytes) + "\n";
    out += "longest line:  " + std::to_string(summary.longestLineBytes) + " bytes";
    out += summary.longestLine ? " (line " + std::to_string(summary.longestLine) + ")\n" : "\n";
    out += "widest line:   " + std::to_string(summary.widestLineColumns) + " columns";
    out += summary.widestLine ? " (line " + std::to_string(summary.widestLine) + ")\n" : "\n";
    out += "markers:      ";
    for (std::size_t key = 0; key < summary.markersPerKey.size(); ++key) {
        out += " F" + std::to_string(key + 1) + ":" + std::to_string(summary.markersPerKey[key]);
    }
    out += "\n";
    out += "marker lines: ";
    bool anyMarker = false;
    for (std::size_t key = 0; key < summary.markerLines.size(); ++key) {
        if (summary.markerLines[key].empty()) {
            continue;
        }
        out += std::string(anyMarker ? ";" : "") + " F" + std::to_string(key + 1) + " line";
        out += summary.markerLines[key].size() > 1 ? "s" : "";
        for (std::size_t i = 0; i < summary.markerLines[key].size(); ++i) {
            out += (i ? ", " : " ") + std::to_string(summary.markerLines[key][i]);
        }
        anyMarker = true;
    }
    out += anyMarker ? "\n" : " none\n";
    out += "colour escapes: " + std::to_string(summary.colourEscapes);
    if (!summary.attributes.empty()) {
        out += ", attributes";
        for (std::uint8_t attribute : summary.attributes) {
            out += " " + hexDigits(attribute);
        }
    }
    out += "\n";
    return out;
}

}  // namespace selfdoc
