/*
 * Settles what to write by testing the request in a fixed order: --svg, then a page or picture
 * name, then --html, then .exe, then any other name. The first case that fits returns, so each
 * later one can assume that the earlier ones did not apply. A choice that leaves `kind` alone is a
 * program and has its target filled in.
 */
#include "pack/output_kind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace selfdoc {
namespace {

constexpr std::string_view kWindowsPrefix = "windows-";
constexpr std::string_view kDosTarget = "dos";

// Lower-cased, so "Report.HTML" counts as ".html". A name that is only ".html" has no extension by
// the library's rules and gives an empty string.
std::string extensionOf(std::string_view path) {
    if (path == "-") {
        return {};
    }
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool isWindows(std::string_view target) {
    return target.substr(0, kWindowsPrefix.size()) == kWindowsPrefix;
}

PackError contradiction(std::string_view path, std::string_view names, std::string_view option) {
    return PackError{0, 0,
                     "-o " + std::string(path) + " names " + std::string(names) + ", but " +
                         std::string(option)};
}

}  // namespace

Outcome<OutputChoice> chooseOutput(const OutputRequest& request) {
    const std::string extension = extensionOf(request.path);
    OutputChoice choice;
    // Decided before the extension is looked at, so no name contradicts --svg.
    if (request.svg) {
        choice.kind = OutputKind::Picture;
        return choice;
    }
    if (extension == ".html" || extension == ".htm") {
        if (request.target) {
            return contradiction(request.path, "a page", "--target names a program's system");
        }
        choice.kind = OutputKind::Page;
        return choice;
    }
    if (extension == ".svg") {
        if (request.html) {
            return contradiction(request.path, "a picture", "--html writes a page");
        }
        if (request.target) {
            return contradiction(request.path, "a picture", "--target names a program's system");
        }
        choice.kind = OutputKind::Picture;
        return choice;
    }
    if (request.html) {
        // The page and picture names have returned by now, so .exe is the only extension left that
        // contradicts --html.
        if (extension == ".exe") {
            return contradiction(request.path, "a program", "--html writes a page");
        }
        choice.kind = OutputKind::Page;
        return choice;
    }
    if (extension == ".exe") {
        // With .exe, --target may be "dos" or start with "windows-"; without --target the program
        // is for 64-bit x86 Windows.
        if (request.target && !isWindows(*request.target) && *request.target != kDosTarget) {
            return contradiction(request.path, "a Windows program",
                                 "--target " + *request.target + " is not Windows");
        }
        choice.target = request.target ? *request.target : std::string("windows-x86_64");
        return choice;
    }
    choice.target = request.target ? *request.target : std::string(request.nativeTarget);
    // Only names without .exe get here. Standard output has no name to warn about.
    if (isWindows(choice.target) && request.path != "-") {
        choice.warning = PackError{0,
                                   0,
                                   "a Windows program's name ends in .exe, which Windows needs "
                                   "to run it",
                                   std::string(request.path),
                                   {},
                                   Severity::Warning};
    }
    return choice;
}

}  // namespace selfdoc
