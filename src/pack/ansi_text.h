// Text coloured with ANSI (ECMA-48) escape sequences, as `ls --color`, `grep --color`, a
// terminal capture or a PC art file (.ANS) holds it, read for --from ansi:
//
//   ESC [ … m        SGR: 30-37/90-97 foreground, 40-47/100-107 background (the bright half
//                    as its dark one: a PC background has eight colours), 38/48;5;n and
//                    38/48;2;r;g;b to the nearest PC colour, 1 bold (as bright), 5 and 6
//                    blink, 7 reverse video, 0, 39 and 49 the default colours (0x07), 22, 25
//                    and 27 undo; other parameters change nothing
//   ESC [ n C        CUF: the cursor n columns forward
//   any other        ESC [ …, ESC ] … BEL or ESC \, ESC and one character: dropped
//
// and the SAUCE record that art files carry at their end (the last 128 bytes, from
// "SAUCE00"), with its comment block and the end-of-file mark before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pack/character_decoding.h"

namespace selfdoc {

inline constexpr char32_t kAnsiEscape = 0x1B;
inline constexpr char32_t kEndOfFileMark = 0x1A;  // SUB, where a DOS text ends

// The colours SGR sequences have set so far.
class AnsiColours {
  public:
    void apply(std::span<const int> parameters);
    std::uint8_t attribute() const;  // as a PC attribute byte

  private:
    int foreground_ = 7;  // PC colour, 0-15
    int background_ = 0;  // PC colour, 0-7
    bool bold_ = false;
    bool blink_ = false;
    bool reverse_ = false;
};

enum class AnsiKind : std::uint8_t { Colours, CursorForward, Other };

struct AnsiSequence {
    AnsiKind kind;
    std::size_t length;           // characters it takes, the ESC included
    std::vector<int> parameters;  // of a CSI sequence; an empty one is -1
    std::string name;             // as messages show it: "ESC[2J"
    std::string family;           // what sequences of one kind share: "ESC[J"
};

// The sequence whose ESC is characters[at].
AnsiSequence readAnsiSequence(std::span<const DecodedCharacter> characters, std::size_t at);

// Whether characters[at], an ESC, begins an SGR sequence (ESC [ digits and ; m).
bool beginsAnsiColours(std::span<const DecodedCharacter> characters, std::size_t at);

struct SauceRecord {
    std::size_t textLength;  // the bytes before it, its comments and the end-of-file mark
    std::string title;       // UTF-8, trailing blanks dropped; may be empty
};

std::optional<SauceRecord> readSauce(std::span<const std::uint8_t> raw);

}  // namespace selfdoc
