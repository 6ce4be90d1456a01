/*
 * Rewrites a WebAssembly binary so that the zero tail of its region takes no room in the file.
 * trimModuleRegion checks the header and the tail, lists the sections, has splitSegments rebuild
 * the data section, then copies the other sections around it. splitSegments must run before any
 * output is written, because the segment count it hands back also goes into the data count
 * section. Reader keeps its failure until the end, so parsing code can read several numbers and
 * check once. All positions are offsets in the whole module file.
 */
#include "pack/module_trim.h"

#include <algorithm>
#include <optional>
#include <string>

#include "image/stub_region.h"

namespace selfdoc {
namespace {

// Section ids and instruction bytes of the WebAssembly binary format.
constexpr std::uint8_t kDataCountSection = 12;
constexpr std::uint8_t kDataSection = 11;
constexpr std::uint8_t kI32Const = 0x41;
constexpr std::uint8_t kEnd = 0x0B;

PackError refused(const std::string& why) {
    return PackError{0, 0, "not a usable browser viewer module: " + why};
}

// Reads the module's LEB128 numbers; a read past the end or an overlong number leaves the
// reader failed, and every later read answers 0.
class Reader {
  public:
    // `at` must not lie past the end of `bytes`: skip() subtracts it from the size.
    Reader(std::span<const std::uint8_t> bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    // Takes seven bits a byte, lowest first, from at most five bytes: 0x80 0x01 gives 0 + (1 << 7)
    // = 128. Five bytes hold 35 bits, so the sum is kept in 64 bits and anything above UINT32_MAX
    // fails the reader.
    std::uint32_t u32() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t b = byte();
            value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                if (value > UINT32_MAX) {
                    failed_ = true;
                }
                return failed_ ? 0 : static_cast<std::uint32_t>(value);
            }
        }
        failed_ = true;
        return 0;
    }

    // Like u32(), but bit 0x40 of the last byte is the sign and is spread over the higher bits:
    // the single byte 0x7F gives 127, then 127 | -128 = -1. A fifth byte that still asks for
    // another fails the reader.
    std::int32_t s32() {
        std::int64_t value = 0;
        int shift = 0;
        std::uint8_t b = 0;
        do {
            b = byte();
            value |= static_cast<std::int64_t>(b & 0x7F) << shift;
            shift += 7;
        } while ((b & 0x80) != 0 && shift < 35 && !failed_);
        if ((b & 0x80) != 0) {
            failed_ = true;
        }
        if (shift < 64 && (b & 0x40) != 0) {
            value |= -(static_cast<std::int64_t>(1) << shift);
        }
        if (value < INT32_MIN || value > INT32_MAX) {
            failed_ = true;
        }
        return failed_ ? 0 : static_cast<std::int32_t>(value);
    }

    // A failed read does not advance, so a loop driven by at() has to check failed() or it would
    // never end.
    std::uint8_t byte() {
        if (failed_ || at_ >= bytes_.size()) {
            failed_ = true;
            return 0;
        }
        return bytes_[at_++];
    }

    // Steps over `count` bytes.
    void skip(std::size_t count) {
        // Compared by subtraction, since at_ + count could wrap; at_ never passes the size, so the
        // difference cannot.
        if (failed_ || bytes_.size() - at_ < count) {
            failed_ = true;
            return;
        }
        at_ += count;
    }

    std::size_t at() const { return at_; }
    bool failed() const { return failed_; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
    bool failed_ = false;
};

// Shortest LEB128 form; the do loop makes 0 one byte. 300 is written as 0xAC 0x02: the low seven
// bits 0x2C with the continuation bit, then 2.
void writeU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    do {
        const std::uint8_t b = value & 0x7F;
        value >>= 7;
        out.push_back(value != 0 ? (b | 0x80) : b);
    } while (value != 0);
}

