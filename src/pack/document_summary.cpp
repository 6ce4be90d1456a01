#include "pack/document_summary.h"

#include <algorithm>
#include <optional>

#include "pack/character_names.h"

namespace selfdoc {
namespace {

constexpr std::uint8_t kTilde = '~';
constexpr std::uint8_t kMarkerSign = '#';
constexpr std::uint8_t kCr = 0x0D;

std::optional<std::uint8_t> hexValue(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') {
        return static_cast<std::uint8_t>(byte - '0');
    }
    if (byte >= 'A' && byte <= 'F') {
        return static_cast<std::uint8_t>(byte - 'A' + 10);
    }
    if (byte >= 'a' && byte <= 'f') {
        return static_cast<std::uint8_t>(byte - 'a' + 10);
    }
    return std::nullopt;
}

// F1 to F9 look for '1' to '9', F10 for '0'.
std::size_t keyIndexOf(std::uint8_t markerChar) {
    return markerChar == '0' ? 9 : static_cast<std::size_t>(markerChar - '1');
}

bool isMarkerChar(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

// The marker jump's scan: '~' and the byte after it are passed over together, except that
// after '~' '#' a byte that is no marker character is examined afresh.
void countMarkers(std::span<const std::uint8_t> line, DocumentSummary& summary) {
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] != kTilde || at + 1 == line.size()) {
            ++at;
        } else if (line[at + 1] != kMarkerSign) {
            at += 2;
        } else if (at + 2 < line.size() && isMarkerChar(line[at + 2])) {
            ++summary.markersPerKey[keyIndexOf(line[at + 2])];
            at += 3;
        } else {
            at += 2;
        }
    }
}

// The renderer's reading of a line; answers the columns it shows.
std::size_t readColours(std::span<const std::uint8_t> line, DocumentSummary& summary) {
    std::size_t columns = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::uint8_t byte = line[at];
        const std::uint8_t next = at + 1 < line.size() ? line[at + 1] : kCr;
        if (byte != kTilde) {
            ++columns, ++at;
        } else if (next == kTilde) {
            ++columns, at += 2;
        } else if (next == kMarkerSign) {
            at += 3;  // a marker's character may be the line's CR, which ends it all the same
        } else if (const auto high = hexValue(next)) {
            const std::uint8_t after = at + 2 < line.size() ? line[at + 2] : kCr;
            if (const auto low = hexValue(after)) {
                ++summary.colourEscapes;
                summary.attributes.insert(static_cast<std::uint8_t>(*high * 16 + *low));
                at += 3;
            } else {
                ++at;  // the '~' is dropped and the digit shown
            }
        } else {
            ++columns, ++at;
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
                                  storedText.end(), kCr);
        const auto line =
            storedText.subspan(start, static_cast<std::size_t>(cr - storedText.begin()) - start);
        ++summary.lines;
        if (line.size() > summary.longestLineBytes || summary.longestLine == 0) {
            summary.longestLineBytes = line.size();
            summary.longestLine = summary.lines;
        }
        countMarkers(line, summary);
        const std::size_t columns = readColours(line, summary);
        if (columns > summary.widestLineColumns || summary.widestLine == 0) {
            summary.widestLineColumns = columns;
            summary.widestLine = summary.lines;
        }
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
