/*
 * Turns PackError entries into output lines, each led by its place. DiagnosticWriter remembers in
 * advised_ which kinds of advice it has written, so one writer must serve a whole run if each note
 * is to appear once.
 */
#include "pack/diagnostics.h"

#include "pack/character_names.h"

namespace selfdoc {
namespace {

std::string placeOf(const PackError& diagnostic) {
    std::string place = diagnostic.subject.empty() ? std::string(kPackerName) : diagnostic.subject;
    if (diagnostic.line != 0) {
        place += ':' + std::to_string(diagnostic.line) + ':' + std::to_string(diagnostic.column);
    }
    return place;
}

const char* label(Severity severity) {
    switch (severity) {
        case Severity::Warning:
            return "warning: ";
        case Severity::Remark:
            return "";
        case Severity::Error:
            break;
    }
    return "error: ";
}

}  // namespace

std::string formatDiagnostic(const PackError& diagnostic) {
    // Escaping comes after joining, so a line feed in a subject or message becomes \x0A and cannot
    // begin a second line.
    return escapedForTerminal(placeOf(diagnostic) + ": " + label(diagnostic.severity) +
                              diagnostic.message);
}

void DiagnosticWriter::write(const PackError& diagnostic) {
    out_ << formatDiagnostic(diagnostic) << '\n';
    const auto kind = static_cast<std::size_t>(diagnostic.advice.kind);
    // std::bitset::test throws for a position past its size, so every AdviceKind must stay below
    // the size of advised_.
    if (diagnostic.advice.kind == AdviceKind::None || advised_.test(kind)) {
        return;
    }
    advised_.set(kind);
    out_ << escapedForTerminal(placeOf(diagnostic) + ": note: " + diagnostic.advice.text) << '\n';
}

void DiagnosticWriter::writeAll(const std::vector<PackError>& diagnostics) {
    std::size_t errors = 0;
    for (const PackError& diagnostic : diagnostics) {
        // Only errors count towards the limit; warnings and remarks after it are still written.
        // The loop goes on so that the count is complete: 23 errors give 20 lines and "and 3 more
        // errors".
        if (diagnostic.severity == Severity::Error && ++errors > kMaxErrorsShown) {
            continue;
        }
        write(diagnostic);
    }
    if (errors > kMaxErrorsShown) {
        const std::size_t more = errors - kMaxErrorsShown;
        out_ << kPackerName << ": and " << more << " more error" << (more == 1 ? "" : "s") << '\n';
    }
}

}  // namespace selfdoc