// Stops only when the remaining bits all equal the sign bit of the byte just made. So -64 is the
// one byte 0x40, while 64 needs 0xC0 0x00, as 0x40 alone would read back as -64.
void writeS32(std::vector<std::uint8_t>& out, std::int32_t value) {
    while (true) {
        const std::uint8_t b = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;  // arithmetic: keeps the sign
        const bool done = (value == 0 && (b & 0x40) == 0) || (value == -1 && (b & 0x40) != 0);
        out.push_back(done ? b : (b | 0x80));
        if (done) {
            return;
        }
    }
}

// An active segment of memory 0 with its bytes at `from` to `to` of the module file.
void writeSegment(std::vector<std::uint8_t>& out, std::int32_t offset,
                  std::span<const std::uint8_t> module, std::size_t from, std::size_t to) {
    out.push_back(0);
    out.push_back(kI32Const);
    writeS32(out, offset);
    out.push_back(kEnd);
    writeU32(out, static_cast<std::uint32_t>(to - from));
    out.insert(out.end(), module.begin() + static_cast<std::ptrdiff_t>(from),
               module.begin() + static_cast<std::ptrdiff_t>(to));
}

// The size stands before the contents and its own length varies, so the contents must be complete
// before this is called.
void writeSection(std::vector<std::uint8_t>& out, std::uint8_t id,
                  const std::vector<std::uint8_t>& contents) {
    out.push_back(id);
    writeU32(out, static_cast<std::uint32_t>(contents.size()));
    out.insert(out.end(), contents.begin(), contents.end());
}

// Offsets in the module file; `contents` is the first byte after the size, and `end` is one past
// the last.
struct Section {
    std::uint8_t id;
    std::size_t begin;  // of the section, its id byte
    std::size_t contents;
    std::size_t end;
};

// The data section's new contents, with the segment that holds [cut, resume) split around it.
Outcome<std::vector<std::uint8_t>> splitSegments(std::span<const std::uint8_t> module,
                                                 const Section& data, std::size_t cut,
                                                 std::size_t resume, std::uint32_t& count) {
    // The view ends with the section but starts at the file's beginning, so in.at() stays a file
    // offset comparable with `cut` and `resume`, and no read strays into the next section.
    Reader in(module.first(data.end), data.contents);
    const std::uint32_t stored = in.u32();
    count = stored;
    std::vector<std::uint8_t> segments;
    bool split = false;
    for (std::uint32_t i = 0; i < stored && !in.failed(); ++i) {
        const std::size_t start = in.at();
        const std::uint32_t flags = in.u32();
        std::optional<std::int32_t> offset;  // of an active segment of memory 0
        // Kind 0 is active in memory 0, kind 2 names its memory first, and kind 1 is passive, with
        // no offset at all.
        if (flags == 0 || flags == 2) {
            const std::uint32_t memory = flags == 2 ? in.u32() : 0;
            const bool constant = in.byte() == kI32Const;
            const std::int32_t at = in.s32();
            // The new second segment's offset is computed here, so it has to be a plain i32.const
            // followed by the end byte; an offset taken from a global, for example, is refused.
            if (!constant || in.byte() != kEnd) {
                return refused("a data segment's offset is not a constant");
            }
            if (memory == 0) {
                offset = at;
            }
        } else if (flags != 1) {
            return refused("a data segment of kind " + std::to_string(flags));
        }
        const std::uint32_t size = in.u32();
        const std::size_t bytes = in.at();
        in.skip(size);
        // Leaves the loop before the unread bytes are used; the check after the loop turns the
        // failure into an error.
        if (in.failed()) {
            break;
        }
        // A segment that does not hold the whole range is copied as it stands, header included. A
        // range reaching over two segments therefore matches neither and is refused below.
        if (cut < bytes || resume > bytes + size) {
            segments.insert(segments.end(), module.begin() + static_cast<std::ptrdiff_t>(start),
                            module.begin() + static_cast<std::ptrdiff_t>(in.at()));
            continue;
        }
        if (!offset) {
            return refused("its region lies in a data segment that is not active in memory 0");
        }
        // The second piece must land where its bytes did before. With the offset 1024, bytes at
        // 500, cut 600, resume 900 and size 1000, the first piece is 100 bytes at 1024 and the
        // second 600 bytes at 1024 + 400 = 1424. The sum is made in 64 bits so that it can be
        // checked before it is narrowed.
        const std::int64_t rest = *offset + static_cast<std::int64_t>(resume - bytes);
        if (rest > INT32_MAX) {
            return refused("its region lies past the memory it can address");
        }
        writeSegment(segments, *offset, module, bytes, cut);
        // When the range reaches the segment's end there is no second piece and the count stays
        // the same. The first piece is written even if it is empty, so it still stands for the
        // original segment.
        if (resume < bytes + size) {
            writeSegment(segments, static_cast<std::int32_t>(rest), module, resume, bytes + size);
            ++count;
        }
        split = true;
    }
    // Bytes left over after the last counted segment are refused as well; rebuilding from the
    // parsed segments would drop them silently.
    if (in.failed() || in.at() != data.end) {
        return refused("its data section is malformed");
    }
    if (!split) {
        return refused("its region lies in no data segment");
    }
    std::vector<std::uint8_t> contents;
    writeU32(contents, count);
    contents.insert(contents.end(), segments.begin(), segments.end());
    return contents;
}

}  // namespace

