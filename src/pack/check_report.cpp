#include "pack/check_report.h"

#include <string>

#include "pack/document_summary.h"

namespace selfdoc {

Writer checkReportWriter() {
    return [](const PreparedDocument& document) -> Outcome<WrittenOutput> {
        const std::string text = document.documentPath + ": a valid document\n" +
                                 formatSummary(summarizeDocument(document.storedText));
        return WrittenOutput{{text.begin(), text.end()}, 0};
    };
}

}  // namespace selfdoc
