// Asking the terminal what its environment cannot say: which program it is (a terminal its
// environment does not name) and whether it decodes UTF-8 (the Linux console, whose mode no
// variable tells).
//
// The family query goes out once, after the first frame; the first answer that names a family,
// if it comes before the first key, says which sequences to use from then on. The mode probe
// goes out once, before the first frame, which then covers it: a character of two UTF-8 bytes
// at a known place and a request for the cursor's position (CPR). One column further on means
// the terminal decodes UTF-8; two mean it shows each byte as a character, and the frames go
// in the DEC set instead. Any other answer (a second or a late one, one that names no family,
// garbage, the query echoed) changes nothing.
//
// Answers are awaited from the query until the last one asked for has come (the device
// attributes' answer of the family query, which terminals give last, else the cursor
// report), until the first key, or until the answer delay passes with nothing to read.
// Meanwhile the start of a sequence waits that long for its rest instead of the Esc delay,
// so that an answer a relay (ssh, a serial line) split in parts is still one answer and its
// tail is not read as keys; only an ESC that came alone keeps its short grace, as the Esc key
// must (an answer split right after its ESC is the one split not covered). The answers themselves
// never reach the keys: the key decoder drops them as sequences that are no key, and shows them
// here first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "terminal/terminal_types.h"

namespace selfdoc {

struct TerminalQuestions {
    bool family = false;    // which program the terminal is
    bool utf8Mode = false;  // whether it decodes UTF-8
};

// What one answer changes: the sequences to use, the glyphs to send; nothing when neither.
struct TerminalAnswer {
    std::optional<TerminalSequences> sequences;
    std::optional<GlyphSet> glyphs;
    friend bool operator==(const TerminalAnswer&, const TerminalAnswer&) = default;
};

// The mode probe: the character at row 2, column 20, then CPR. The answer's row is not 1,
// where a cursor report would read as F3 with a modifier.
inline constexpr char kUtf8ModeProbe[] = "\x1B[2;20H\xC3\xA9\x1B[6n";

class TerminalIdentity {
  public:
    explicit TerminalIdentity(TerminalQuestions asked)
        : query_(asked.family ? Stage::ToSend : Stage::Done),
          probe_(asked.utf8Mode ? Stage::ToSend : Stage::Done) {}

    // What to send before this frame: the mode probe the first time, then nothing.
    std::string_view probe();
    // What to send after this frame: the family query the first time, then nothing.
    std::string_view query();
    TerminalAnswer answer(std::span<const std::uint8_t> sequence);
    // Answers asked for may still come, and the start of a sequence waits for its rest.
    bool awaiting() const { return !quiet_ && (query_ == Stage::Sent || probe_ == Stage::Sent); }
    // A key came: answers after it come too late.
    void keyRead();
    // The answer delay passed with nothing read: a sequence cut short is cut short.
    void quiet() { quiet_ = true; }

  private:
    enum class Stage : std::uint8_t { ToSend, Sent, Done };
    Stage query_;
    Stage probe_;
    bool named_ = false;  // an answer named the family
    bool quiet_ = false;
};

}  // namespace selfdoc
