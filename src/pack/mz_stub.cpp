/*
 * Builds a DOS program by cutting the stub at its region's contents and appending the title and
 * the image. patchMzStub first checks that the header describes the file exactly and that the zero
 * tail is the file's end, since only then does the cut lose nothing. The two length fields are
 * written last, when the final size is known.
 */
#include "pack/mz_stub.h"

#include <string>

#include "image/stub_region.h"
#include "pack/little_endian.h"
#include "pack/stub_patcher.h"

namespace selfdoc {
namespace {

// The fields of the MZ header this writer reads or sets.
constexpr std::size_t kLastPageBytes = 2;
constexpr std::size_t kPages = 4;
constexpr std::size_t kRelocations = 6;
constexpr std::size_t kHeaderParagraphs = 8;
constexpr std::size_t kMzHeaderSize = 28;
constexpr std::size_t kPageSize = 512;
// What the stub's file holds after the region's header, all zero (stub_region_dos.S).
constexpr std::size_t kZeroTail = kTitleLength + kRegionPackedSize + kImageHeaderSize;

PackError notMz(const char* why) {
    return PackError{0, 0, std::string("not a usable DOS viewer stub: ") + why};
}

std::size_t word16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::size_t>(readLittle(bytes, at, 2));
}

// The file length the header gives: whole pages, the last one cut to its bytes.
std::size_t declaredLength(std::span<const std::uint8_t> program) {
    const std::size_t pages = word16(program, kPages);
    const std::size_t last = word16(program, kLastPageBytes);
    // A 1300-byte file has 3 pages and 276 bytes in the last: 2 * 512 + 276 = 1300. A last-page
    // field of 0 means that the last page is full.
    return last == 0 ? pages * kPageSize : (pages - (pages > 0 ? 1 : 0)) * kPageSize + last;
}

}  // namespace

Outcome<std::vector<std::uint8_t>> patchMzStub(std::span<const std::uint8_t> stub,
                                               const TitleText& title,
                                               std::span<const std::uint8_t> image) {
    if (stub.size() < kMzHeaderSize || stub[0] != 'M' || stub[1] != 'Z') {
        return notMz("it has no MZ header");
    }
    if (declaredLength(stub) != stub.size()) {
        return notMz("its header does not give its length");
    }
    // The header's size is counted in 16-byte paragraphs.
    if (word16(stub, kRelocations) != 0 || word16(stub, kHeaderParagraphs) * 16 > stub.size()) {
        return notMz("its header asks for relocations or runs past the file");
    }
    const auto located = locateRegionContents(stub, image.size());
    if (const auto* error = std::get_if<PackError>(&located)) {
        return *error;
    }
    const std::size_t contents = std::get<std::size_t>(located);
    // Anything standing after the zero tail would be cut off with it, so the tail must reach the
    // end exactly.
    if (contents + kZeroTail != stub.size()) {
        return notMz(
            "its region's title, packed word and image header are not the end of the file");
    }
    std::vector<std::uint8_t> program(stub.begin(),
                                      stub.begin() + static_cast<std::ptrdiff_t>(contents));
    program.insert(program.end(), title.begin(), title.end());
    program.insert(program.end(), image.begin(), image.end());
    // The inverse of declaredLength: 1300 bytes give 1300 % 512 = 276 and (1300 + 511) / 512 = 3
    // pages. A multiple of 512 stores 0 here and its exact page count below.
    writeLittle(program, kLastPageBytes, program.size() % kPageSize, 2);
    writeLittle(program, kPages, (program.size() + kPageSize - 1) / kPageSize, 2);
    return program;
}

}  // namespace selfdoc
