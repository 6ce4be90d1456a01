/*
 * Puts a title and an image into a PE32+ viewer stub and stores only as much of the region as they
 * use. patchPeStub first runs its checks in a fixed order: peChecksumOffset proves the signature
 * and the start of the headers, peLayout reads on from there, and locateRegionContents finds the
 * region. It then copies the stub up to the region's contents, appends title and image, pads to
 * the file alignment and corrects the header fields that this changes. The section's size in
 * memory stays as it was, so the loader supplies the rest of the region as zeros.
 */
#include "pack/pe_stub.h"

#include <algorithm>
#include <string>

#include "image/stub_region.h"
#include "pack/little_endian.h"
#include "pack/stub_patcher.h"

namespace selfdoc {
namespace {

// The fields of the PE headers this writer reads or changes.
constexpr std::size_t kNewHeaderPointer = 0x3C;  // where the DOS header keeps the PE offset
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionCount = 2;         // in the COFF header
constexpr std::size_t kSymbolTable = 8;          // in the COFF header
constexpr std::size_t kOptionalHeaderSize = 16;  // in the COFF header
constexpr std::uint32_t kPe32PlusMagic = 0x20B;
constexpr std::size_t kInitializedDataSize = 8;  // in the optional header
constexpr std::size_t kFileAlignment = 36;
constexpr std::size_t kChecksumInOptionalHeader = 64;
constexpr std::size_t kDirectoryCount = 108;
// The directories start at 112, right after their count at 108, with 8 bytes each; entry 4 is
// therefore at 144.
constexpr std::size_t kCertificateDirectory = 112 + 4 * 8;  // its entry gives a file offset
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kSectionVirtualSize = 8;
constexpr std::size_t kSectionRawSize = 16;
constexpr std::size_t kSectionRawPointer = 20;
constexpr std::size_t kSectionFlags = 36;
constexpr std::uint32_t kInitializedData = 0x40;  // IMAGE_SCN_CNT_INITIALIZED_DATA

std::uint32_t word32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(readLittle(bytes, at, 4));
}

std::uint32_t word16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(readLittle(bytes, at, 2));
}

void putWord32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    writeLittle(bytes, at, value, 4);
}

PackError notPe(const char* why) {
    return PackError{0, 0, std::string("not a usable Windows viewer stub: ") + why};
}

struct Section {
    std::size_t header;  // where its section header is in the file
    // The fields are 32 bits wide in the file but held in 64, so that rawPointer + rawSize cannot
    // wrap in the comparisons below.
    std::uint64_t virtualSize, rawSize, rawPointer;
    std::uint32_t flags;
};

struct PeLayout {
    std::size_t optionalHeader;
    std::vector<Section> sections;
};

// The optional header and the sections of a PE32+ program, or why it is not one.
Outcome<PeLayout> peLayout(std::span<const std::uint8_t> program, std::size_t checksumField) {
    // The 4 skips the signature. With a PE offset of 128 the COFF header is at 132, the optional
    // header at 152 and its certificate entry at 296. Call this only after peChecksumOffset has
    // accepted the program.
    const std::size_t coff = word32(program, kNewHeaderPointer) + 4;
    const std::size_t optional = coff + kCoffHeaderSize;
    if (word16(program, optional) != kPe32PlusMagic) {
        return notPe("it is not a 64-bit program");
    }
    // The size test has to come before the read of the directory count. A count of 4 or less means
    // that entry 4, the certificate entry, does not exist.
    if (checksumField + 4 > optional + kDirectoryCount + 4 ||
        optional + kCertificateDirectory + 8 > program.size() ||
        word32(program, optional + kDirectoryCount) <= 4) {
        return notPe("its optional header is cut short");
    }
    // The optional header's length varies, so the section table is found by the size that the COFF
    // header states, not by a constant.
    const std::size_t table = optional + word16(program, coff + kOptionalHeaderSize);
    const std::size_t count = word16(program, coff + kSectionCount);
    // Dividing the space left avoids multiplying a count taken from the file, and testing `table`
    // first keeps the subtraction from wrapping below zero.
    if (table > program.size() || count > (program.size() - table) / kSectionHeaderSize) {
        return notPe("its section headers do not lie in the file");
    }
    PeLayout layout{optional, {}};
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = table + k * kSectionHeaderSize;
        layout.sections.push_back(
            {at, word32(program, at + kSectionVirtualSize), word32(program, at + kSectionRawSize),
             word32(program, at + kSectionRawPointer), word32(program, at + kSectionFlags)});
    }
    return layout;
}

}  // namespace

Outcome<std::size_t> peChecksumOffset(std::span<const std::uint8_t> program) {
    // The length comes first: the PE offset at 0x3C takes 4 bytes, so a program under 64 bytes
    // cannot be read that far.
    if (program.size() < kNewHeaderPointer + 4 || program[0] != 'M' || program[1] != 'Z') {
        return notPe("it has no DOS header");
    }
    const std::size_t pe = word32(program, kNewHeaderPointer);
    const std::size_t field = pe + 4 + kCoffHeaderSize + kChecksumInOptionalHeader;
    // `pe` comes from the file and may be any 32-bit number. It is compared with the size before
    // the subtraction, which would otherwise wrap and let the signature be read out of bounds.
    if (pe > program.size() || program.size() - pe < 4 || program[pe] != 'P' ||
        program[pe + 1] != 'E' || program[pe + 2] != 0 || program[pe + 3] != 0) {
        return notPe("it has no PE signature");
    }
    if (field + 4 > program.size()) {
        return notPe("its optional header is cut short");
    }
    return field;
}

