/*
 * Checks how a set of environment strings becomes a terminal profile, and how a terminal's reply
 * to the identifying query becomes a family. The environment is handed to terminalProfile as a
 * value, so a test builds the case it needs instead of setting process variables. Most tests walk
 * a table, make one call per row and print the row's label when a value differs. Later tests lean
 * on earlier ones: the tables fix what TERM alone gives, and the tests after them add one variable
 * and expect a different answer.
 */
#include "terminal/terminal_profile.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace selfdoc {
namespace {

// The environment strings are filled by position in the order given above the table, and the
// members after TMUX keep their defaults. Since the entries are all strings, a member inserted
// among the first seven would shift the values without a compile error.
struct ProfileCase {
    const char* what;
    TerminalEnvironment environment;
    // False just for the row whose TERM is exactly "dumb"; "dumber" still gets the full screen.
    bool fullScreen;
    // Follows the codeset of the locale that wins. With no locale variable set at all the answer
    // is Utf8, while a locale that names no codeset, such as "en_US", gives DecGraphics.
    GlyphSet glyphs;
    // COLORTERM can raise what TERM gives, and a non-empty NO_COLOR beats both: "xterm-direct"
    // with "truecolor" and NO_COLOR "1" is Monochrome.
    ColourDepth colours;
};

// term, colorterm, LC_ALL, LC_CTYPE, LANG, NO_COLOR, TMUX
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
     {"xterm", "24bit", "", "", "", "", ""},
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

// The first non-empty value of LC_ALL, LC_CTYPE and LANG settles the glyphs. With LC_ALL "C" and
// LANG "en_US.UTF-8" the result is DecGraphics, because LANG is not consulted. The checks are
// EXPECTs, so a bad row does not hide the ones after it.
TEST(TerminalProfile, TheEnvironmentDecidesWhatIsShown) {
    for (const ProfileCase& c : kProfileCases) {
        const TerminalProfile p = terminalProfile(c.environment);
        EXPECT_EQ(p.fullScreen, c.fullScreen) << c.what;
        EXPECT_EQ(p.glyphs, c.glyphs) << c.what;
        EXPECT_EQ(p.colours, c.colours) << c.what;
    }
}

// A family matches on its whole name or on its name followed by a hyphen and a variant, so
// "st-256color" is St but "stterm" is Unknown. A dot does not start a variant, which leaves
// "screen.xterm" Unknown. "xterm-kitty" must win over the plain "xterm" rule, and "vt220" counts
// as Vt where "vt52" does not.
TEST(TerminalProfile, TermNamesAFamilyByItsNameAndAnyVariant) {
    const struct {
        const char* term;
        TerminalFamily family;
    } cases[] = {
        {"xterm", TerminalFamily::Xterm},
        {"xterm-256color", TerminalFamily::Xterm},
        {"xterm-kitty", TerminalFamily::Kitty},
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
    // One row per TERM value, with the expected flags reduced to two columns.
    const struct {
        const char* term;
        bool repeat;
        // Stands for three expected fields at once: shiftCharacters, eraseCharacters and
        // columnAbsolute. A family that has some of them but not others would need columns of its
        // own.
        bool shift;
    } cases[] = {
        {"xterm-256color", false, true},  // also set by hand in terminals without REP
        {"tmux-256color", true, true},       {"linux", false, true},  // the console has no REP
        {"screen-256color", false, true},    {"vt100", false, false},
        {"some-new-terminal", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        // TMUX and the terminals' own variables stay empty here, so TERM alone picks the
        // sequences.
        const TerminalSequences s =
            terminalProfile({c.term, "", "", "", "C.UTF-8", "", ""}).sequences;
        EXPECT_EQ(s.repeat, c.repeat) << c.term;
        // Repeating any glyph is expected where REP exists and the terminal is not tmux. For
        // "tmux-256color" that is true && false, so false. The string_view makes the comparison
        // one of text; two const char pointers would compare addresses.
        EXPECT_EQ(s.repeatAnyGlyph, c.repeat && std::string_view(c.term) != "tmux-256color")
            << c.term;
        EXPECT_EQ(s.shiftCharacters, c.shift) << c.term;
        EXPECT_EQ(s.eraseCharacters, c.shift) << c.term;
        EXPECT_EQ(s.columnAbsolute, c.shift) << c.term;
    }
}

// tmux repeats only one-byte glyphs, also when TERM still names the terminal outside it.
TEST(TerminalProfile, InsideTmuxRepeatIsForOneByteGlyphsOnly) {
    // The same environment as the "xterm-256color" row of the test above, which expects no REP.
    TerminalEnvironment inside{"xterm-256color", "", "", "", "C.UTF-8", "", ""};
    // Setting this one variable turns repeat from false to true, so the sequences follow tmux and
    // not the TERM name.
    inside.tmux = "/tmp/tmux-1000/default,1234,0";
    const TerminalSequences s = terminalProfile(inside).sequences;
    EXPECT_TRUE(s.repeat);
    EXPECT_FALSE(s.repeatAnyGlyph);
}

// Who the terminal is, from TERM and the variables terminals set; a family the environment
// does not name for sure is asked (identified false).
TEST(TerminalProfile, TheEnvironmentNamesTheFamilyOrLeavesItToTheQuery) {
    struct Case {
        const char* what;
        TerminalEnvironment environment;
        TerminalFamily family;
        // True when the environment settles the family. A row can have a definite family and still
        // be false: "xterm-256color" alone gives Xterm, since other terminals use that name too.
        bool identified;
    };
    // Builds an environment from TERM and at most one more variable, chosen by a pointer to
    // member. The members hold views, so the values passed in must outlive the case; string
    // literals do.
    auto with = [](const char* term, std::string_view TerminalEnvironment::*variable,
                   const char* value) {
        TerminalEnvironment e{term, "", "", "", "C.UTF-8", "", ""};
        // A null pointer to member means TERM alone, and it must not be dereferenced.
        if (variable != nullptr) {
            e.*variable = value;
        }
        return e;
    };
    using E = TerminalEnvironment;
    // TERM is enough for "linux" and "foot", but "screen" needs STY before it counts as
    // identified. TMUX overrides TERM, whereas a variable such as the VTE version counts only
    // where TERM does not name another family.
    const Case cases[] = {
        {"copied xterm", with("xterm-256color", nullptr, ""), TerminalFamily::Xterm, false},
        {"xterm", with("xterm", &E::xtermVersion, "XTerm(379)"), TerminalFamily::XtermItself, true},
        {"VTE", with("xterm-256color", &E::vteVersion, "7006"), TerminalFamily::Vte, true},
        {"Konsole", with("xterm-256color", &E::konsoleVersion, "221203"), TerminalFamily::Konsole,
         true},
        {"kitty by its variable", with("xterm-256color", &E::kittyWindowId, "1"),
         TerminalFamily::Kitty, true},
        {"VS Code", with("xterm-256color", &E::termProgram, "vscode"), TerminalFamily::XtermJs,
         true},
        {"another TERM_PROGRAM", with("xterm-256color", &E::termProgram, "iTerm.app"),
         TerminalFamily::Xterm, false},
        {"mlterm", with("xterm", &E::mlterm, "3.9.3"), TerminalFamily::Mlterm, true},
        // A variable says nothing where TERM names another family.
        {"urxvt started from VTE", with("rxvt-unicode-256color", &E::vteVersion, "7006"),
         TerminalFamily::Rxvt, true},
        {"tmux whatever TERM says", with("screen", &E::tmux, "/tmp/tmux-0/default,1,0"),
         TerminalFamily::Tmux, true},
        {"tmux over xterm", with("xterm-256color", &E::tmux, "/tmp/tmux-0/default,1,0"),
         TerminalFamily::Tmux, true},
        {"screen or tmux unannounced", with("screen.xterm-256color", nullptr, ""),
         TerminalFamily::Unknown, false},
        {"screen or tmux told to be it", with("screen", nullptr, ""), TerminalFamily::Screen,
         false},
        {"GNU screen", with("screen", &E::sty, "1234.pts-0.host"), TerminalFamily::Screen, true},
        {"the console", with("linux", nullptr, ""), TerminalFamily::Linux, true},
        {"foot", with("foot", nullptr, ""), TerminalFamily::Foot, true},
        {"nothing", with("", nullptr, ""), TerminalFamily::Unknown, false},
    };
    for (const Case& c : cases) {
        const TerminalProfile p = terminalProfile(c.environment);
        EXPECT_EQ(p.family, c.family) << c.what;
        EXPECT_EQ(p.identified, c.identified) << c.what;
        // The profile's sequences must be those of the family found, so a row need not list them
        // again.
        EXPECT_EQ(p.sequences, familySequences(c.family)) << c.what;
        // Just the console row expects the question about UTF-8 mode.
        EXPECT_EQ(p.askUtf8Mode, c.family == TerminalFamily::Linux) << c.what;
    }
    // Two terminals' variables (one started from the other) name neither.
    TerminalEnvironment both = with("xterm-256color", &E::vteVersion, "7006");
    // With the VTE version alone this environment is Vte and identified. The second variable
    // contradicts it, so the family falls back to the one TERM names, Xterm, and stays
    // unidentified.
    both.kittyWindowId = "3";
    EXPECT_EQ(terminalProfile(both).family, TerminalFamily::Xterm);
    EXPECT_FALSE(terminalProfile(both).identified);
}

// GNU screen 4.9 has no 24-bit colour; inside it COLORTERM is the outer terminal's.
TEST(TerminalProfile, InsideGnuScreenTheAnnouncementOf24BitColourIsNotItsOwn) {
    // One environment is changed step by step, so each expectation depends on the assignments
    // before it; COLORTERM stays "truecolor" throughout.
    TerminalEnvironment screen{"screen", "truecolor", "", "", "C.UTF-8", "", ""};
    EXPECT_EQ(terminalProfile(screen).colours, ColourDepth::Sixteen);
    // The depth now comes from the "-256color" ending, still not from COLORTERM.
    screen.term = "screen-256color";
    EXPECT_EQ(terminalProfile(screen).colours, ColourDepth::Palette256);
    // With TMUX set the same COLORTERM is believed, and the depth rises from Palette256 to
    // TrueColour.
    screen.tmux = "/tmp/tmux-0/default,1,0";  // tmux, which has it
    EXPECT_EQ(terminalProfile(screen).colours, ColourDepth::TrueColour);
}

// The Linux console decodes UTF-8 whatever the locale says, and ignores ESC ( 0 then, unless
// it was switched to its 8-bit mode: its first frame goes in UTF-8, and it is asked.
TEST(TerminalProfile, TheLinuxConsoleGetsUtf8InAnyLocaleUntilItSaysOtherwise) {
    // With TERM "xterm" these two locales give DecGraphics in the first table, so the difference
    // here comes from TERM alone.
    EXPECT_EQ(terminalProfile({"linux", "", "", "", "C", "", ""}).glyphs, GlyphSet::Utf8);
    EXPECT_EQ(terminalProfile({"linux", "", "", "", "en_US.ISO-8859-1", "", ""}).glyphs,
              GlyphSet::Utf8);
}

// Copies the text up to its first NUL when called with a C string, which suits these replies
// because none contains one.
std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The answers to the identifying query, and what only looks like one.
TEST(TerminalProfile, AnAnswerNamesAFamilyOnlyWhenWhole) {
    // Two shapes are accepted: a name between ESC P > | and ESC \, and exactly three numbers in
    // ESC [ > a;b;c c. The first number usually decides, but for 0 the second matters too: 0;276;0
    // is XtermJs and 0;95;0 is Unknown. An empty field, a letter among the digits, a number too
    // large, a wrong count of fields or a missing terminator gives Unknown.
    const struct {
        // A hex escape takes in every hex digit that follows it, so a reply with one of 0-9 or a-f
        // right after \x1B has to be split into two literals.
        const char* reply;
        TerminalFamily family;
    } cases[] = {
        {"\x1BP>|XTerm(379)\x1B\\", TerminalFamily::XtermItself},
        {"\x1BP>|kitty(0.26.5)\x1B\\", TerminalFamily::Kitty},
        {"\x1BP>|tmux 3.3a\x1B\\", TerminalFamily::Tmux},
        {"\x1BP>|foot(1.13.1)\x1B\\", TerminalFamily::Foot},
        {"\x1BP>|xterm.js(6.0.0)\x1B\\", TerminalFamily::XtermJs},
        {"\x1BP>|WezTerm 20230712\x1B\\", TerminalFamily::Unknown},  // not tried
        {"\x1B[>41;379;0c", TerminalFamily::XtermItself},
        {"\x1B[>83;40900;0c", TerminalFamily::Screen},
        {"\x1B[>84;0;0c", TerminalFamily::Tmux},
        {"\x1B[>85;95;0c", TerminalFamily::Rxvt},
        {"\x1B[>1;4000;28c", TerminalFamily::Unknown},  // kitty, foot, VTE, Konsole all say 1
        {"\x1B[>0;276;0c", TerminalFamily::XtermJs},
        {"\x1B[>0;95;0c", TerminalFamily::Unknown},
        // Echoes of the query, and what is not quite an answer.
        {"\x1B[>q", TerminalFamily::Unknown},
        {"\x1B[>c", TerminalFamily::Unknown},
        {"\x1B[>41c", TerminalFamily::Unknown},
        {"\x1B[>41;379;0;1c", TerminalFamily::Unknown},
        {"\x1B[>;379;0c", TerminalFamily::Unknown},
        {"\x1B[>41;3x9;0c", TerminalFamily::Unknown},
        {"\x1B[>99999999999;0;0c", TerminalFamily::Unknown},
        {"\x1B[?6c", TerminalFamily::Unknown},
        {"\x1BP>|XTerm(379)", TerminalFamily::Unknown},
        {"\x1BP>|\x1B\\", TerminalFamily::Unknown},
        {"\x1BP|XTerm(379)\x1B\\", TerminalFamily::Unknown},
        {"", TerminalFamily::Unknown},
    };
    for (const auto& c : cases) {
        // PrintToString escapes the control bytes, so a failure message does not send the reply's
        // raw ESC to the terminal running the test.
        EXPECT_EQ(answeredFamily(bytes(c.reply)), c.family) << testing::PrintToString(c.reply);
    }
}

}  // namespace
}  // namespace selfdoc
