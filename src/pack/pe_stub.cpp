#include "pack/pe_stub.h"

#include "pack/stub_patcher.h"

namespace selfdoc {
namespace {

constexpr std::size_t kNewHeaderPointer = 0x3C;  // where the DOS header keeps the PE offset
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kChecksumInOptionalHeader = 64;

std::uint32_t word32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

PackError notPe(const char* why) {
    return PackError{0, 0, std::string("not a usable Windows viewer stub: ") + why};
}

}  // namespace

Outcome<std::size_t> peChecksumOffset(std::span<const std::uint8_t> program) {
    if (program.size() < kNewHeaderPointer + 4 || program[0] != 'M' || program[1] != 'Z') {
        return notPe("it has no DOS header");
    }
    const std::size_t pe = word32(program, kNewHeaderPointer);
    const std::size_t field = pe + 4 + kCoffHeaderSize + kChecksumInOptionalHeader;
    if (pe > program.size() || program.size() - pe < 4 || program[pe] != 'P' ||
        program[pe + 1] != 'E' || program[pe + 2] != 0 || program[pe + 3] != 0) {
        return notPe("it has no PE signature");
    }
    if (field + 4 > program.size()) {
        return notPe("its optional header is cut short");
    }
    return field;
}

std::uint32_t peChecksum(std::span<const std::uint8_t> program, std::size_t checksumOffset) {
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < program.size(); at += 2) {
        std::uint32_t word = program[at];
        if (at + 1 < program.size()) {
            word |= static_cast<std::uint32_t>(program[at + 1]) << 8;
        }
        if (at >= checksumOffset && at < checksumOffset + 4) {
            word = 0;
        }
        sum += word;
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
    auto patched = patchStub(stub, title, image);
    auto* program = std::get_if<std::vector<std::uint8_t>>(&patched);
    if (program == nullptr) {
        return patched;
    }
    const std::size_t at = std::get<std::size_t>(field);
    if (word32(*program, at) != 0) {
        const std::uint32_t sum = peChecksum(*program, at);
        for (int i = 0; i < 4; ++i) {
            (*program)[at + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(sum >> (8 * i));
        }
    }
    return patched;
}

}  // namespace selfdoc
