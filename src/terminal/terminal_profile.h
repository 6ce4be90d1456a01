// What the reader's terminal can show. The packed program reads no terminfo: the environment
// (TERM, COLORTERM, the locale variables, NO_COLOR and the variables terminals set themselves)
// decides, and where it cannot tell, the terminal is asked (askUtf8Mode, kIdentifyQuery).
//
// The decision is one table of rules (terminal_profile.cpp), each saying why it is there, and
// tables that sort a terminal into its family (by TERM, by the variable the terminal sets
// itself, by its answer to the identify query), so that what a family can do is one row of
// the family's sequences rather than another matcher.
//
// A variable that is unset and one that is set to the empty string count the same: not set.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "terminal/terminal_types.h"

namespace selfdoc {

enum class TerminalFamily : std::uint8_t {
    Unknown,  // TERM unset or not in the family table: the safe set
    Dumb,
    Xterm,        // TERM says xterm-*, which many terminals say: what all of them handle
    XtermItself,  // the xterm program
    Vte,          // GNOME Terminal and the other VTE terminals
    Konsole,
    Kitty,
    XtermJs,  // VS Code's integrated terminal and the web terminals built on xterm.js
    Mlterm,
    Tmux,
    Screen,  // GNU screen
    Linux,   // the Linux console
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
    // Set by the terminals themselves, so that they name it positively where TERM only
    // says "xterm".
    std::string_view xtermVersion = {};    // XTERM_VERSION
    std::string_view vteVersion = {};      // VTE_VERSION
    std::string_view konsoleVersion = {};  // KONSOLE_VERSION
    std::string_view kittyWindowId = {};   // KITTY_WINDOW_ID
    std::string_view termProgram = {};     // TERM_PROGRAM, "vscode" in VS Code
    std::string_view mlterm = {};          // MLTERM
    std::string_view sty = {};             // STY: set inside GNU screen
};

struct TerminalProfile {
    TerminalFamily family = TerminalFamily::Unknown;
    // The family is named by the environment itself (the sign a terminal sets, or a TERM
    // only it uses), so the terminal need not be asked.
    bool identified = false;
    // Whether the terminal decodes UTF-8 is not known from the environment, so it is asked;
    // `glyphs` is for the first frame.
    bool askUtf8Mode = false;
    bool fullScreen = true;  // false: the document goes out as plain text, as to a pipe
    GlyphSet glyphs = GlyphSet::Utf8;
    ColourDepth colours = ColourDepth::Sixteen;
    TerminalSequences sequences{};  // the family's, none for a terminal not known
    friend bool operator==(const TerminalProfile&, const TerminalProfile&) = default;
};

TerminalFamily terminalFamily(std::string_view term);
TerminalProfile terminalProfile(const TerminalEnvironment& environment);
// What the family handles and how it behaves.
TerminalSequences familySequences(TerminalFamily family);

// Asks the terminal which program it is: XTVERSION (CSI > q) and the secondary device
// attributes (DA2, CSI > c). Terminals that know neither ignore both.
inline constexpr char kIdentifyQuery[] = "\x1B[>q\x1B[>c";
// The family an answer to kIdentifyQuery names: `reply` is one whole escape sequence as the
// key decoder delimits it, DCS > | name ST (XTVERSION) or CSI > Pp ; Pv ; Pc c (DA2).
// Unknown for anything else, an echo of the query included.
TerminalFamily answeredFamily(std::span<const std::uint8_t> reply);

// The variables of this process.
TerminalEnvironment processEnvironment();

}  // namespace selfdoc
