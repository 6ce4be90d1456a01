#include "pack/check_report.h"

#include <string>

#include "pack/character_names.h"
#include "pack/document_summary.h"
#include "pack/document_warnings.h"

namespace selfdoc {

Writer checkReportWriter() {
    return [](const PreparedDocument& document) -> Outcome<WrittenOutput> {
        std::string text;
        for (const auto& note : documentWarnings(document.converted)) {
            text += escapedForTerminal(formatDiagnostic(about(document.documentName, note))) + '\n';
        }
        text += escapedForTerminal(document.documentName) + ": a valid document\n" +
                formatSummary(summarizeDocument(document.converted.text));
        return WrittenOutput{{text.begin(), text.end()}, 0};
    };
}

}  // namespace selfdoc
