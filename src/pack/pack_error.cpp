#include "pack/pack_error.h"

#include "pack/character_names.h"

namespace selfdoc {

PackError about(std::string subject, PackError error) {
    if (error.subject.empty()) {
        error.subject = std::move(subject);
    }
    return error;
}

std::string formatDiagnostic(const PackError& error) {
    std::string out = error.subject;
    if (error.line != 0) {
        out += ':' + std::to_string(error.line) + ':' + std::to_string(error.column);
    }
    out += ": ";
    out += error.message;
    return out;
}

void report(std::ostream& errors, const PackError& error) {
    errors << kPackerName << ": " << escapedForTerminal(formatDiagnostic(error)) << '\n';
}

}  // namespace selfdoc
