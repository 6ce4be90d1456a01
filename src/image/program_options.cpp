/*
 * Picks the program's mode from its arguments by exact match, skipping argv[0].
 */
#include "image/program_options.h"

#include <utility>

namespace selfdoc {

ProgramMode programMode(int argc, const char* const* argv) {
    constexpr std::pair<std::string_view, ProgramMode> kByPrecedence[] = {
        {"--help", ProgramMode::Help},
        {"--version", ProgramMode::Version},
        {"--text", ProgramMode::Text},
    };
    // The options form the outer loop, so rank beats position: "--text --help" gives Help.
    for (const auto& [option, mode] : kByPrecedence) {
        for (int i = 1; i < argc; ++i) {
            if (argv[i] != nullptr && option == argv[i]) {
                return mode;
            }
        }
    }
    return ProgramMode::View;
}

}  // namespace selfdoc
