#include "terminal/terminal_profile.h"

#include <array>
#include <cstdlib>

namespace selfdoc {
namespace {

// TERM is one of the names, or one of them followed by '-' and more ("xterm-256color").
// The first row that matches wins, so a specific name goes before a general one.
// `sequences` are the ones beyond the safe set that the family is known to handle, each
// row's comment saying how that is known; a family not known to handle one gets none. The
// reasons are comments rather than data: the program never shows them, and every byte of
// this table is in every packed program.
struct FamilyRow {
    const char* name;  // first, so that a row packs into 16 bytes
    TerminalFamily family;
    TerminalSequences sequences;
};

//                                       REP    REP of any glyph  ECH   ICH/DCH CHA   wrap
constexpr TerminalSequences kNone{};
constexpr TerminalSequences kAll{true, true, true, true, true, true};
constexpr TerminalSequences kAsciiRepeat{true, false, true, true, true, true};
constexpr TerminalSequences kAllButRepeat{false, false, true, true, true, true};

constexpr FamilyRow kFamilies[] = {
    // No cursor control at all.
    {"dumb", TerminalFamily::Dumb, kNone},
    // xterm has all four and wraps as a VT100 does; VTE (GNOME Terminal and its kin), kitty,
    // Konsole and WezTerm call themselves xterm-* and have them too.
    {"xterm", TerminalFamily::Xterm, kAll},
    // tmux interprets them itself and redraws its pane on the outer terminal, but repeats
    // only a glyph of one byte (it forgets any other, and REP then does nothing).
    {"tmux", TerminalFamily::Tmux, kAsciiRepeat},
    // GNU screen, and tmux when it is told to be screen: not checked, so the safe set.
    {"screen", TerminalFamily::Screen, kNone},
    // The Linux console lists ECH, ICH, DCH and CHA among its controls, and not REP.
    {"linux", TerminalFamily::Linux, kAllButRepeat},
    // Not checked.
    {"rxvt", TerminalFamily::Rxvt, kNone},
    // The DEC terminals lack REP and CHA, and the VT100 ICH and ECH.
    {"vt100", TerminalFamily::Vt, kNone},
    {"vt102", TerminalFamily::Vt, kNone},
    {"vt220", TerminalFamily::Vt, kNone},
    {"vt320", TerminalFamily::Vt, kNone},
    // foot has all four, and wraps as a VT100 does.
    {"foot", TerminalFamily::Foot, kAll},
    // alacritty lists all four as implemented.
    {"alacritty", TerminalFamily::Alacritty, kAll},
    // Not checked.
    {"st", TerminalFamily::St, kNone},
};

bool namedBy(std::string_view term, std::string_view name) {
    return term == name ||
           (term.size() > name.size() && term.starts_with(name) && term[name.size()] == '-');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The locale that decides the character set: the first of LC_ALL, LC_CTYPE and LANG that is
// set. Empty when none is.
std::string_view characterLocale(const TerminalEnvironment& e) {
    for (const std::string_view v : {e.lcAll, e.lcCtype, e.lang}) {
        if (!v.empty()) {
            return v;
        }
    }
    return {};
}

// Whether a locale name ("language_TERRITORY.codeset@modifier") names UTF-8 as its codeset.
bool namesUtf8(std::string_view locale) {
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string_view codeset = locale.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    // Compared as it goes, '-' and '_' left out and in any case: no copy to build.
    constexpr std::string_view kUtf8 = "utf8";
    std::size_t matched = 0;
    for (const char c : codeset) {
        if (c == '-' || c == '_') {
            continue;
        }
        if (matched == kUtf8.size() || lower(c) != kUtf8[matched]) {
            return false;
        }
        ++matched;
    }
    return matched == kUtf8.size();
}

struct ProfileRule {
    bool (*applies)(const TerminalEnvironment&);
    void (*apply)(TerminalProfile&);
};

// Every rule that applies is applied, in this order; a later one overrides an earlier one.
// Each says in its comment why it is there.
constexpr ProfileRule kRules[] = {
    // A dumb terminal cannot place the cursor, so a full-screen view cannot work there.
    {[](const TerminalEnvironment& e) { return terminalFamily(e.term) == TerminalFamily::Dumb; },
     [](TerminalProfile& p) { p.fullScreen = false; }},
    // A terminal in another character set shows each UTF-8 byte as a character of its own,
    // which garbles the frame and pushes the status row past the edge; with no locale set at
    // all the terminal is taken to be UTF-8, as terminals are today.
    {[](const TerminalEnvironment& e) {
         const std::string_view locale = characterLocale(e);
         return !locale.empty() && !namesUtf8(locale);
     },
     [](TerminalProfile& p) { p.glyphs = GlyphSet::DecGraphics; }},
    // The 16 ANSI colours are each terminal's own choice (xterm's blue is 0,0,238, not the
    // PC's 0,0,170); the rest of the 256-colour palette is the same everywhere.
    {[](const TerminalEnvironment& e) { return e.term.find("256color") != std::string_view::npos; },
     [](TerminalProfile& p) { p.colours = ColourDepth::Palette256; }},
    // The terminal announces 24-bit colour, so the VGA colours can be sent exactly.
    {[](const TerminalEnvironment& e) {
         return e.colorterm == "truecolor" || e.colorterm == "24bit" || e.term.ends_with("-direct");
     },
     [](TerminalProfile& p) { p.colours = ColourDepth::TrueColour; }},
    // The reader asked for no colour: attributes show as on a PC's monochrome display, so
    // coloured text still stands out.
    {[](const TerminalEnvironment& e) { return !e.noColor.empty(); },
     [](TerminalProfile& p) { p.colours = ColourDepth::Monochrome; }},
};

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

}  // namespace

namespace {

const FamilyRow* familyRow(std::string_view term) {
    for (const FamilyRow& row : kFamilies) {
        if (namedBy(term, row.name)) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

TerminalFamily terminalFamily(std::string_view term) {
    const FamilyRow* row = familyRow(term);
    return row == nullptr ? TerminalFamily::Unknown : row->family;
}

TerminalProfile terminalProfile(const TerminalEnvironment& environment) {
    TerminalProfile profile;
    const FamilyRow* row = familyRow(environment.term);
    profile.family = row == nullptr ? TerminalFamily::Unknown : row->family;
    profile.sequences = row == nullptr ? kNone : row->sequences;
    if (!environment.tmux.empty() && profile.sequences.repeatAnyGlyph) {
        // Inside tmux TERM may still name the outer terminal, but tmux reads the sequences.
        profile.sequences = kAsciiRepeat;
    }
    for (const ProfileRule& rule : kRules) {
        if (rule.applies(environment)) {
            rule.apply(profile);
        }
    }
    return profile;
}

TerminalEnvironment processEnvironment() {
    return {variable("TERM"), variable("COLORTERM"), variable("LC_ALL"), variable("LC_CTYPE"),
            variable("LANG"), variable("NO_COLOR"),  variable("TMUX")};
}

}  // namespace selfdoc
