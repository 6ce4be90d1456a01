// What is known of the reader's terminal, as the presenter, the terminal and the terminal
// profile all speak of it: its size, how it shows colours and glyphs, and which sequences
// beyond the common set it handles.
#pragma once

namespace selfdoc {

// What a wait for the terminal came to: input is there, the time ran out, or a signal came.
enum class TerminalWait { Input, Timeout, Signal };

struct TerminalSize {
    int rows = 0;
    int columns = 0;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// How colours are sent:
//   Monochrome  no colours: intensity as bold, a light background as reverse video, underline
//               where a PC monochrome display underlines (foreground blue), blink as blink
//   Sixteen     the ANSI colours, each PC colour as the one of the same name
//   Palette256  the nearest entries of the 256-colour palette's fixed part
//   TrueColour  the VGA colours exactly
enum class ColourDepth { Monochrome, Sixteen, Palette256, TrueColour };

// How glyphs are sent: UTF-8, or look-alikes from the DEC special graphics set and ASCII.
enum class GlyphSet { Utf8, DecGraphics };

// The sequences beyond the set every terminal this runs on has. Which terminals have them is
// the terminal profile's to say; a terminal that is not known gets none of them.
struct TerminalSequences {
    bool repeat = false;           // REP, after a glyph that goes out as one byte
    bool repeatAnyGlyph = false;   // REP after any glyph (tmux, for one, repeats only ASCII)
    bool eraseCharacters = false;  // ECH
    bool shiftCharacters = false;  // ICH and DCH
    bool columnAbsolute = false;   // CHA
    // A glyph in the last column leaves the cursor there waiting, and the next glyph goes to
    // the next row's first column (scrolling at the band's bottom margin), as on a VT100.
    bool autowrap = false;
    friend bool operator==(const TerminalSequences&, const TerminalSequences&) = default;
};

}  // namespace selfdoc
