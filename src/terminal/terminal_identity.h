// Asking the terminal which program it is, for a terminal its environment does not name: the
// query goes out once, with the first frame; the first answer that names a family, if it
// comes before the first key, says which sequences to use from then on. Any other answer (a
// second or a late one, one that names no family, garbage, the query echoed) changes nothing.
// The answers themselves never reach the keys: the key decoder drops them as sequences that
// are no key, and shows them here first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "terminal/terminal_types.h"

namespace selfdoc {

class TerminalIdentity {
  public:
    explicit TerminalIdentity(bool ask) : state_(ask ? State::ToSend : State::Done) {}

    // What to send after this frame: the query the first time, then nothing.
    std::string_view query();
    // The sequences of the family `sequence` names, when it is the answer waited for.
    std::optional<TerminalSequences> answer(std::span<const std::uint8_t> sequence);
    // A key came: answers after it come too late.
    void keyRead() { state_ = State::Done; }

  private:
    enum class State : std::uint8_t { ToSend, Sent, Done };
    State state_;
};

}  // namespace selfdoc
