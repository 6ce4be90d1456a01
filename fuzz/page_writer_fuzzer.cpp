// The browser page's writer (--html): the viewer module patched with the document, cut to
// the region's used bytes, deflated and set in the page in base64, on modules laid out as the
// module build lays them out and then changed.
//
// Input: byte 0 holds the options (bit 0: the region's data segment names memory 0; bit 1: a
// data count section; bit 2: a passive segment; bit 3: a segment before the region's; bit 4:
// one after it); bytes 1 and 2 are how many bytes stand before and after the region in its
// segment; byte 3 is the segment's memory offset in 64 KiB pages; bytes 4 to 19 are title
// characters; byte 20 is the image's length in 16s. The rest is (position, three bytes, then
// value) edits of the laid-out module.
//
// Properties:
//   - a module is refused with a message, or the page is written; an unchanged one is
//     written;
//   - the page is the template with the title as HTML text (its characters as the title row
//     shows them, '&', '<', '>' and '"' as entities) and the module in base64;
//   - the page's module inflates to a module whose sections but the data and data count ones
//     are the stub's, whose data count is its number of segments, whose segments not in
//     memory 0 are the stub's, and whose memory 0 after start-up is the stub's with the
//     region holding the title, the image and zero bytes after them.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "image/stub_region.h"
#include "image/title_row.h"
#include "pack/html_page.h"
#include "pack/image_packing.h"
#include "pack/packer.h"
#include "pack/stub_patcher.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kBefore = "<!doctype html><title>";
constexpr std::string_view kBetween = "</title><script>const module = \"";
constexpr std::string_view kAfter = "\";</script>\n";
constexpr std::size_t kMaxMemory = std::size_t{1} << 24;  // wider memories are not compared

void u32(Bytes& out, std::uint32_t value) {
    do {
        const std::uint8_t b = value & 0x7F;
        value >>= 7;
        out.push_back(value != 0 ? (b | 0x80) : b);
    } while (value != 0);
}

void section(Bytes& out, std::uint8_t id, const Bytes& contents) {
    out.push_back(id);
    u32(out, static_cast<std::uint32_t>(contents.size()));
    out.insert(out.end(), contents.begin(), contents.end());
}

