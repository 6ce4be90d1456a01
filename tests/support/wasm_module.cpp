/*
 * Writes small WebAssembly binaries byte by byte and works out the memory such a binary starts
 * with. Each section's contents are built in a buffer first, because their length is written
 * before them. Reading goes through one cursor that throws at the end of the bytes, and both
 * directions must agree on how a data segment is laid out.
 */
#include "support/wasm_module.h"

#include <algorithm>
#include <stdexcept>

#include "image/stub_region.h"

namespace selfdoc::test {
namespace {

void leb(Bytes& out, std::uint32_t value) {
    do {
        // Low seven bits first, with bit 7 set while more follow: 300 gives 0xAC 0x02. Zero still
        // gives one byte, as the test comes after the push.
        out.push_back(static_cast<std::uint8_t>((value & 0x7F) | (value > 0x7F ? 0x80 : 0)));
        value >>= 7;
    } while (value != 0);
}

void section(Bytes& out, std::uint8_t id, const Bytes& contents) {
    out.push_back(id);
    leb(out, static_cast<std::uint32_t>(contents.size()));
    out.insert(out.end(), contents.begin(), contents.end());
}

struct Cursor {
    const Bytes& bytes;
    std::size_t at;
    std::uint8_t byte() {
        if (at >= bytes.size())
            throw std::runtime_error("module cut short");
        return bytes[at++];
    }
    std::uint64_t number() {  // unsigned LEB128; the test's offsets are positive
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = byte();
            value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                return value;
        }
    }
};

}  // namespace

Bytes wasmModule(const std::vector<DataSegment>& segments) {
    Bytes out = {0x00, 'a', 's', 'm', 0x01, 0x00, 0x00, 0x00};
    section(out, 1, {0x01, 0x60, 0x00, 0x00});
    Bytes count;
    leb(count, static_cast<std::uint32_t>(segments.size()));
    section(out, 12, count);
    // The data section begins with the same count as section 12; the two must agree for the module
    // to be valid.
    Bytes data = count;
    for (const DataSegment& s : segments) {
        leb(data, s.flags);
        if (s.flags == 0) {
            // A signed LEB128 of a value below 2^31, as 5 bytes so that bit 6 never reads as a
            // sign.
            data.push_back(0x41);
            // Offset 1024 becomes 0x80 0x88 0x80 0x80 and then 0x00 from the push below. The
            // padded form has the same value, so number() reads it back as 1024.
            for (int i = 0; i < 4; ++i)
                data.push_back(static_cast<std::uint8_t>(((s.offset >> (7 * i)) & 0x7F) | 0x80));
            data.push_back(static_cast<std::uint8_t>(s.offset >> 28));
            data.push_back(0x0B);
        }
        leb(data, static_cast<std::uint32_t>(s.bytes.size()));
        data.insert(data.end(), s.bytes.begin(), s.bytes.end());
    }
    section(out, 11, data);
    section(out, 0, {0x04, 'n', 'o', 't', 'e', 0x2A});
    return out;
}

Bytes emptyRegion() {
    Bytes region(kRegionMagic.begin(), kRegionMagic.end());
    for (const std::uint32_t word : {kRegionVersion, static_cast<std::uint32_t>(kRegionCapacity)}) {
        for (int shift = 0; shift < 32; shift += 8)
            region.push_back(static_cast<std::uint8_t>(word >> shift));
    }
    // The filling is not zero, so startingMemory() does not trim it off when a region ends the
    // memory.
    region.resize(kRegionSize, 0xA5);
    return region;
}

Bytes startingMemory(const Bytes& module) {
    // Starts after the 8 bytes of magic and version.
    Cursor in{module, 8};
    Bytes memory;
    while (in.at < module.size()) {
        const std::uint8_t id = in.byte();
        const std::size_t size = in.number();
        const std::size_t end = in.at + size;
        if (id != 11) {
            in.at = end;
            continue;
        }
        for (std::uint64_t n = in.number(); n > 0; --n) {
            const std::uint64_t flags = in.number();
            std::uint64_t offset = 0;
            if (flags == 0) {
                if (in.byte() != 0x41)
                    throw std::runtime_error("offset not i32.const");
                offset = in.number();
                if (in.byte() != 0x0B)
                    throw std::runtime_error("offset not constant");
            } else if (flags != 1) {
                throw std::runtime_error("segment kind");
            }
            const std::size_t length = in.number();
            if (in.at + length > end)
                throw std::runtime_error("segment past its section");
            if (flags == 0) {
                // Memory only grows: a segment at offset 4 with 2 bytes needs 6, and a longer
                // memory keeps its length. Gaps are zero, and later segments overwrite earlier
                // ones.
                memory.resize(std::max<std::size_t>(memory.size(), offset + length), 0);
                std::copy_n(module.begin() + static_cast<std::ptrdiff_t>(in.at), length,
                            memory.begin() + static_cast<std::ptrdiff_t>(offset));
            }
            // Passive segments are stepped over too, so the next segment's flags are read from the
            // right place.
            in.at += length;
        }
        if (in.at != end)
            throw std::runtime_error("data section size");
    }
    while (!memory.empty() && memory.back() == 0) memory.pop_back();
    return memory;
}

}  // namespace selfdoc::test
