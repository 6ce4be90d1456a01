#include "terminal/terminal_profile.h"

#include <array>
#include <cstdlib>

namespace selfdoc {
namespace {

// What each family handles and how it behaves, one row each with how that is known. Tried
// in the real terminals (a 34-key script, every cell compared with the headless viewer after
// every key) unless the row says otherwise. The reasons are comments rather than data: the
// program never shows them, and every byte of these tables is in every packed program.
constexpr TerminalSequences kNone{};

constexpr TerminalSequences kAll{.repeat = true,
                                 .repeatAnyGlyph = true,
                                 .eraseCharacters = true,
                                 .shiftCharacters = true,
                                 .columnAbsolute = true,
                                 .autowrap = true,
                                 .scrollUp = true,
                                 .scrollDown = true,
                                 .erasesFill = true,
                                 .scrollsFill = true,
                                 .brightColours = true,
                                 .narrowLineDrawing = true,
                                 .savesCursor = true};

template <typename... Fields>
constexpr TerminalSequences without(TerminalSequences s, Fields... fields) {
    ((s.*fields = false), ...);
    return s;
}

using S = TerminalSequences;

struct SequencesRow {
    TerminalFamily family;
    TerminalSequences sequences;
};

constexpr SequencesRow kSequences[] = {
    // Nothing is known: the safe set.
    {TerminalFamily::Unknown, kNone},
    {TerminalFamily::Dumb, kNone},
    // What every terminal that says xterm-* has: TERM=xterm is often set by hand or copied
    // over ssh. Not REP (rxvt-unicode lacks it), no colour in the rows a scroll brings in
    // (kitty, and xterm.js after SD, leave them in the default colours), and the DEC set only
    // for line drawing (kitty, st, rxvt-unicode and mlterm change more than 0x5F-0x7E there).
    {TerminalFamily::Xterm,
     without(kAll, &S::repeat, &S::repeatAnyGlyph, &S::scrollsFill, &S::narrowLineDrawing)},
    // xterm, the VTE terminals and Konsole: right with all of it.
    {TerminalFamily::XtermItself, kAll},
    {TerminalFamily::Vte, kAll},
    {TerminalFamily::Konsole, kAll},
    // kitty fills erased cells, but not the rows SU and SD scroll into a band; its DEC set
    // also changes digits and punctuation.
    {TerminalFamily::Kitty, without(kAll, &S::scrollsFill, &S::narrowLineDrawing)},
    // xterm.js (@xterm/headless 6.0) fills after everything but SD, which a reverse line feed
    // at the band's top replaces.
    {TerminalFamily::XtermJs, without(kAll, &S::scrollDown)},
    // mlterm shows missing-glyph boxes for the ASCII characters in its DEC set.
    {TerminalFamily::Mlterm, without(kAll, &S::narrowLineDrawing)},
    // tmux interprets them itself and redraws its pane on the outer terminal, but repeats
    // only a glyph of one byte (it forgets any other, and REP then does nothing).
    {TerminalFamily::Tmux, without(kAll, &S::repeatAnyGlyph)},
    // GNU screen 4.9 with its default settings (no defbce): every erase and scroll leaves the
    // default colours; no REP. It wraps as a VT100 does and has ICH, DCH, ECH, CHA, SU and SD
    // (tests/screen_e2e_test.cpp runs the viewer inside it).
    {TerminalFamily::Screen,
     without(kAll, &S::repeat, &S::repeatAnyGlyph, &S::erasesFill, &S::scrollsFill)},
    // The Linux console lists ECH, ICH, DCH and CHA among its controls and has the VT100's
    // wrap, but not REP, SU or SD; its SGR 90-97 also set intensity, which SGR 30-37 keep.
    {TerminalFamily::Linux, without(kAll, &S::repeat, &S::repeatAnyGlyph, &S::scrollUp,
                                    &S::scrollDown, &S::brightColours, &S::narrowLineDrawing)},
    // rxvt-unicode 9.30: no REP, and a wide DEC set.
    {TerminalFamily::Rxvt, without(kAll, &S::repeat, &S::repeatAnyGlyph, &S::narrowLineDrawing)},
    // The DEC terminals: not tried, so the safe set.
    {TerminalFamily::Vt, kNone},
    // foot 1.13 and alacritty 0.11: right with all of it.
    {TerminalFamily::Foot, kAll},
    {TerminalFamily::Alacritty, kAll},
    // st 0.9: right but for its wide DEC set.
    {TerminalFamily::St, without(kAll, &S::narrowLineDrawing)},
};

// TERM is one of the names, or one of them followed by '-' and more ("xterm-256color").
// The first row that matches wins, so a specific name goes before a general one.
// `identified`: only that terminal sets this TERM, so it need not be asked.
struct FamilyRow {
    const char* name;  // first, so that a row packs small
    TerminalFamily family;
    bool identified;
};

constexpr FamilyRow kFamilies[] = {
    {"dumb", TerminalFamily::Dumb, true},
    {"xterm-kitty", TerminalFamily::Kitty, true},
    {"xterm", TerminalFamily::Xterm, false},
    {"tmux", TerminalFamily::Tmux, true},
    // GNU screen's own TERM, and tmux's default one: the answer to the query tells them apart.
    {"screen", TerminalFamily::Screen, false},
    {"linux", TerminalFamily::Linux, true},
    {"rxvt", TerminalFamily::Rxvt, true},
    {"vt100", TerminalFamily::Vt, false},
    {"vt102", TerminalFamily::Vt, false},
    {"vt220", TerminalFamily::Vt, false},
    {"vt320", TerminalFamily::Vt, false},
    {"foot", TerminalFamily::Foot, true},
    {"alacritty", TerminalFamily::Alacritty, true},
    {"st", TerminalFamily::St, true},
};

// The variables terminals set to name themselves, for a TERM that says only xterm. One set
// names the family; more than one (a terminal started from another inherits its variable)
// names none, and the terminal is asked.
struct SignRow {
    std::string_view TerminalEnvironment::*variable;
    const char* value;  // what it must be; nullptr: any value
    TerminalFamily family;
};

constexpr SignRow kSigns[] = {
    {&TerminalEnvironment::xtermVersion, nullptr, TerminalFamily::XtermItself},
    {&TerminalEnvironment::vteVersion, nullptr, TerminalFamily::Vte},
    {&TerminalEnvironment::konsoleVersion, nullptr, TerminalFamily::Konsole},
    {&TerminalEnvironment::kittyWindowId, nullptr, TerminalFamily::Kitty},
    {&TerminalEnvironment::termProgram, "vscode", TerminalFamily::XtermJs},
    {&TerminalEnvironment::mlterm, nullptr, TerminalFamily::Mlterm},
};

// XTVERSION's answers, by how the name starts, and DA2's, by the terminal type number.
struct NameRow {
    std::string_view start;
    TerminalFamily family;
};

constexpr NameRow kAnswerNames[] = {
    {"XTerm(", TerminalFamily::XtermItself},  {"kitty(", TerminalFamily::Kitty},
    {"foot(", TerminalFamily::Foot},          {"tmux ", TerminalFamily::Tmux},
    {"xterm.js", TerminalFamily::XtermJs},    {"VTE(", TerminalFamily::Vte},
    {"Konsole", TerminalFamily::Konsole},     {"mlterm", TerminalFamily::Mlterm},
    {"alacritty", TerminalFamily::Alacritty},
};

struct TypeRow {
    int type;
    int version;  // -1: any
    TerminalFamily family;
};

constexpr TypeRow kAnswerTypes[] = {
    {41, -1, TerminalFamily::XtermItself},
    {83, -1, TerminalFamily::Screen},
    {84, -1, TerminalFamily::Tmux},
    {85, -1, TerminalFamily::Rxvt},
    // xterm.js answers no XTVERSION, and DA2 always as 0;276;0 (type 0 alone says nothing).
    {0, 276, TerminalFamily::XtermJs},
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
    // The Linux console decodes UTF-8 whatever the locale (its default mode since 2.6.24,
    // and what Debian's console-setup keeps), and in that mode ignores ESC ( 0. But
    // unicode_stop or vt.default_utf8=0 leave it showing each byte as a character, which no
    // variable tells: the first frame goes in UTF-8 and the console is asked.
    {[](const TerminalEnvironment& e) { return terminalFamily(e.term) == TerminalFamily::Linux; },
     [](TerminalProfile& p) {
         p.glyphs = GlyphSet::Utf8;
         p.askUtf8Mode = true;
     }},
    // The 16 ANSI colours are each terminal's own choice (xterm's blue is 0,0,238, not the
    // PC's 0,0,170); the rest of the 256-colour palette is the same everywhere.
    {[](const TerminalEnvironment& e) { return e.term.find("256color") != std::string_view::npos; },
     [](TerminalProfile& p) { p.colours = ColourDepth::Palette256; }},
    // The terminal announces 24-bit colour, so the VGA colours can be sent exactly. Not
    // inside GNU screen (4.9 has no 24-bit colour): there COLORTERM is the outer terminal's.
    {[](const TerminalEnvironment& e) {
         const bool screen = e.tmux.empty() && terminalFamily(e.term) == TerminalFamily::Screen;
         return !screen && (e.colorterm == "truecolor" || e.colorterm == "24bit" ||
                            e.term.ends_with("-direct"));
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

// The family the terminals' own variables name, Unknown when none or more than one does.
TerminalFamily signedFamily(const TerminalEnvironment& e) {
    TerminalFamily named = TerminalFamily::Unknown;
    for (const SignRow& row : kSigns) {
        const std::string_view value = e.*row.variable;
        if (value.empty() || (row.value != nullptr && value != row.value)) {
            continue;
        }
        if (named != TerminalFamily::Unknown) {
            return TerminalFamily::Unknown;
        }
        named = row.family;
    }
    return named;
}

}  // namespace

TerminalFamily terminalFamily(std::string_view term) {
    const FamilyRow* row = familyRow(term);
    return row == nullptr ? TerminalFamily::Unknown : row->family;
}

TerminalSequences familySequences(TerminalFamily family) {
    for (const SequencesRow& row : kSequences) {
        if (row.family == family) {
            return row.sequences;
        }
    }
    return kNone;
}

TerminalProfile terminalProfile(const TerminalEnvironment& environment) {
    TerminalProfile profile;
    if (const FamilyRow* row = familyRow(environment.term)) {
        profile.family = row->family;
        profile.identified = row->identified;
    }
    if (profile.family == TerminalFamily::Xterm) {
        const TerminalFamily signed_ = signedFamily(environment);
        if (signed_ != TerminalFamily::Unknown) {
            profile.family = signed_;
            profile.identified = true;
        }
    }
    if (profile.family == TerminalFamily::Screen && !environment.sty.empty()) {
        profile.identified = true;  // GNU screen itself, not tmux told to call itself screen
    }
    if (!environment.tmux.empty() && profile.family != TerminalFamily::Dumb) {
        // Inside tmux TERM may say anything (screen, or the outer terminal's name), but tmux
        // reads the sequences.
        profile.family = TerminalFamily::Tmux;
        profile.identified = true;
    }
    profile.sequences = familySequences(profile.family);
    for (const ProfileRule& rule : kRules) {
        if (rule.applies(environment)) {
            rule.apply(profile);
        }
    }
    return profile;
}

TerminalFamily answeredFamily(std::span<const std::uint8_t> reply) {
    const std::string_view text(reinterpret_cast<const char*>(reply.data()), reply.size());
    constexpr std::string_view kVersionStart = "\x1BP>|";
    constexpr std::string_view kEnd = "\x1B\\";
    if (text.starts_with(kVersionStart) && text.ends_with(kEnd)) {
        const std::string_view name =
            text.substr(kVersionStart.size(), text.size() - kVersionStart.size() - kEnd.size());
        for (const NameRow& row : kAnswerNames) {
            if (name.starts_with(row.start)) {
                return row.family;
            }
        }
        return TerminalFamily::Unknown;
    }
    // CSI > type ; version ; rom c, each a number: anything else is no answer.
    constexpr std::string_view kAttributesStart = "\x1B[>";
    if (!text.starts_with(kAttributesStart) || !text.ends_with('c')) {
        return TerminalFamily::Unknown;
    }
    const std::string_view fields =
        text.substr(kAttributesStart.size(), text.size() - kAttributesStart.size() - 1);
    int numbers[2] = {0, 0};  // type and version
    int digits = 0;           // of the number being read
    int separators = 0;
    for (const char c : fields) {
        if (c == ';') {
            if (digits == 0 && separators == 0) {
                return TerminalFamily::Unknown;
            }
            ++separators;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 6) {
            if (separators < 2) {
                numbers[separators] = numbers[separators] * 10 + (c - '0');
            }
            ++digits;
        } else {
            return TerminalFamily::Unknown;
        }
    }
    if (separators != 2) {
        return TerminalFamily::Unknown;
    }
    for (const TypeRow& row : kAnswerTypes) {
        if (row.type == numbers[0] && (row.version < 0 || row.version == numbers[1])) {
            return row.family;
        }
    }
    return TerminalFamily::Unknown;
}

TerminalEnvironment processEnvironment() {
    TerminalEnvironment e{variable("TERM"),     variable("COLORTERM"), variable("LC_ALL"),
                          variable("LC_CTYPE"), variable("LANG"),      variable("NO_COLOR"),
                          variable("TMUX")};
    e.xtermVersion = variable("XTERM_VERSION");
    e.vteVersion = variable("VTE_VERSION");
    e.konsoleVersion = variable("KONSOLE_VERSION");
    e.kittyWindowId = variable("KITTY_WINDOW_ID");
    e.termProgram = variable("TERM_PROGRAM");
    e.mlterm = variable("MLTERM");
    e.sty = variable("STY");
    return e;
}

}  // namespace selfdoc