void activeSegment(Bytes& out, bool namedMemory, std::uint32_t offset, const Bytes& bytes) {
    out.push_back(namedMemory ? 2 : 0);
    if (namedMemory) {
        out.push_back(0);
    }
    out.push_back(0x41);  // i32.const, in signed LEB128
    auto value = static_cast<std::int64_t>(offset);
    while (true) {
        const auto b = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        const bool done = value == 0 && (b & 0x40) == 0;
        out.push_back(done ? b : (b | 0x80));
        if (done) {
            break;
        }
    }
    out.push_back(0x0B);
    u32(out, static_cast<std::uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The module: a type and a custom section around the data count and data sections.
Bytes layOut(const std::uint8_t* setup) {
    const std::uint8_t options = setup[0];
    Bytes region(setup[1], 'p');
    const std::size_t header = region.size();
    region.resize(header + selfdoc::kRegionSize, 0);
    std::copy(selfdoc::kRegionMagic.begin(), selfdoc::kRegionMagic.end(), region.begin() + header);
    for (int k = 0; k < 4; ++k) {
        region[header + 8 + k] = static_cast<std::uint8_t>(selfdoc::kRegionVersion >> (8 * k));
        region[header + 12 + k] = static_cast<std::uint8_t>(selfdoc::kRegionCapacity >> (8 * k));
    }
    region.resize(region.size() + setup[2], 's');
    const std::uint32_t offset = 0x400 + setup[3] * 0x10000u;

    Bytes segments;
    std::uint32_t count = 1;
    if ((options & 8) != 0) {
        activeSegment(segments, false, 0x100, Bytes(32, 'b'));
        ++count;
    }
    activeSegment(segments, (options & 1) != 0, offset, region);
    if ((options & 4) != 0) {
        segments.push_back(1);  // passive
        u32(segments, 5);
        segments.insert(segments.end(), {'q', 'u', 'i', 'e', 't'});
        ++count;
    }
    if ((options & 16) != 0) {
        activeSegment(segments, true, offset + static_cast<std::uint32_t>(region.size()),
                      Bytes(24, 'a'));
        ++count;
    }
    Bytes data;
    u32(data, count);
    data.insert(data.end(), segments.begin(), segments.end());

    Bytes module = {0x00, 'a', 's', 'm', 0x01, 0x00, 0x00, 0x00};
    section(module, 1, {1, 0x60, 0, 0});  // one type: () -> ()
    if ((options & 2) != 0) {
        Bytes dataCount;
        u32(dataCount, count);
        section(module, 12, dataCount);
    }
    section(module, 11, data);
    section(module, 0, {4, 'n', 'a', 'm', 'e', 1, 2, 3});
    return module;
}

// An independent reading of a module: its sections, its data segments, and memory 0 as its
// active segments leave it.
struct ModuleReading {
    std::vector<std::pair<std::uint8_t, Bytes>> otherSections;  // but data and data count
    std::optional<std::uint32_t> dataCount;
    std::uint32_t segments = 0;
    std::vector<Bytes> otherSegments;  // passive ones and those of other memories, with kind
    struct Active {
        std::uint32_t offset;
        Bytes bytes;
        std::size_t fileAt;  // where the bytes are in the module
    };
    std::vector<Active> memoryZero;  // in order
    bool readable = true;
};

class Leb {
  public:
    Leb(const Bytes& bytes, std::size_t at, std::size_t end) : bytes_(bytes), at_(at), end_(end) {}
    std::uint64_t unsignedNumber() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                return value;
            }
        }
        failed = true;
        return 0;
    }
    std::int64_t signedNumber() {
        std::int64_t value = 0;
        int shift = 0;
        std::uint8_t b = 0;
        do {
            b = byte();
            value |= static_cast<std::int64_t>(b & 0x7F) << shift;
            shift += 7;
        } while ((b & 0x80) != 0 && shift < 63);
        if (shift < 64 && (b & 0x40) != 0) {
            value |= -(std::int64_t{1} << shift);
        }
        return value;
    }
    std::uint8_t byte() {
        if (at_ >= end_) {
            failed = true;
            return 0;
        }
        return bytes_[at_++];
    }
    Bytes take(std::uint64_t count) {
        if (count > end_ - at_) {
            failed = true;
            return {};
        }
        Bytes out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return out;
    }
    std::size_t at() const { return at_; }
    bool failed = false;

  private:
    const Bytes& bytes_;
    std::size_t at_;
    std::size_t end_;
};

ModuleReading readModule(const Bytes& module) {
    ModuleReading reading;
    Leb in(module, 8, module.size());
    while (!in.failed && in.at() < module.size()) {
        const std::uint8_t id = in.byte();
        const std::uint64_t length = in.unsignedNumber();
        const std::size_t contentsAt = in.at();
        const Bytes contents = in.take(length);
        if (id == 12) {
            Leb count(contents, 0, contents.size());
            reading.dataCount = static_cast<std::uint32_t>(count.unsignedNumber());
        } else if (id == 11) {
            Leb data(contents, 0, contents.size());
            reading.segments = static_cast<std::uint32_t>(data.unsignedNumber());
            for (std::uint32_t i = 0; i < reading.segments && !data.failed; ++i) {
                const std::uint64_t kind = data.unsignedNumber();
                const std::uint64_t memory = kind == 2 ? data.unsignedNumber() : 0;
                std::int64_t offset = 0;
                if (kind != 1) {
                    reading.readable = reading.readable && data.byte() == 0x41;
                    offset = data.signedNumber();
                    reading.readable = reading.readable && data.byte() == 0x0B;
                }
                const std::uint64_t segmentLength = data.unsignedNumber();
                const std::size_t fileAt = contentsAt + data.at();
                Bytes bytes = data.take(segmentLength);
                if (kind != 1 && memory == 0) {
                    reading.readable = reading.readable && offset >= 0 && offset <= INT32_MAX;
                    reading.memoryZero.push_back(
                        {static_cast<std::uint32_t>(offset), std::move(bytes), fileAt});
                } else {
                    bytes.insert(bytes.begin(), static_cast<std::uint8_t>(kind));
                    reading.otherSegments.push_back(std::move(bytes));
                }
            }
            reading.readable = reading.readable && !data.failed && data.at() == contents.size();
        } else {
            reading.otherSections.emplace_back(id, contents);
        }
    }
    reading.readable = reading.readable && !in.failed;
    return reading;
}

