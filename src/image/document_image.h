// The stored document: three 16-bit little-endian header words, the text, then the line index.
//
//   documentLength  number of bytes of text
//   indexCount      number of index entries, lines + 1 (compared as a signed number)
//   indexOffset     position of the first index entry
//   documentText    documentLength bytes of code page 437, every line ended by CR LF
//   LineIndex       indexCount 16-bit entries: entry k is where line k starts, the last
//                   entry is the position just after the text
//
// Positions are byte offsets from the first byte of the text (entry 0 is 0), so the end
// entry and indexOffset both equal documentLength. Every reader goes through
// DocumentImage, which only reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace selfdoc {

inline constexpr std::size_t kImageHeaderSize = 6;
inline constexpr std::uint32_t kMaxDocumentLength = 65535;
inline constexpr std::int32_t kMaxIndexCount = 32767;
inline constexpr std::uint32_t kMaxLineLength = 32767;
// The largest image the limits allow: header, the longest text and the longest index.
inline constexpr std::size_t kMaxImageSize =
    kImageHeaderSize + kMaxDocumentLength + std::size_t{2} * kMaxIndexCount;

class DocumentImage {
  public:
    // `bytes` must hold a well-formed image; nothing is checked at run time.
    explicit DocumentImage(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint16_t documentLength() const { return word(0); }
    std::int16_t indexCount() const { return static_cast<std::int16_t>(word(2)); }
    std::uint16_t indexOffset() const { return word(4); }

    // The text; position p of the document is text()[p].
    const std::uint8_t* text() const { return bytes_.data() + kImageHeaderSize; }
    std::uint8_t byteAt(std::uint16_t position) const { return text()[position]; }
    std::span<const std::uint8_t> documentText() const { return {text(), documentLength()}; }

    // Entry `line` of the index: where that line starts (or, for the end entry, the text's end).
    std::uint16_t lineStart(std::int16_t line) const {
        std::size_t at =
            kImageHeaderSize + indexOffset() + std::size_t{2} * static_cast<std::uint16_t>(line);
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }

    // The bytes of real line `line` without its CR LF, which end it where the next line starts.
    std::span<const std::uint8_t> lineText(std::int16_t line) const {
        const std::uint16_t start = lineStart(line);
        return {text() + start, static_cast<std::size_t>(
                                    lineStart(static_cast<std::int16_t>(line + 1)) - start - 2)};
    }

    // A line number is a real line when line + 1 < indexCount.
    bool isRealLine(std::int16_t line) const {
        return line >= 0 && static_cast<std::int32_t>(line) + 1 < indexCount();
    }

    std::span<const std::uint8_t> bytes() const { return bytes_; }

  private:
    std::uint16_t word(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }

    std::span<const std::uint8_t> bytes_;
};

// Lays out the image of a text that is already in stored form: code page 437, every line
// ended by CR LF, CR and LF nowhere else, within the limits above. The packer checks all
// of that before it calls this.
std::vector<std::uint8_t> layoutImage(std::span<const std::uint8_t> storedText);

}  // namespace selfdoc
