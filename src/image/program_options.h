// The packed program's command line, the same on every system. It takes three options and
// ignores everything else, so that any other argument starts the viewer as a program without
// arguments does:
//   --help     what the program is, its keys (from the viewer, which passes them in) and how
//              to save the text
//   --version  the selfdoc version it was made with
//   --text     the document as plain text, even to a terminal or a console
// When several are given, --help wins over --version, and --version over --text.
//
// The answers are written in pieces through `emit` (a callable taking a std::string_view), so
// that a program without a string library can send them straight to its output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "image/title_row.h"
#include "pc/cp437.h"

namespace selfdoc {

enum class ProgramMode { View, Help, Version, Text };

ProgramMode programMode(int argc, const char* const* argv);

namespace program_text {

// After the list of keys, which the viewer's command table gives.
inline constexpr std::string_view kInAPrompt =
    "In a prompt, Esc and Ctrl+C leave it; Enter takes the text.\n";

// The options, with what --text writes: UTF-8 where a terminal or a console reads it, DOS's
// own text on DOS. One string literal each, so that a program holds only its own.
#define SELFDOC_OPTIONS(text_form)                                        \
    "Options:\n"                                                          \
    "  --text      write the document as " text_form                      \
    "\n"                                                                  \
    "  --version   print the version of selfdoc that made this program\n" \
    "  --help      print this help\n"
inline constexpr std::string_view kOptions =
    SELFDOC_OPTIONS("plain UTF-8 text, even to a terminal");
inline constexpr std::string_view kDosOptions =
    SELFDOC_OPTIONS("code page 437 text, even to the screen");
#undef SELFDOC_OPTIONS

}  // namespace program_text

// `program` is how the program was started (argv[0]); `storedTitle` the region's title row
// (kTitleLength bytes of code page 437), shown without the blanks that centre it;
// `keyList(emit)` emits the list of keys; `Options` is the list of options for the system.
template <const std::string_view& Options = program_text::kOptions, typename KeyList, typename Emit>
void emitHelp(std::string_view program, const std::uint8_t* storedTitle, KeyList&& keyList,
              Emit&& emit) {
    const TitleBytes shown = shownTitleBytes(storedTitle);
    emit("Usage: ");
    emit(program);
    emit(" [--help | --version | --text]\n\n");
    emit(program);
    emit(" is a self-displaying document: started in a terminal it shows \"");
    for (std::size_t i = shown.first; i < shown.end; ++i) {
        emit(cp437::utf8Glyph(storedTitle[i]));
    }
    emit("\"\non an 80 x 25 PC text screen.\n\n");
    keyList(emit);
    emit(program_text::kInAPrompt);
    emit("\nTo save the text in a file:  ");
    emit(program);
    emit(
        " > notes.txt\n"
        "(whenever its output is not a terminal, the program writes the text instead of showing "
        "it)\n\n");
    emit(Options);
}

// `version` is the selfdoc version the program was built as.
template <typename Emit>
void emitVersion(std::string_view program, std::string_view version, Emit&& emit) {
    emit(program);
    emit(": made with selfdoc ");
    emit(version);
    emit("\n");
}

template <typename KeyList>
std::string helpText(std::string_view program, const std::uint8_t* storedTitle, KeyList&& keyList) {
    std::string text;
    emitHelp(program, storedTitle, keyList, [&text](std::string_view piece) { text += piece; });
    return text;
}

inline std::string versionText(std::string_view program, std::string_view version) {
    std::string text;
    emitVersion(program, version, [&text](std::string_view piece) { text += piece; });
    return text;
}

}  // namespace selfdoc