// Memory 0 after start-up from `base` on: below and beyond it every byte is zero.
struct Memory {
    std::size_t base = 0;
    Bytes bytes;
    bool operator==(const Memory&) const = default;

    // The same memory with no zero byte at either end.
    void trim() {
        while (!bytes.empty() && bytes.back() == 0) {
            bytes.pop_back();
        }
        const auto first = std::find_if(bytes.begin(), bytes.end(), [](auto b) { return b != 0; });
        base += static_cast<std::size_t>(first - bytes.begin());
        bytes.erase(bytes.begin(), first);
    }
};

std::optional<Memory> memoryOf(const ModuleReading& reading) {
    Memory memory{SIZE_MAX, {}};
    std::size_t extent = 0;
    for (const auto& [offset, bytes, fileAt] : reading.memoryZero) {
        memory.base = std::min<std::size_t>(memory.base, offset);
        extent = std::max(extent, std::size_t{offset} + bytes.size());
    }
    if (reading.memoryZero.empty()) {
        return Memory{};
    }
    if (extent - memory.base > kMaxMemory) {
        return std::nullopt;
    }
    memory.bytes.resize(extent - memory.base, 0);
    for (const auto& [offset, bytes, fileAt] : reading.memoryZero) {
        std::copy(bytes.begin(), bytes.end(), memory.bytes.begin() + (offset - memory.base));
    }
    memory.trim();
    return memory;
}

std::optional<Bytes> fromBase64(std::string_view text) {
    auto digit = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    Bytes out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        int pads = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const bool last = i + 4 == text.size();
            if (c == '=' && last && k >= 2) {
                ++pads;
                v <<= 6;
                continue;
            }
            const int d = digit(c);
            if (d < 0 || pads > 0) {
                return std::nullopt;
            }
            v = v << 6 | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pads < 2)
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pads < 1)
            out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

std::optional<Bytes> inflated(const Bytes& stream) {
    Bytes out(std::size_t{1} << 16);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return std::nullopt;
    }
    z.next_in = const_cast<Bytes::value_type*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    int status = Z_OK;
    std::size_t produced = 0;
    while (status == Z_OK) {
        if (produced == out.size()) {
            out.resize(out.size() * 2);
        }
        z.next_out = out.data() + produced;
        z.avail_out = static_cast<uInt>(out.size() - produced);
        status = inflate(&z, Z_NO_FLUSH);
        produced = out.size() - z.avail_out;
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END || z.avail_in != 0) {
        return std::nullopt;
    }
    out.resize(produced);
    return out;
}

