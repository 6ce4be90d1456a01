#include "terminal/terminal_identity.h"

#include "terminal/terminal_profile.h"

namespace selfdoc {
namespace {

// The column right after the probe's character when it takes one cell, 1-based as CPR
// counts; one more when its two bytes take a cell each.
constexpr int kColumnAfterOneCell = 21;

std::string_view textOf(std::span<const std::uint8_t> sequence) {
    return {reinterpret_cast<const char*>(sequence.data()), sequence.size()};
}

// CSI, anything, c: the answer to DA or DA2, whatever its parameters.
bool isDeviceAttributes(std::string_view text) {
    return text.size() > 2 && text.starts_with("\x1B[") && text.ends_with('c');
}

// The column of a cursor report, CSI row ; column R; nullopt for anything else.
std::optional<int> reportedColumn(std::string_view text) {
    if (text.size() < 4 || !text.starts_with("\x1B[") || !text.ends_with('R')) {
        return std::nullopt;
    }
    const std::string_view fields = text.substr(2, text.size() - 3);
    int numbers = 0;
    int column = 0;
    int digits = 0;  // of the number being read
    for (const char c : fields) {
        if (c == ';' && digits > 0 && numbers == 0) {
            ++numbers;
            digits = 0;
            column = 0;
        } else if (c >= '0' && c <= '9' && digits < 5) {
            column = column * 10 + (c - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (numbers != 1 || digits == 0) {
        return std::nullopt;
    }
    return column;
}

}  // namespace

std::string_view TerminalIdentity::probe() {
    if (probe_ != Stage::ToSend) {
        return {};
    }
    probe_ = Stage::Sent;
    return kUtf8ModeProbe;
}

std::string_view TerminalIdentity::query() {
    if (query_ != Stage::ToSend) {
        return {};
    }
    query_ = Stage::Sent;
    return kIdentifyQuery;
}

TerminalAnswer TerminalIdentity::answer(std::span<const std::uint8_t> sequence) {
    const std::string_view text = textOf(sequence);
    TerminalAnswer changes;
    if (probe_ == Stage::Sent) {
        if (const std::optional<int> column = reportedColumn(text)) {
            probe_ = Stage::Done;
            if (*column == kColumnAfterOneCell) {
                changes.glyphs = GlyphSet::Utf8;
            } else if (*column == kColumnAfterOneCell + 1) {
                changes.glyphs = GlyphSet::DecGraphics;
            }
            return changes;
        }
    }
    if (query_ != Stage::Sent) {
        return changes;
    }
    const TerminalFamily family = answeredFamily(sequence);
    if (!named_ && family != TerminalFamily::Unknown) {
        named_ = true;
        changes.sequences = familySequences(family);
    }
    if (isDeviceAttributes(text)) {
        query_ = Stage::Done;  // the last answer a terminal gives to the query
    }
    return changes;
}

void TerminalIdentity::keyRead() {
    if (query_ == Stage::Sent) {
        query_ = Stage::Done;
    }
    if (probe_ == Stage::Sent) {
        probe_ = Stage::Done;
    }
}

}  // namespace selfdoc