Outcome<std::vector<std::uint8_t>> trimModuleRegion(std::span<const std::uint8_t> module,
                                                    std::size_t regionAt, std::size_t used) {
    static constexpr std::uint8_t kHeader[] = {0x00, 'a', 's', 'm', 0x01, 0x00, 0x00, 0x00};
    if (module.size() < sizeof kHeader ||
        !std::equal(kHeader, kHeader + sizeof kHeader, module.begin())) {
        return refused("it is no WebAssembly module of version 1");
    }
    // The order matters: regionAt is checked against the size before it is subtracted from it, and
    // `used` is bounded so that `cut` cannot pass `resume`.
    if (used > kRegionSize || regionAt > module.size() || module.size() - regionAt < kRegionSize) {
        return refused("its region does not lie in the file");
    }
    const std::size_t cut = regionAt + used, resume = regionAt + kRegionSize;
    // A nonzero byte here would be missing from memory at start-up, because no segment would write
    // it any more.
    if (std::any_of(module.begin() + static_cast<std::ptrdiff_t>(cut),
                    module.begin() + static_cast<std::ptrdiff_t>(resume),
                    [](std::uint8_t b) { return b != 0; })) {
        return refused("its region holds bytes past the image");
    }

    std::vector<Section> sections;
    Reader in(module, sizeof kHeader);
    while (in.at() < module.size()) {
        const std::size_t begin = in.at();
        const std::uint8_t id = in.byte();
        const std::uint32_t size = in.u32();
        const std::size_t contents = in.at();
        in.skip(size);
        // Also what ends the loop on a damaged file, as a failed reader stays where it is.
        if (in.failed()) {
            return refused("a section runs past the end of the file");
        }
        sections.push_back({id, begin, contents, in.at()});
    }
    const auto data = std::find_if(sections.begin(), sections.end(),
                                   [](const Section& s) { return s.id == kDataSection; });
    if (data == sections.end()) {
        return refused("it has no data section");
    }
    std::uint32_t count = 0;
    auto contents = splitSegments(module, *data, cut, resume, count);
    if (auto* error = std::get_if<PackError>(&contents)) {
        return *error;
    }

    std::vector<std::uint8_t> out(module.begin(), module.begin() + sizeof kHeader);
    for (const Section& s : sections) {
        if (s.id == kDataSection) {
            writeSection(out, kDataSection, std::get<std::vector<std::uint8_t>>(contents));
        } else if (s.id == kDataCountSection) {
            // The format requires this number to equal the data section's segment count, so it has
            // to follow a split that added one.
            std::vector<std::uint8_t> dataCount;
            writeU32(dataCount, count);
            writeSection(out, kDataCountSection, dataCount);
        } else {
            // Copied from the id byte on, so the section keeps its own size encoding.
            out.insert(out.end(), module.begin() + static_cast<std::ptrdiff_t>(s.begin),
                       module.begin() + static_cast<std::ptrdiff_t>(s.end));
        }
    }
    return out;
}

}  // namespace selfdoc