// Words are taken at even offsets and the field is left out word by word, so checksumOffset has to
// be even.
std::uint32_t peChecksum(std::span<const std::uint8_t> program, std::size_t checksumOffset) {
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < program.size(); at += 2) {
        std::uint32_t word = program[at];
        // In a program of odd length the last byte counts as a word whose high byte is zero.
        if (at + 1 < program.size()) {
            word |= static_cast<std::uint32_t>(program[at + 1]) << 8;
        }
        if (at >= checksumOffset && at < checksumOffset + 4) {
            word = 0;
        }
        sum += word;
        // Folding adds the carry back in at the low end: 0xFFFF + 0x0002 = 0x10001 becomes 0x0001
        // + 1 = 2. Done at each word, it keeps the sum within 16 bits.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + program.size());
}

Outcome<std::vector<std::uint8_t>> patchPeStub(std::span<const std::uint8_t> stub,
                                               const TitleText& title,
                                               std::span<const std::uint8_t> image) {
    const auto field = peChecksumOffset(stub);
    if (const auto* error = std::get_if<PackError>(&field)) {
        return *error;
    }
    const std::size_t checksumAt = std::get<std::size_t>(field);
    auto layout = peLayout(stub, checksumAt);
    if (const auto* error = std::get_if<PackError>(&layout)) {
        return *error;
    }
    // Unlike locateRegion, this asks only for the region's header to be in the file. The linker
    // may leave the zeros at a section's end out of the file, so the stub can stop before the
    // region does.
    const auto located = locateRegionContents(stub, image.size());
    if (const auto* error = std::get_if<PackError>(&located)) {
        return *error;
    }
    const auto& [optional, sections] = std::get<PeLayout>(layout);
    const std::uint64_t contents = std::get<std::size_t>(located);
    const Section* holder = nullptr;
    for (const Section& section : sections) {
        // `contents` may equal the section's end in the file, which happens when nothing after the
        // region header is stored. With rawPointer 0x400 and rawSize 0x200, contents at 0x600
        // still belongs to the section.
        if (section.rawPointer < contents && contents <= section.rawPointer + section.rawSize) {
            holder = &section;
        }
    }
    if (holder == nullptr) {
        return notPe("its region is in no section");
    }
    // The header fields written below must lie in the part of the stub that is kept.
    if (std::max({holder->header + kSectionHeaderSize, optional + kInitializedDataSize + 4,
                  checksumAt + 4}) > contents) {
        return notPe("its headers lie after its region");
    }
    // The program is cut and padded at the holder's end, so data stored behind it would be lost or
    // moved. Sections that store nothing in the file have rawSize 0 and may stand anywhere in the
    // table.
    for (const Section& section : sections) {
        if (&section != holder && section.rawSize > 0 &&
            section.rawPointer + section.rawSize > holder->rawPointer) {
            return notPe("a section follows its region in the file");
        }
    }
    // What the file no longer stores must still exist in memory. If the contents begin 0x100 bytes
    // into the section, its virtual size has to be at least 0x100 + kRegionCapacity.
    if (holder->virtualSize < contents - holder->rawPointer + kRegionCapacity) {
        return notPe("its section's memory does not hold the whole region");
    }
    // Both fields are file offsets to data outside the sections, which would no longer be right
    // once the file's length changes.
    if (word32(stub, kSymbolTable + word32(stub, kNewHeaderPointer) + 4) != 0 ||
        word32(stub, optional + kCertificateDirectory) != 0) {
        return notPe("it carries a symbol table or a signature after its sections");
    }
    const std::uint32_t alignment = word32(stub, optional + kFileAlignment);
    // Zero would divide by zero below. A power of two has a single bit set, so 512 & 511 is 0,
    // while 768 & 767 is 512 and is refused.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
        return notPe("its file alignment is not a power of two");
    }

    // Copies up to the region's contents and no further, so no stored byte of the old region can
    // remain behind the new image.
    std::vector<std::uint8_t> program(stub.begin(),
                                      stub.begin() + static_cast<std::ptrdiff_t>(contents));
    program.insert(program.end(), title.begin(), title.end());
    program.insert(program.end(), image.begin(), image.end());
    const std::uint64_t used = program.size() - holder->rawPointer;
    // Rounds up to whole alignment units: with 512 and 1300 bytes used, 1811 / 512 = 3 units, so
    // 1536 bytes. `used` counts from the section's start and so includes what stands before the
    // region.
    const std::uint64_t rawSize = (used + alignment - 1) / alignment * alignment;
    program.resize(static_cast<std::size_t>(holder->rawPointer + rawSize), 0);
    putWord32(program, holder->header + kSectionRawSize, static_cast<std::uint32_t>(rawSize));
    if ((holder->flags & kInitializedData) != 0) {
        const std::uint32_t total = word32(stub, optional + kInitializedDataSize);
        // The optional header's total follows the change: from 4096 to 1536 stored bytes it drops
        // by 2560. It works for growth too, as unsigned arithmetic wraps: from 1024 to 1536 the
        // difference is -512 modulo 2^32, and subtracting that adds 512.
        putWord32(program, optional + kInitializedDataSize,
                  total - static_cast<std::uint32_t>(holder->rawSize - rawSize));
    }
    // Zero means that the linker set no checksum, and it stays zero. This has to be the last
    // change, since the sum covers the header fields written above.
    if (word32(program, checksumAt) != 0) {
        putWord32(program, checksumAt, peChecksum(program, checksumAt));
    }
    return program;
}

}  // namespace selfdoc
