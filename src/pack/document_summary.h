// What --check tells about a valid document: its size, its longest and widest lines, the
// markers each function key finds and the colour escapes it uses.
//
// Markers are counted the way the marker jump scans a line, so each count is what F1 to
// F10 reach. Colours and widths follow the renderer: an escape takes no column, a literal
// tilde one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace selfdoc {

struct DocumentSummary {
    std::size_t lines = 0;
    std::size_t bytes = 0;
    std::size_t longestLineBytes = 0;
    std::size_t longestLine = 0;  // 1-based; 0 when there are no lines
    std::size_t widestLineColumns = 0;
    std::size_t widestLine = 0;
    // Markers for F1 to F10, that is for the marker characters '1' to '9' and '0'.
    std::array<std::size_t, 10> markersPerKey{};
    std::array<std::vector<std::size_t>, 10> markerLines;  // 1-based, for F1 to F10
    std::size_t colourEscapes = 0;
    std::set<std::uint8_t> attributes;  // every attribute a colour escape sets
};

// `storedText` must be in stored form: every line ended by CR LF.
DocumentSummary summarizeDocument(std::span<const std::uint8_t> storedText);

// The summary as --check prints it, several lines, each ended by a newline.
std::string formatSummary(const DocumentSummary& summary);

}  // namespace selfdoc
