#include "terminal/terminal_profile.h"

#include <gtest/gtest.h>

#include <string_view>

namespace selfdoc {
namespace {

struct ProfileCase {
    const char* what;
    TerminalEnvironment environment;
    bool fullScreen;
    GlyphSet glyphs;
    ColourDepth colours;
};

// term, colorterm, LC_ALL, LC_CTYPE, LANG, NO_COLOR
const ProfileCase kProfileCases[] = {
    {"nothing set", {"", "", "", "", "", "", ""}, true, GlyphSet::Utf8, ColourDepth::Sixteen},
    {"xterm in UTF-8",
     {"xterm", "", "", "", "en_US.UTF-8", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::Sixteen},
    {"a dumb terminal",
     {"dumb", "truecolor", "", "", "C.UTF-8", "", ""},
     false,
     GlyphSet::Utf8,
     ColourDepth::TrueColour},
    {"dumb is a whole name",
     {"dumber", "", "", "", "", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::Sixteen},
    {"the C locale",
     {"xterm", "", "", "", "C", "", ""},
     true,
     GlyphSet::DecGraphics,
     ColourDepth::Sixteen},
    {"POSIX",
     {"xterm", "", "POSIX", "", "", "", ""},
     true,
     GlyphSet::DecGraphics,
     ColourDepth::Sixteen},
    {"Latin-1",
     {"xterm", "", "", "", "en_US.ISO-8859-1", "", ""},
     true,
     GlyphSet::DecGraphics,
     ColourDepth::Sixteen},
    {"a locale without a codeset",
     {"xterm", "", "", "", "en_US", "", ""},
     true,
     GlyphSet::DecGraphics,
     ColourDepth::Sixteen},
    {"utf8 in any spelling",
     {"xterm", "", "", "", "de_DE.utf8@euro", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::Sixteen},
    {"LC_ALL over LANG",
     {"xterm", "", "C", "", "en_US.UTF-8", "", ""},
     true,
     GlyphSet::DecGraphics,
     ColourDepth::Sixteen},
    {"LC_CTYPE over LANG",
     {"xterm", "", "", "en_GB.UTF-8", "C", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::Sixteen},
    {"LC_ALL over LC_CTYPE",
     {"xterm", "", "fr_FR.UTF-8", "C", "", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::Sixteen},
    {"256 colours",
     {"xterm-256color", "", "", "", "", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::Palette256},
    {"256 colours in tmux",
     {"tmux-256color", "", "", "", "", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::Palette256},
    {"COLORTERM truecolor",
     {"xterm-256color", "truecolor", "", "", "", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::TrueColour},
    {"COLORTERM 24bit",
     {"screen", "24bit", "", "", "", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::TrueColour},
    {"COLORTERM of another kind",
     {"xterm", "yes", "", "", "", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::Sixteen},
    {"a -direct TERM",
     {"xterm-direct", "", "", "", "", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::TrueColour},
    {"NO_COLOR over 24-bit",
     {"xterm-direct", "truecolor", "", "", "", "1", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::Monochrome},
    {"NO_COLOR empty counts as unset",
     {"xterm", "", "", "", "", "", ""},
     true,
     GlyphSet::Utf8,
     ColourDepth::Sixteen},
    {"NO_COLOR in the C locale",
     {"xterm-256color", "", "", "", "C", "yes", ""},
     true,
     GlyphSet::DecGraphics,
     ColourDepth::Monochrome},
};

TEST(TerminalProfile, TheEnvironmentDecidesWhatIsShown) {
    for (const ProfileCase& c : kProfileCases) {
        const TerminalProfile p = terminalProfile(c.environment);
        EXPECT_EQ(p.fullScreen, c.fullScreen) << c.what;
        EXPECT_EQ(p.glyphs, c.glyphs) << c.what;
        EXPECT_EQ(p.colours, c.colours) << c.what;
    }
}

TEST(TerminalProfile, TermNamesAFamilyByItsNameAndAnyVariant) {
    const struct {
        const char* term;
        TerminalFamily family;
    } cases[] = {
        {"xterm", TerminalFamily::Xterm},
        {"xterm-256color", TerminalFamily::Xterm},
        {"xterm-kitty", TerminalFamily::Xterm},
        {"tmux-256color", TerminalFamily::Tmux},
        {"screen.xterm", TerminalFamily::Unknown},
        {"screen", TerminalFamily::Screen},
        {"linux", TerminalFamily::Linux},
        {"rxvt-unicode-256color", TerminalFamily::Rxvt},
        {"vt220", TerminalFamily::Vt},
        {"vt52", TerminalFamily::Unknown},
        {"st-256color", TerminalFamily::St},
        {"stterm", TerminalFamily::Unknown},
        {"dumb", TerminalFamily::Dumb},
        {"", TerminalFamily::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(terminalFamily(c.term), c.family) << c.term;
    }
}

// A terminal gets a sequence beyond the safe set only when its family is known to have it.
TEST(TerminalProfile, OnlyKnownFamiliesGetTheSequencesTheyHave) {
    const struct {
        const char* term;
        bool repeat;
        bool shift;
    } cases[] = {
        {"xterm-256color", true, true},
        {"tmux-256color", true, true},
        {"linux", false, true},  // the console has no REP
        {"screen-256color", false, false},
        {"vt100", false, false},
        {"some-new-terminal", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        const TerminalSequences s =
            terminalProfile({c.term, "", "", "", "C.UTF-8", "", ""}).sequences;
        EXPECT_EQ(s.repeat, c.repeat) << c.term;
        EXPECT_EQ(s.repeatAnyGlyph, c.repeat && std::string_view(c.term) != "tmux-256color")
            << c.term;
        EXPECT_EQ(s.shiftCharacters, c.shift) << c.term;
        EXPECT_EQ(s.eraseCharacters, c.shift) << c.term;
        EXPECT_EQ(s.columnAbsolute, c.shift) << c.term;
    }
}

// tmux repeats only one-byte glyphs, also when TERM still names the terminal outside it.
TEST(TerminalProfile, InsideTmuxRepeatIsForOneByteGlyphsOnly) {
    TerminalEnvironment inside{"xterm-256color", "", "", "", "C.UTF-8", "", ""};
    inside.tmux = "/tmp/tmux-1000/default,1234,0";
    const TerminalSequences s = terminalProfile(inside).sequences;
    EXPECT_TRUE(s.repeat);
    EXPECT_FALSE(s.repeatAnyGlyph);
}

}  // namespace
}  // namespace selfdoc