// `html` read as HTML text: each entity as its character. Nothing when it holds a character
// that HTML gives a meaning ('<', '>', '"') or an '&' that begins no entity the writer uses.
std::optional<std::string> htmlText(std::string_view html) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string text;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<' || html[i] == '>' || html[i] == '"') {
            return std::nullopt;
        }
        if (html[i] != '&') {
            text += html[i++];
            continue;
        }
        const auto entity =
            std::find_if(std::begin(kEntities), std::end(kEntities),
                         [&](const auto& e) { return html.substr(i).starts_with(e.first); });
        if (entity == std::end(kEntities)) {
            return std::nullopt;
        }
        text += entity->second;
        i += entity->first.size();
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kSetup = 21;
    if (size < kSetup || size > kSetup + 4 * 64) {
        return 0;
    }
    Bytes stub = layOut(data);
    for (std::size_t i = kSetup; i + 4 <= size; i += 4) {
        const std::size_t at = (data[i] | data[i + 1] << 8 | data[i + 2] << 16) % stub.size();
        stub[at] = data[i + 3];
    }
    const bool changed = size >= kSetup + 4;

    selfdoc::PreparedDocument document;
    document.title.fill(' ');
    document.title.front() = document.title.back() = 0;
    std::copy(data + 4, data + 20, document.title.begin() + 30);
    Bytes text;
    for (std::size_t i = 0; i < std::size_t{data[20]} * 16; ++i) {
        text.push_back(i % 40 == 38 ? 0x0D : i % 40 == 39 ? 0x0A : 'a' + i % 26);
    }
    document.image = selfdoc::layoutImage(text);

    const std::string pageTemplate = std::string(kBefore) + "@@SELFDOC_TITLE@@" +
                                     std::string(kBetween) + "@@SELFDOC_WASM@@" +
                                     std::string(kAfter);
    const auto written = selfdoc::pageWriter(pageTemplate, stub)(document);
    if (const auto* error = std::get_if<selfdoc::PackError>(&written)) {
        FUZZ_CHECK(changed);
        FUZZ_CHECK(!error->message.empty());
        return 0;
    }
    const Bytes& bytes = std::get<selfdoc::WrittenOutput>(written).bytes;
    const std::string_view page(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    FUZZ_CHECK(page.substr(0, kBefore.size()) == kBefore);
    // No text of the title can hold what follows it: '<' and '"' stand as entities there.
    const std::size_t titleEnd = page.find(kBetween, kBefore.size());
    FUZZ_CHECK(titleEnd != std::string_view::npos);
    FUZZ_CHECK(htmlText(page.substr(kBefore.size(), titleEnd - kBefore.size())) ==
               selfdoc::trimmedTitle(document.title.data()));
    const std::size_t moduleAt = titleEnd + kBetween.size();
    FUZZ_CHECK(page.size() >= moduleAt + kAfter.size());
    FUZZ_CHECK(page.substr(page.size() - kAfter.size()) == kAfter);
    const auto deflated = fromBase64(page.substr(moduleAt, page.size() - kAfter.size() - moduleAt));
    FUZZ_CHECK(deflated);
    const auto module = inflated(*deflated);
    FUZZ_CHECK(module);

    const ModuleReading before = readModule(stub);
    const ModuleReading after = readModule(*module);
    // A stub this reading does not follow (a negative offset, say) is written all the same.
    FUZZ_CHECK(after.readable || !before.readable);
    if (!before.readable) {
        return 0;
    }
    FUZZ_CHECK(after.otherSections == before.otherSections);
    FUZZ_CHECK(after.otherSegments == before.otherSegments);
    FUZZ_CHECK(!after.dataCount || *after.dataCount == after.segments);
    FUZZ_CHECK(after.dataCount.has_value() == before.dataCount.has_value());
    // Where the region is in memory: the stub was written, so its one region lies in an
    // active segment of memory 0.
    const auto region = selfdoc::locateRegion(stub);
    FUZZ_CHECK(std::holds_alternative<std::size_t>(region));
    const std::size_t regionAt = std::get<std::size_t>(region);
    std::optional<std::size_t> regionMemory;
    for (const auto& [offset, segment, fileAt] : before.memoryZero) {
        if (fileAt <= regionAt && regionAt < fileAt + segment.size()) {
            regionMemory = offset + (regionAt - fileAt);
        }
    }
    FUZZ_CHECK(regionMemory);
    auto expected = memoryOf(before);
    const auto got = memoryOf(after);
    if (expected && got) {
        // The region holds the title and the image, and zero bytes after them.
        const Bytes stored = selfdoc::plainRegionImage(document.image);
        const std::size_t at = *regionMemory + selfdoc::kRegionHeaderSize;
        Bytes& memory = expected->bytes;
        if (memory.empty()) {
            expected->base = at;
        }
        if (at < expected->base) {
            memory.insert(memory.begin(), expected->base - at, 0);
            expected->base = at;
        }
        memory.resize(std::max(memory.size(), at - expected->base + selfdoc::kRegionCapacity));
        const auto place = memory.begin() + static_cast<std::ptrdiff_t>(at - expected->base);
        std::fill_n(place, selfdoc::kRegionCapacity, 0);
        std::copy(document.title.begin(), document.title.end(), place);
        std::copy(stored.begin(), stored.end(),
                  place + static_cast<std::ptrdiff_t>(document.title.size()));
        expected->trim();
        FUZZ_CHECK(*got == *expected);
    }
    return 0;
}
