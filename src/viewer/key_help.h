// The keys as help lists them, made from the command table: one entry a command (the rows
// that share a help text), in the order its first row stands in the table, with the names of
// its keys in table order. The help window and --help both list them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "viewer/command_table.h"
#include "viewer/line_writer.h"

namespace selfdoc {

// The first row of command `n` (from 0) in that order, or null after the last.
const Command* helpEntry(int n);

// The names of the keys of `entry`'s command, ", " between them, then, `namesWidth` columns
// on from where they began, what the command does.
void writeHelpEntry(LineWriter& line, const Command& entry, std::size_t namesWidth);

// --help's line for `entry`, ended by a line feed.
std::string_view helpLine(const Command& entry, std::array<std::uint8_t, 64>& line);

// The "Keys:" part of --help, in pieces through `emit(std::string_view)`.
template <typename Emit>
void emitKeyList(Emit&& emit) {
    emit("Keys:\n");
    std::array<std::uint8_t, 64> line;
    for (int n = 0; const Command* entry = helpEntry(n); ++n) {
        emit(helpLine(*entry, line));
    }
}

// emitKeyList as the help texts of image/program_options.h take it.
inline constexpr auto kKeyList = [](auto&& emit) { emitKeyList(emit); };

}  // namespace selfdoc
