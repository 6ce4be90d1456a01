// The writers of the Linux (ELF) and Windows (PE) programs, on stubs laid out as the stub
// builds lay them out and then changed, and on any bytes as a stub.
//
// Input: byte 0 holds the options (bit 0: PE, else ELF; bit 1: the PE stub carries a
// checksum; bit 2: the rest is the stub as it is; bits 3-5: the PE file alignment, 2^(6+n));
// byte 1 is the image's length in 16s. Unless the rest is the stub, it is (position low,
// position high, value) triples written over the laid-out stub.
//
// Properties:
//   - a stub is refused with a message, or written;
//   - an unchanged laid-out stub is written;
//   - a written ELF program is the stub up to its region's contents, then the title and the
//     image, and nothing after them; before them only the program header's file size of one
//     loaded segment and the section header fields differ, that segment's file bytes end at
//     the program's end, and no section headers are named;
//   - a written PE program holds the stub up to the region's contents, then the title, the
//     image and zero bytes to less than one file alignment; before them only header bytes
//     differ, and a stub's checksum is that of the new bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "image/stub_region.h"
#include "pack/elf_stub.h"
#include "pack/pe_stub.h"
#include "pack/stub_patcher.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put(Bytes& bytes, std::size_t at, std::uint64_t value, int size) {
    for (int k = 0; k < size; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

std::uint64_t get(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int k = size - 1; k >= 0; --k) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(k)];
    }
    return value;
}

void putRegionHeader(Bytes& bytes, std::size_t at) {
    std::copy(selfdoc::kRegionMagic.begin(), selfdoc::kRegionMagic.end(), bytes.begin() + at);
    put(bytes, at + 8, selfdoc::kRegionVersion, 4);
    put(bytes, at + 12, selfdoc::kRegionCapacity, 4);
}

// ELF: the file header, a code segment and a data segment whose file bytes end with the
// region header, its memory holding the region; then bytes standing for section headers.
constexpr std::size_t kElfPrograms = 64;
constexpr std::size_t kElfDataAt = 0x100;
constexpr std::size_t kElfRegionAt = 0x110;

Bytes elfStub() {
    constexpr std::size_t end = kElfRegionAt + selfdoc::kRegionHeaderSize;
    Bytes bytes(end + 3 * 64, 'S');
    std::fill(bytes.begin(), bytes.begin() + kElfRegionAt, 0);
    const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    std::copy(std::begin(ident), std::end(ident), bytes.begin());
    put(bytes, 18, 62, 2);            // e_machine
    put(bytes, 32, kElfPrograms, 8);  // e_phoff
    put(bytes, 40, end, 8);           // e_shoff
    put(bytes, 54, 56, 2);            // e_phentsize
    put(bytes, 56, 2, 2);             // e_phnum
    put(bytes, 60, 3, 2);             // e_shnum
    put(bytes, 62, 2, 2);             // e_shstrndx
    const std::size_t code = kElfPrograms, data = kElfPrograms + 56;
    put(bytes, code, 1, 4);  // PT_LOAD
    put(bytes, code + 16, 0x400000, 8);
    put(bytes, code + 32, kElfDataAt, 8);
    put(bytes, code + 40, kElfDataAt, 8);
    put(bytes, data, 1, 4);
    put(bytes, data + 8, kElfDataAt, 8);
    put(bytes, data + 16, 0x401100, 8);
    put(bytes, data + 32, end - kElfDataAt, 8);
    put(bytes, data + 40, end - kElfDataAt + selfdoc::kRegionCapacity + 64, 8);
    std::fill(bytes.begin() + kElfDataAt, bytes.begin() + kElfRegionAt, 'D');
    putRegionHeader(bytes, kElfRegionAt);
    return bytes;
}

// PE32+: the DOS header, the PE signature, the COFF and optional headers, a code section and a
// data section whose file bytes hold the region header, its memory the region.
constexpr std::size_t kPeAt = 0x40;
constexpr std::size_t kOptional = kPeAt + 4 + 20;
constexpr std::size_t kOptionalSize = 112 + 16 * 8;
constexpr std::size_t kSections = kOptional + kOptionalSize;
constexpr std::size_t kPeChecksum = kOptional + 64;
constexpr std::size_t kPeRegionAt = 0x410;

