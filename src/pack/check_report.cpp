/*
 * Builds the text of a successful check: the notes on the document, a line that it is valid, and
 * its summary. The function that checkReportWriter returns merges look-alike remarks and warnings
 * into one sorted list and sends it through a single DiagnosticWriter, so each kind of advice is
 * given once in the report.
 */
#include "pack/check_report.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "base/utf8_encoder.h"
#include "pack/character_names.h"
#include "pack/diagnostics.h"
#include "pack/document_summary.h"
#include "pack/document_warnings.h"
#include "pc/cp437.h"

namespace selfdoc {
namespace {

// Each character --transliterate wrote as a look-alike, at its place.
std::vector<PackError> lookAlikesWritten(const ConvertedText& converted) {
    std::vector<PackError> listed;
    for (const Replacement& r : converted.replacements) {
        std::string original;
        appendUtf8(original, r.codePoint);
        std::string written;
        // The written form is code page 437 and may be several bytes, so each byte is turned into
        // its UTF-8 glyph for the message.
        for (const char byte : r.written) {
            written += cp437::utf8Glyph(static_cast<std::uint8_t>(byte));
        }
        listed.emplace_back(
            r.line, r.column,
            codePointName(r.codePoint) + " '" + original + "' written as '" + written + "'",
            std::string(), Advice{}, Severity::Remark);
    }
    return listed;
}

}  // namespace

Writer checkReportWriter() {
    return [](const PreparedDocument& document) -> Outcome<WrittenOutput> {
        auto notes = lookAlikesWritten(document.converted);
        for (auto& warning : documentWarnings(document.converted)) {
            notes.push_back(std::move(warning));
        }
        // The sort is stable: where comesBefore puts neither of two notes first, remarks stay
        // ahead of warnings, as gathered.
        std::stable_sort(notes.begin(), notes.end(), comesBefore);
        std::ostringstream report;
        DiagnosticWriter diagnostics(report);
        for (const auto& note : notes) {
            diagnostics.write(about(document.documentName, note));
        }
        report << escapedForTerminal(document.documentName) << ": a valid document\n"
               << formatSummary(summarizeDocument(document.converted.text));
        const std::string text = report.str();
        return WrittenOutput{{text.begin(), text.end()}, 0};
    };
}

}  // namespace selfdoc
