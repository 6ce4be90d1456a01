#include "terminal/terminal_identity.h"

#include "terminal/terminal_profile.h"

namespace selfdoc {

std::string_view TerminalIdentity::query() {
    if (state_ != State::ToSend) {
        return {};
    }
    state_ = State::Sent;
    return kIdentifyQuery;
}

std::optional<TerminalSequences> TerminalIdentity::answer(std::span<const std::uint8_t> sequence) {
    if (state_ != State::Sent) {
        return std::nullopt;
    }
    const TerminalFamily family = answeredFamily(sequence);
    if (family == TerminalFamily::Unknown) {
        return std::nullopt;
    }
    state_ = State::Done;
    return familySequences(family);
}

}  // namespace selfdoc
