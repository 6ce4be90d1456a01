/*
 * Cuts an ELF viewer stub where its region's contents begin, appends the title and the image
 * there, and adjusts the headers so that the loader maps the new bytes. loadSegments lists the
 * loaded segments together with the place of each one's program header; patchElfStub then picks
 * the segment that holds the region and checks that the cut loses no loaded bytes. The checks come
 * before the output is built, and the header changes go into that copy, so the stub itself stays
 * unchanged.
 */
#include "pack/elf_stub.h"

#include <algorithm>
#include <string>

#include "image/stub_region.h"
#include "pack/little_endian.h"
#include "pack/stub_patcher.h"

namespace selfdoc {
namespace {

// The fields of the ELF file and program headers this writer reads or changes.
constexpr std::size_t kFileHeaderSize = 64;
constexpr std::size_t kProgramHeaderOffset = 32;     // e_phoff
constexpr std::size_t kSectionHeaderOffset = 40;     // e_shoff
constexpr std::size_t kProgramHeaderEntrySize = 54;  // e_phentsize
constexpr std::size_t kProgramHeaderCount = 56;      // e_phnum
constexpr std::size_t kSectionHeaderCount = 60;      // e_shnum
constexpr std::size_t kSectionNamesIndex = 62;       // e_shstrndx
constexpr std::size_t kProgramHeaderSize = 56;
constexpr std::uint32_t kLoadSegment = 1;       // PT_LOAD
constexpr std::size_t kSegmentOffset = 8;       // p_offset
constexpr std::size_t kSegmentAddress = 16;     // p_vaddr
constexpr std::size_t kSegmentFileSize = 32;    // p_filesz
constexpr std::size_t kSegmentMemorySize = 40;  // p_memsz

struct Segment {
    std::size_t header;  // where its program header is in the file
    std::uint64_t offset, address, fileSize, memorySize;
};

// The loaded segments, or why the file is not an ELF program this writer knows.
Outcome<std::vector<Segment>> loadSegments(std::span<const std::uint8_t> stub) {
    // The size test comes first so that the fixed header fields read below lie in the file. The
    // literal is in two pieces because a hex escape takes in every hex digit after it, and the 'E'
    // would become part of the number.
    if (stub.size() < kFileHeaderSize || !std::equal(stub.begin(), stub.begin() + 4,
                                                     "\x7F"
                                                     "ELF")) {
        return notAUsableStub("it is not an ELF program");
    }
    if (stub[4] != 2 || stub[5] != 1) {
        return notAUsableStub("it is not a 64-bit little-endian ELF program");
    }
    const std::uint64_t table = readLittle(stub, kProgramHeaderOffset, 8);
    const std::uint64_t entrySize = readLittle(stub, kProgramHeaderEntrySize, 2);
    const std::uint64_t count = readLittle(stub, kProgramHeaderCount, 2);
    // Dividing the space left, rather than multiplying count, cannot overflow. With the table at
    // 64 in a file of 400 bytes, at most (400 - 64) / 56 = 6 entries fit.
    if (entrySize != kProgramHeaderSize || table > stub.size() ||
        count > (stub.size() - table) / kProgramHeaderSize) {
        return notAUsableStub("its program headers do not lie in the file");
    }
    std::vector<Segment> segments;
    for (std::uint64_t k = 0; k < count; ++k) {
        const std::size_t at = static_cast<std::size_t>(table + k * kProgramHeaderSize);
        if (readLittle(stub, at, 4) != kLoadSegment) {
            continue;
        }
        segments.push_back({at, readLittle(stub, at + kSegmentOffset, 8),
                            readLittle(stub, at + kSegmentAddress, 8),
                            readLittle(stub, at + kSegmentFileSize, 8),
                            readLittle(stub, at + kSegmentMemorySize, 8)});
    }
    return segments;
}

}  // namespace

Outcome<std::vector<std::uint8_t>> patchElfStub(std::span<const std::uint8_t> stub,
                                                const TitleText& title,
                                                std::span<const std::uint8_t> image) {
    auto segments = loadSegments(stub);
    if (const auto* error = std::get_if<PackError>(&segments)) {
        return *error;
    }
    const auto located = locateRegionContents(stub, image.size());
    if (const auto* error = std::get_if<PackError>(&located)) {
        return *error;
    }
    const std::uint64_t contents = std::get<std::size_t>(located);
    const Segment* holder = nullptr;
    for (const Segment& segment : std::get<std::vector<Segment>>(segments)) {
        // The region header ends just before contents and must be in the segment, hence the strict
        // test on the left. Contents may equal the end of the file bytes: a segment at 0x1000 with
        // 0x500 file bytes holds contents at 0x1500 but not at 0x1000.
        if (segment.offset < contents && contents <= segment.offset + segment.fileSize) {
            holder = &segment;
        }
    }
    if (holder == nullptr) {
        return notAUsableStub("its region is in no loaded segment");
    }
    // The header fields written below must lie in the part of the stub that is kept.
    if (contents < kFileHeaderSize || holder->header + kProgramHeaderSize > contents) {
        return notAUsableStub("its headers lie after its region");
    }
    // Bytes from contents on are replaced, so another segment that maps any of them would load the
    // wrong data. A segment without file bytes reads nothing and may stay.
    for (const Segment& segment : std::get<std::vector<Segment>>(segments)) {
        if (&segment != holder && segment.fileSize > 0 &&
            segment.offset + segment.fileSize > contents) {
            return notAUsableStub("a loaded segment follows its region in the file");
        }
    }
    const std::uint64_t regionAddress = holder->address + (contents - holder->offset);
    // Memory at least as large as the file part keeps the subtraction from wrapping, as
    // regionAddress is at most address + fileSize.
    if (holder->memorySize < holder->fileSize ||
        holder->address + holder->memorySize - regionAddress < kRegionCapacity) {
        return notAUsableStub("its segment's memory does not hold the whole region");
    }

    std::vector<std::uint8_t> program(stub.begin(),
                                      stub.begin() + static_cast<std::ptrdiff_t>(contents));
    program.insert(program.end(), title.begin(), title.end());
    program.insert(program.end(), image.begin(), image.end());
    // The file size now runs from the segment's offset to the program's end: offset 0x1000 in a
    // program of 0x2345 bytes gives 0x1345.
    writeLittle(program, holder->header + kSegmentFileSize, program.size() - holder->offset, 8);
    // The three fields are cleared together, which ELF reads as no section table; an old offset
    // could point into the title or image.
    writeLittle(program, kSectionHeaderOffset, 0, 8);
    writeLittle(program, kSectionHeaderCount, 0, 2);
    writeLittle(program, kSectionNamesIndex, 0, 2);
    return program;
}

}  // namespace selfdoc
