/*
 * Prepares the document in memory and hands its image and title to the terminal viewer, whose
 * status becomes the result; if preparing fails, the errors are written and the viewer is never
 * started.
 */
#include "app/preview.h"

#include "app/terminal_viewer.h"
#include "image/document_image.h"
#include "pack/diagnostics.h"

namespace selfdoc {

int previewDocument(const PackRequest& request, std::ostream& errors) {
    const auto prepared = prepareDocument(request);
    if (const auto* found = std::get_if<PackErrors>(&prepared)) {
        DiagnosticWriter(errors).writeAll(*found);
        return kExitRejected;
    }
    const auto& document = std::get<PreparedDocument>(prepared);
    DiagnosticWriter before(errors);
    writeWarnings(before, document);
    // Pushes the warnings out before the viewer takes over the screen.
    errors.flush();
    const int status = showOnTerminal(DocumentImage(document.image), document.title.data());
    DiagnosticWriter after(errors);
    writeWarnings(after, document);
    return status;
}

}  // namespace selfdoc
