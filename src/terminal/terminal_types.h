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

// What the terminal does beyond the set every terminal this runs on handles, and how it
// behaves where terminals differ. Which terminals do what is the terminal profile's to say; a
// terminal that is not known gets none of it (every field false): then scrolls are line feeds
// at the band's bottom and reverse line feeds at its top, every blank cell is written rather
// than erased, a bright colour going back to a normal one also resets intensity, and in the
// DEC special graphics set every character that is not a line-drawing one is sent from ASCII.
struct TerminalSequences {
    bool repeat = false;           // REP, after a glyph that goes out as one byte
    bool repeatAnyGlyph = false;   // REP after any glyph (tmux, for one, repeats only ASCII)
    bool eraseCharacters = false;  // ECH
    bool shiftCharacters = false;  // ICH and DCH
    bool columnAbsolute = false;   // CHA
    // A glyph in the last column leaves the cursor there waiting, and the next glyph goes to
    // the next row's first column (scrolling at the band's bottom margin), as on a VT100.
    bool autowrap = false;
    bool scrollUp = false;    // SU
    bool scrollDown = false;  // SD
    // Erased cells (ED, EL, ECH, ICH, DCH) take the background colour set, not the
    // terminal's default one.
    bool erasesFill = false;
    // So do the rows a scroll brings into the band (SU, SD, LF at the bottom, RI at the top).
    bool scrollsFill = false;
    // SGR 90-97 set a bright colour and nothing else, so SGR 30-37 after them gives the
    // normal colour (on the Linux console they also set intensity, which stays).
    bool brightColours = false;
    // The DEC special graphics set changes only 0x5F-0x7E, so the other characters need not
    // leave it.
    bool narrowLineDrawing = false;
    // ESC 7 and ESC 8 (DECSC, DECRC) save and restore the cursor's position with the colours
    // and the character set, in a slot of their own that entering the alternate screen leaves
    // alone.
    bool savesCursor = false;
    friend bool operator==(const TerminalSequences&, const TerminalSequences&) = default;
};

}  // namespace selfdoc
