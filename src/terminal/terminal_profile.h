// What the reader's terminal can show, decided from the environment alone: the packed program
// reads no terminfo, so TERM, COLORTERM, the locale variables and NO_COLOR are all there is.
//
// The decision is one table of rules (terminal_profile.cpp), each saying why it is there, and
// one table that sorts TERM into families of terminals, so that what a family can do is a
// column of that table rather than another TERM matcher.
//
// A variable that is unset and one that is set to the empty string count the same: not set.
#pragma once

#include <cstdint>
#include <string_view>

#include "terminal/terminal_types.h"

namespace selfdoc {

enum class TerminalFamily : std::uint8_t {
    Unknown,  // TERM unset or not in the family table: treated as xterm-like
    Dumb,
    Xterm,  // xterm and the many terminals that call themselves xterm-*
    Tmux,
    Screen,
    Linux,  // the Linux console
    Rxvt,
    Vt,  // the DEC terminals: vt100, vt220 and their kin
    Foot,
    Alacritty,
    St,
};

struct TerminalEnvironment {
    std::string_view term;
    std::string_view colorterm;
    std::string_view lcAll;
    std::string_view lcCtype;
    std::string_view lang;
    std::string_view noColor;
    std::string_view tmux;  // TMUX: set inside tmux, whatever TERM says
};

struct TerminalProfile {
    TerminalFamily family = TerminalFamily::Unknown;
    bool fullScreen = true;  // false: the document goes out as plain text, as to a pipe
    GlyphSet glyphs = GlyphSet::Utf8;
    ColourDepth colours = ColourDepth::Sixteen;
    TerminalSequences sequences{};  // the family's, none for a terminal not known
    friend bool operator==(const TerminalProfile&, const TerminalProfile&) = default;
};

TerminalFamily terminalFamily(std::string_view term);
TerminalProfile terminalProfile(const TerminalEnvironment& environment);

// The variables of this process.
TerminalEnvironment processEnvironment();

}  // namespace selfdoc
