/*
 * Tests the last part of an output path as a DOS program name and, when it fails, returns a
 * warning that carries the whole path, not just the name.
 */
#include "pack/dos_program_name.h"

#include <string>

namespace selfdoc {
namespace {

bool isDosNameCharacter(char c) {
    constexpr std::string_view kPunctuation = "!#$%&'()-@^_`{}~";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kPunctuation.find(c) != std::string_view::npos;
}

}  // namespace

bool isDosProgramName(std::string_view fileName) {
    // The split is at the first dot, so dot is also the length of the name before it;
    // GUIDE.TAR.EXE leaves TAR.EXE as the extension and fails the size test below.
    const std::size_t dot = fileName.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 8) {
        return false;
    }
    const std::string_view extension = fileName.substr(dot + 1);
    // Setting bit 0x20 turns 'E' (0x45) into 'e' (0x65), so either case matches.
    if (extension.size() != 3 || (extension[0] | 0x20) != 'e' || (extension[1] | 0x20) != 'x' ||
        (extension[2] | 0x20) != 'e') {
        return false;
    }
    for (const char c : fileName.substr(0, dot)) {
        if (!isDosNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

std::optional<PackError> dosProgramNameWarning(std::string_view outputPath) {
    const std::size_t slash = outputPath.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? outputPath : outputPath.substr(slash + 1);
    if (isDosProgramName(name)) {
        return std::nullopt;
    }
    return PackError{0,
                     0,
                     "DOS runs a program only by a name of up to 8 characters ending in .EXE, "
                     "such as GUIDE.EXE",
                     std::string(outputPath),
                     {},
                     Severity::Warning};
}

}  // namespace selfdoc
