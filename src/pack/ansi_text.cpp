/*
 * Interprets the escape sequences of ANSI text and finds the SAUCE record at the end of a file.
 * readAnsiSequence measures and classifies the sequence at an ESC its caller has found. The
 * parameters of a Colours sequence suit AnsiColours::apply, which updates running colours that
 * attribute() turns into a PC attribute byte. Colours outside the PC's set go to the nearest VGA
 * colour on the way. readSauce stands apart: it works on the raw bytes, not on decoded characters.
 */
#include "pack/ansi_text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "pc/cp437.h"
#include "pc/vga_palette.h"

namespace selfdoc {
namespace {

// ANSI colour 0-7 (black, red, green, yellow, blue, magenta, cyan, white) as a PC colour
// (black, blue, green, cyan, red, magenta, brown, light grey): the orders differ.
constexpr std::array<int, 8> kPcColourOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kBrightBit = 8;

// No square root is taken, since only the order of distances matters.
int squaredDistance(Rgb a, int red, int green, int blue) {
    const int r = a.red - red, g = a.green - green, b = a.blue - blue;
    return r * r + g * g + b * b;
}

// The nearest of the first `count` PC colours (8 for a background, 16 for a foreground).
int nearestPcColour(int red, int green, int blue, int count) {
    int best = 0;
    for (int colour = 1; colour < count; ++colour) {
        // The strict comparison leaves a tie with the lower-numbered colour.
        if (squaredDistance(vgaColour(colour), red, green, blue) <
            squaredDistance(vgaColour(best), red, green, blue)) {
            best = colour;
        }
    }
    return best;
}

// The colour of entry n of the 256-colour palette: 16 ANSI colours, a 6 x 6 x 6 cube, 24 greys.
int pcColourOf256(int n, int count) {
    if (n < 16) {
        // Entry 9: 9 & 7 is 1, which maps to PC colour 4, and the bright bit makes it 12. The
        // search by RGB below then brings it within `count`, as a background has no bright half.
        const int colour = kPcColourOfAnsi[n & 7] | (n >= 8 ? kBrightBit : 0);
        const Rgb rgb = vgaColour(colour);
        return nearestPcColour(rgb.red, rgb.green, rgb.blue, count);
    }
    if (n < 232) {
        constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
        // Red changes slowest: entry 208 leaves 192, whose levels 5, 2 and 0 give 255, 135, 0.
        n -= 16;
        return nearestPcColour(kLevels[n / 36], kLevels[n / 6 % 6], kLevels[n % 6], count);
    }
    const int grey = 8 + 10 * (n - 232);
    return nearestPcColour(grey, grey, grey, count);
}

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// Control and non-ASCII characters become "?", so a name built from this is printable ASCII.
std::string shown(char32_t c) {
    if (c == kAnsiEscape) {
        return "ESC";
    }
    return c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : std::string("?");
}

}  // namespace

void AnsiColours::apply(std::span<const int> parameters) {
    // Declared outside the `if` because the span goes on pointing into it during the loop.
    const std::vector<int> reset{0};
    if (parameters.empty()) {
        parameters = reset;
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // An empty parameter (-1) counts as 0, so "ESC[;1m" resets and then sets bold.
        const int p = parameters[i] < 0 ? 0 : parameters[i];
        // 38 and 48 take the colour from the parameters after them.
        if ((p == 38 || p == 48) && i + 1 < parameters.size()) {
            const bool fore = p == 38;
            const int count = fore ? 16 : 8;
            int colour = -1;
            if (parameters[i + 1] == 5 && i + 2 < parameters.size()) {
                colour = pcColourOf256(std::clamp(parameters[i + 2], 0, 255), count);
                // Steps over the parameters used; the loop's own ++i does the rest. In 38;5;208;1
                // it goes from 0 to 2, and the 1 is then read as bold.
                i += 2;
            } else if (parameters[i + 1] == 2 && i + 4 < parameters.size()) {
                colour = nearestPcColour(std::clamp(parameters[i + 2], 0, 255),
                                         std::clamp(parameters[i + 3], 0, 255),
                                         std::clamp(parameters[i + 4], 0, 255), count);
                i += 4;
            } else {
                // Forms cut short, such as 38;5 with no number, end here too. The colour stays -1,
                // so nothing is set.
                i = parameters.size();  // a form not known: the rest cannot be read
            }
            if (colour >= 0) {
                (fore ? foreground_ : background_) = colour;
            }
            continue;
        }
        if (p == 0) {
            *this = AnsiColours{};
        } else if (p == 1) {
            bold_ = true;
        } else if (p == 22) {
            bold_ = false;
        } else if (p == 5 || p == 6) {
            blink_ = true;
        } else if (p == 25) {
            blink_ = false;
        } else if (p == 7) {
            reverse_ = true;
        } else if (p == 27) {
            reverse_ = false;
        } else if (p >= 30 && p <= 37) {
            foreground_ = kPcColourOfAnsi[p - 30];
        } else if (p >= 90 && p <= 97) {
            foreground_ = kPcColourOfAnsi[p - 90] | kBrightBit;
        } else if (p == 39) {
            foreground_ = 7;
        } else if (p >= 40 && p <= 47) {
            background_ = kPcColourOfAnsi[p - 40];
        } else if (p >= 100 && p <= 107) {
            background_ = kPcColourOfAnsi[p - 100];
        } else if (p == 49) {
            background_ = 0;
        }
    }
}

std::uint8_t AnsiColours::attribute() const {
    // Bold is merged only here, so that 22 can undo it without darkening a foreground set by
    // 90-97.
    int foreground = foreground_ | (bold_ ? kBrightBit : 0);
    int background = background_;
    if (reverse_) {
        // The bright bit stays with the foreground because the background has three bits: 0x07
        // becomes 0x70, and bold 0x0F becomes 0x78.
        background = foreground & 7;
        foreground = background_ | (foreground & kBrightBit);
    }
    return static_cast<std::uint8_t>((blink_ ? 0x80 : 0) | background << 4 | foreground);
}

bool beginsAnsiColours(std::span<const DecodedCharacter> characters, std::size_t at) {
    // The shortest match is "ESC[m", three characters.
    if (at + 2 >= characters.size() || characters[at + 1].value != '[') {
        return false;
    }
    for (std::size_t i = at + 2; i < characters.size(); ++i) {
        const char32_t c = characters[i].value;
        if (c == 'm') {
            return true;
        }
        if (!isDigit(c) && c != ';' && c != ':') {
            return false;
        }
    }
    return false;
}

AnsiSequence readAnsiSequence(std::span<const DecodedCharacter> characters, std::size_t at) {
    constexpr std::size_t kLongestName = 16;
    // The end of the text and a faulty character both read as 0, which ends the parameter and
    // intermediate loops and is no final character.
    auto valueAt = [&](std::size_t i) -> char32_t {
        return i < characters.size() && characters[i].fault.empty() ? characters[i].value : 0;
    };
    AnsiSequence sequence{AnsiKind::Other, 1, {}, "ESC", "ESC"};
    const char32_t introducer = valueAt(at + 1);
    // Cuts the name at 16 characters, its "ESC" included; the sequence's length is not affected.
    auto nameUpTo = [&](std::size_t end) {
        for (std::size_t i = at + 1; i < end && sequence.name.size() < kLongestName; ++i) {
            sequence.name += shown(valueAt(i));
        }
    };
    if (introducer == '[') {
        std::size_t i = at + 2;
        std::string marks;  // private markers and intermediates
        int parameter = -1;
        for (; valueAt(i) >= 0x20 && valueAt(i) <= 0x3F; ++i) {
            const char32_t c = valueAt(i);
            if (isDigit(c)) {
                // The cap keeps a long run of digits from overflowing the int.
                parameter = std::min((parameter < 0 ? 0 : parameter) * 10 + int(c - '0'), 99999);
            } else if (c == ';' || c == ':') {
                sequence.parameters.push_back(parameter);
                parameter = -1;
            } else {
                marks += static_cast<char>(c);
            }
        }
        // The last parameter has no separator after it: in "ESC[1;31m" the ';' stores 1 and this
        // stores 31.
        sequence.parameters.push_back(parameter);
        const char32_t final = valueAt(i);
        const bool complete = final >= 0x40 && final <= 0x7E;
        // A character that cannot end the sequence is not taken: "ESC[12" before a line feed has
        // length 4, and the line feed remains as text.
        sequence.length = i - at + (complete ? 1 : 0);
        nameUpTo(at + sequence.length);
        sequence.family = "ESC[" + marks + (complete ? shown(final) : std::string());
        if (complete && marks.empty() && final == 'm') {
            sequence.kind = AnsiKind::Colours;
            // "ESC[m" arrives as a single -1; an empty list says the same to apply. "ESC[C" keeps
            // its -1.
            if (sequence.parameters.size() == 1 && sequence.parameters[0] < 0) {
                sequence.parameters.clear();
            }
        } else if (complete && marks.empty() && final == 'C') {
            sequence.kind = AnsiKind::CursorForward;
        }
        return sequence;
    }
    if (introducer == ']') {  // an operating system command, to BEL or ESC backslash
        std::size_t i = at + 2;
        // The bound is tested here because the 0 that valueAt gives past the end would not stop
        // this loop. Stopping at a line feed limits an unterminated command to its own line.
        while (i < characters.size() && valueAt(i) != 0x07 &&
               !(valueAt(i) == kAnsiEscape && valueAt(i + 1) == '\\') && valueAt(i) != '\n') {
            ++i;
        }
        // BEL adds one character and ESC backslash two; a line feed or the end of the text adds
        // none.
        sequence.length = i - at + (valueAt(i) == 0x07 ? 1 : valueAt(i) == kAnsiEscape ? 2 : 0);
        sequence.name = "ESC]";
        sequence.family = "ESC]";
        return sequence;
    }
    std::size_t i = at + 1;
    while (valueAt(i) >= 0x20 && valueAt(i) <= 0x2F) {  // intermediates, as in ESC ( B
        ++i;
    }
    if (valueAt(i) >= 0x30 && valueAt(i) <= 0x7E) {
        ++i;
    }
    // "ESC ( B", without the blanks, gives 3. An ESC followed by a line feed gives 1, leaving the
    // line feed as text.
    sequence.length = i - at;
    nameUpTo(i);
    sequence.family = sequence.name;
    return sequence;
}

std::optional<SauceRecord> readSauce(std::span<const std::uint8_t> raw) {
    constexpr std::size_t kRecordSize = 128;
    constexpr std::size_t kTitleAt = 7, kTitleSize = 35, kCommentsAt = 104;
    constexpr std::size_t kCommentLineSize = 64;
    constexpr std::string_view kId = "SAUCE00", kCommentId = "COMNT";
    if (raw.size() < kRecordSize) {
        return std::nullopt;
    }
    const auto record = raw.subspan(raw.size() - kRecordSize);
    if (!std::equal(kId.begin(), kId.end(), record.begin())) {
        return std::nullopt;
    }
    // `end` moves back over the comment block first and the end-of-file mark second, the reverse
    // of their order in the file.
    std::size_t end = raw.size() - kRecordSize;
    const std::size_t comments = record[kCommentsAt];
    const std::size_t block = kCommentId.size() + comments * kCommentLineSize;
    // Two comments make a block of 5 + 2 * 64 = 133 bytes. Checking it against `end` first keeps
    // the subtraction from wrapping; without "COMNT" there, the bytes count as text.
    if (comments > 0 && block <= end &&
        std::equal(kCommentId.begin(), kCommentId.end(), raw.begin() + (end - block))) {
        end -= block;
    }
    if (end > 0 && raw[end - 1] == kEndOfFileMark) {
        --end;
    }
    SauceRecord sauce{end, {}};
    for (std::size_t i = 0; i < kTitleSize; ++i) {
        const std::uint8_t byte = record[kTitleAt + i];
        // Zero padding becomes spaces so that the trimming below removes it at the end.
        sauce.title += byte == 0 ? std::string(" ") : std::string(cp437::utf8Glyph(byte));
    }
    // For a title of blanks only, find_last_not_of gives npos; adding 1 wraps to 0, and the whole
    // title is erased.
    sauce.title.erase(sauce.title.find_last_not_of(' ') + 1);
    return sauce;
}

}  // namespace selfdoc
