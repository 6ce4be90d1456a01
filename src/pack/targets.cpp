/*
 * Lists the stubs linked into this packer and looks them up by name. The table pairs each target
 * name with its stub's bytes and the writer for that executable format. availableTargets drops
 * rows whose blob is empty, and targetNamed searches what is left, so a target that was not built
 * is refused like an unknown name.
 */
#include "pack/targets.h"

#include "pack/elf_stub.h"
#include "pack/mz_stub.h"
#include "pack/pe_stub.h"

// Defined by the generated stub_blobs.S for each stub the build made (src/pack/CMakeLists.txt);
// weak, so that a target whose stub was not built has a null, empty blob.
#define SELFDOC_STUB_BLOB(id)                                               \
    extern "C" [[gnu::weak]] const std::uint8_t selfdocStub_##id##_Begin[]; \
    extern "C" [[gnu::weak]] const std::uint8_t selfdocStub_##id##_End[];
SELFDOC_STUB_BLOB(linux_x86_64)
SELFDOC_STUB_BLOB(linux_aarch64)
SELFDOC_STUB_BLOB(windows_x86_64)
SELFDOC_STUB_BLOB(dos)
#undef SELFDOC_STUB_BLOB

namespace selfdoc {
namespace {

std::span<const std::uint8_t> blob(const std::uint8_t* begin, const std::uint8_t* end) {
    if (begin == nullptr || end == nullptr) {
        return {};
    }
    // The size is the distance between the two labels, which is why both are checked for null
    // first.
    return {begin, static_cast<std::size_t>(end - begin)};
}

std::vector<Target> allTargets() {
    return {
        {"linux-x86_64", blob(selfdocStub_linux_x86_64_Begin, selfdocStub_linux_x86_64_End),
         patchElfStub},
        {"linux-aarch64", blob(selfdocStub_linux_aarch64_Begin, selfdocStub_linux_aarch64_End),
         patchElfStub},
        {"windows-x86_64", blob(selfdocStub_windows_x86_64_Begin, selfdocStub_windows_x86_64_End),
         patchPeStub},
        {"dos", blob(selfdocStub_dos_Begin, selfdocStub_dos_End), patchMzStub},
    };
}

}  // namespace

std::vector<Target> availableTargets() {
    std::vector<Target> carried;
    for (const Target& target : allTargets()) {
        if (!target.stub.empty()) {
            carried.push_back(target);
        }
    }
    return carried;
}

// Chosen when the packer is compiled, without asking whether that stub is carried: targetNamed may
// still refuse this name.
std::string_view nativeTargetName() {
#if defined(__aarch64__)
    return "linux-aarch64";
#else
    return "linux-x86_64";
#endif
}

Outcome<Target> targetNamed(std::string_view name) {
    const auto carried = availableTargets();
    std::string names;
    for (const Target& target : carried) {
        if (target.name == name) {
            // The copy outlives the local list, as its views refer to a string literal and to
            // linked-in bytes.
            return target;
        }
        names += names.empty() ? "" : ", ";
        names += target.name;
    }
    return PackError{0, 0,
                     "this packer cannot write target " + std::string(name) + "; it writes " +
                         (names.empty() ? std::string("none") : names)};
}

}  // namespace selfdoc