Bytes peStub(std::uint32_t alignment, bool checksum) {
    const std::size_t data = 0x400;
    const std::size_t raw = std::max<std::size_t>(alignment, 0x40);
    Bytes bytes(data + raw, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put(bytes, 0x3C, kPeAt, 4);
    put(bytes, kPeAt, 0x00004550, 4);  // "PE\0\0"
    put(bytes, kPeAt + 4, 0x8664, 2);  // machine
    put(bytes, kPeAt + 6, 2, 2);       // sections
    put(bytes, kPeAt + 20, kOptionalSize, 2);
    put(bytes, kOptional, 0x20B, 2);
    put(bytes, kOptional + 8, 0x200 + raw, 4);  // initialised data
    put(bytes, kOptional + 36, alignment, 4);
    put(bytes, kOptional + 108, 16, 4);  // data directories
    const std::size_t code = kSections, region = kSections + 40;
    put(bytes, code + 8, 0x200, 4);
    put(bytes, code + 16, 0x200, 4);
    put(bytes, code + 20, 0x200, 4);
    put(bytes, code + 36, 0x60000020, 4);
    put(bytes, region + 8, kPeRegionAt + 16 - data + selfdoc::kRegionCapacity, 4);
    put(bytes, region + 16, raw, 4);
    put(bytes, region + 20, data, 4);
    put(bytes, region + 36, 0xC0000040, 4);
    std::fill(bytes.begin() + 0x200, bytes.begin() + 0x400, 0xCC);
    std::fill(bytes.begin() + data, bytes.begin() + kPeRegionAt, 'D');
    putRegionHeader(bytes, kPeRegionAt);
    if (checksum) {
        put(bytes, kPeChecksum, selfdoc::peChecksum(bytes, kPeChecksum), 4);
    }
    return bytes;
}

void checkElf(std::span<const std::uint8_t> stub, std::size_t contents, const Bytes& program) {
    const std::uint64_t table = get(stub, 32, 8);
    const std::uint64_t count = get(stub, 56, 2);
    bool sized = false;
    for (std::size_t at = 0; at < contents; ++at) {
        if (program[at] == stub[at]) {
            continue;
        }
        const bool sectionField = (at >= 40 && at < 48) || (at >= 60 && at < 64);
        const bool sizeField = at >= table && (at - table) / 56 < count &&
                               (at - table) % 56 >= 32 && (at - table) % 56 < 40;
        FUZZ_CHECK(sectionField || sizeField);
    }
    for (std::uint64_t k = 0; k < count; ++k) {
        const std::size_t at = static_cast<std::size_t>(table + k * 56);
        sized = sized || (get(program, at, 4) == 1 && get(program, at + 8, 8) < contents &&
                          get(program, at + 8, 8) + get(program, at + 32, 8) == program.size());
    }
    FUZZ_CHECK(sized);
    FUZZ_CHECK(get(program, 40, 8) == 0 && get(program, 60, 2) == 0 && get(program, 62, 2) == 0);
}

void checkPe(std::span<const std::uint8_t> stub, std::size_t contents, const Bytes& program,
             std::size_t written) {
    const std::size_t pe = get(stub, 0x3C, 4);
    const std::size_t optional = pe + 24;
    const std::size_t headersEnd = optional + get(stub, pe + 20, 2) + 40 * get(stub, pe + 6, 2);
    for (std::size_t at = 0; at < contents; ++at) {
        FUZZ_CHECK(program[at] == stub[at] || at < headersEnd);
    }
    FUZZ_CHECK(program.size() - written < get(stub, optional + 36, 4));
    FUZZ_CHECK(std::all_of(program.begin() + static_cast<std::ptrdiff_t>(written), program.end(),
                           [](std::uint8_t b) { return b == 0; }));
    const std::size_t checksum = optional + 64;
    if (get(stub, checksum, 4) != 0) {
        FUZZ_CHECK(get(program, checksum, 4) == selfdoc::peChecksum(program, checksum));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 3 * 4096) {
        return 0;
    }
    const bool pe = (data[0] & 1) != 0;
    const bool raw = (data[0] & 4) != 0;
    const std::span<const std::uint8_t> rest(data + 2, size - 2);
    Bytes stub;
    if (raw) {
        stub.assign(rest.begin(), rest.end());
    } else {
        stub = pe ? peStub(1u << (6 + ((data[0] >> 3) & 7)), (data[0] & 2) != 0) : elfStub();
        for (std::size_t i = 0; i + 3 <= rest.size(); i += 3) {
            stub[(rest[i] | rest[i + 1] << 8) % stub.size()] = rest[i + 2];
        }
    }
    const bool changed = raw || rest.size() >= 3;
    Bytes image(std::size_t{data[1]} * 16);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }
    selfdoc::TitleText title;
    title.fill('t');
    title.front() = title.back() = 0;

    const auto written =
        pe ? selfdoc::patchPeStub(stub, title, image) : selfdoc::patchElfStub(stub, title, image);
    if (const auto* error = std::get_if<selfdoc::PackError>(&written)) {
        FUZZ_CHECK(changed);
        FUZZ_CHECK(!error->message.empty());
        return 0;
    }
    const Bytes& program = std::get<Bytes>(written);
    const auto located = selfdoc::locateRegionContents(stub, image.size());
    FUZZ_CHECK(std::holds_alternative<std::size_t>(located));
    const std::size_t contents = std::get<std::size_t>(located);
    const std::size_t end = contents + title.size() + image.size();
    FUZZ_CHECK(program.size() >= end);
    FUZZ_CHECK(std::equal(title.begin(), title.end(),
                          program.begin() + static_cast<std::ptrdiff_t>(contents)));
    FUZZ_CHECK(std::equal(image.begin(), image.end(),
                          program.begin() + static_cast<std::ptrdiff_t>(contents + title.size())));
    if (pe) {
        checkPe(stub, contents, program, end);
    } else {
        FUZZ_CHECK(program.size() == end);
        checkElf(stub, contents, program);
    }
    return 0;
}
