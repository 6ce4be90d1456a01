/*
 * Carries one request from the document's bytes to the stored output. runPacker prepares the
 * document, reports its warnings, calls the writer and stores the bytes it made, stopping with
 * kExitRejected at the first stage that fails. Preparation comes in two layers: one reads the file
 * or standard input, the other works on bytes alone and gathers the faults of title, text and
 * image, so that one run shows them together. Faults travel as values in variants, and runPacker
 * writes them out through a single DiagnosticWriter.
 */
#include "pack/packer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/write_all.h"
#include "pack/ansi_text.h"
#include "pack/diagnostics.h"
#include "pack/document_warnings.h"
#include "pack/image_builder.h"
#include "pack/output_file.h"

namespace selfdoc {
namespace {

constexpr std::string_view kStandardInputName = "<stdin>";

// Answers nullopt and fills `title`, or answers the fault and leaves `title` as it was.
std::optional<PackError> titleError(const PackRequest& request, TitleText& title) {
    if (!request.title) {
        const bool piped = request.documentPath == kStandardStream;
        // Only the last part of the path counts, so docs/readme.txt is titled from readme.txt.
        // Standard input has no name, and an empty one is passed for it.
        title = titleFromFileName(
            piped ? std::string()
                  : std::filesystem::path(request.documentPath).filename().string());
        return std::nullopt;
    }
    auto made = makeTitleText(*request.title, request.conversion);
    if (auto* error = std::get_if<PackError>(&made)) {
        // An option is no file, so the packer names it, as a compiler names its options.
        error->message = "--title \"" + *request.title + "\": " + error->message;
        return std::move(*error);
    }
    title = std::get<TitleText>(made);
    return std::nullopt;
}

// Line and column are 0 because the fault has no place in the document. The text begins with the
// option as the user gave it, as in "-o -: standard output is a terminal; ...".
PackError refusedOutput(const PackRequest& request, const std::string& why) {
    return PackError{0, 0, request.outputOption + " " + request.outputPath + ": " + why};
}

// What the writer made, on standard output.
Status writeStandardOutput(const PackRequest& request, const WrittenOutput& output) {
    // strerror reads errno, so no call that may change errno belongs between the failed write and
    // the message.
    if (!writeAll(STDOUT_FILENO, output.bytes)) {
        return refusedOutput(request, std::string("cannot write: ") + std::strerror(errno));
    }
    return std::monostate{};
}

}  // namespace

std::string documentName(const PackRequest& request) {
    return request.documentPath == kStandardStream ? std::string(kStandardInputName)
                                                   : request.documentPath;
}

std::variant<PreparedDocument, PackErrors> prepareDocument(const PackRequest& request) {
    auto file = request.documentPath == kStandardStream ? readDocumentDescriptor(STDIN_FILENO)
                                                        : readDocumentFile(request.documentPath);
    if (auto* error = std::get_if<PackError>(&file)) {
        PackErrors errors;
        TitleText unused;
        // The title is checked even though the document could not be read, so the user learns of
        // both faults in one run. The title made here is thrown away.
        if (auto titleFault = titleError(request, unused)) {
            errors.push_back(std::move(*titleFault));
        }
        errors.push_back(about(documentName(request), std::move(*error)));
        return errors;
    }
    auto& document = std::get<DocumentFile>(file);
    auto prepared = prepareDocument(request, document.bytes);
    // The overload for bytes cannot know the file, so its identity is added afterwards. runPacker
    // hands it to writeOutputFile.
    if (auto* made = std::get_if<PreparedDocument>(&prepared)) {
        made->source = document.identity;
    }
    return prepared;
}

std::variant<PreparedDocument, PackErrors> prepareDocument(const PackRequest& request,
                                                           std::span<const std::uint8_t> bytes) {
    PackErrors errors;
    PreparedDocument prepared;
    prepared.documentName = documentName(request);
    // Art carries its title in its SAUCE record, which is no part of the picture.
    PackRequest titled = request;
    if (request.conversion.fromAnsi) {
        // The span is narrowed before convertDocument sees it; otherwise the record would be
        // converted as if it were text. A title from the request wins over the record's, and an
        // empty one in the record counts as none. Only the copy `titled` is changed, as the
        // request is const.
        if (const auto sauce = readSauce(bytes)) {
            bytes = bytes.first(sauce->textLength);
            if (!titled.title && !sauce->title.empty()) {
                titled.title = sauce->title;
            }
        }
    }
    if (auto error = titleError(titled, prepared.title)) {
        errors.push_back(std::move(*error));
    }
    prepared.converted = convertDocument(bytes, request.conversion);
    for (auto& error : prepared.converted.errors) {
        errors.push_back(about(prepared.documentName, std::move(error)));
    }
    // The loop above has moved the errors out, so what is left are emptied entries; they are
    // dropped so that `converted` does not carry them on.
    prepared.converted.errors.clear();
    // Built even after conversion errors, so that a fault of the image is reported in the same run
    // as those.
    auto image = buildImage(prepared.converted.text);
    if (auto* error = std::get_if<PackError>(&image)) {
        // buildImage counts lines and columns in the stored text, while the user needs places in
        // the file. The column goes first, because fileColumn needs the stored line number that
        // the next statement overwrites.
        error->column = prepared.converted.fileColumn(error->line, error->column);
        error->line = prepared.converted.fileLine(error->line);
        errors.push_back(about(prepared.documentName, std::move(*error)));
    }
    if (!errors.empty()) {
        return errors;
    }
    // This get cannot fail: had buildImage answered an error, it would be in `errors` and the
    // function would have returned above.
    prepared.image = std::get<std::vector<std::uint8_t>>(std::move(image));
    return prepared;
}

void writeWarnings(DiagnosticWriter& diagnostics, const PreparedDocument& document) {
    for (const auto& warning : documentWarnings(document.converted)) {
        diagnostics.write(about(document.documentName, warning));
    }
}

int runPacker(const PackRequest& request, const Writer& writer, std::ostream& out,
              std::ostream& errors) {
    DiagnosticWriter diagnostics(errors);
    // A program's bytes on a terminal would only garble the screen.
    if (request.outputPath == kStandardStream && ::isatty(STDOUT_FILENO)) {
        diagnostics.write(refusedOutput(request,
                                        "standard output is a terminal; redirect it to "
                                        "a file or a pipe"));
        return kExitRejected;
    }
    const auto prepared = prepareDocument(request);
    if (const auto* found = std::get_if<PackErrors>(&prepared)) {
        diagnostics.writeAll(*found);
        return kExitRejected;
    }
    const auto& document = std::get<PreparedDocument>(prepared);
    // Written before the writer runs, so the warnings are shown even if it then refuses the
    // document.
    if (!request.warningsInReport) {
        writeWarnings(diagnostics, document);
    }
    const auto written = writer(document);
    if (const auto* error = std::get_if<PackError>(&written)) {
        diagnostics.write(*error);
        return kExitRejected;
    }
    const auto& output = std::get<WrittenOutput>(written);
    // Starts as success; only the branches for standard output and for a file can replace it with
    // an error.
    Status stored = std::monostate{};
    if (request.outputPath.empty()) {
        out.write(reinterpret_cast<const char*>(output.bytes.data()),
                  static_cast<std::streamsize>(output.bytes.size()));
        out.flush();
    } else if (request.outputPath == kStandardStream) {
        stored = writeStandardOutput(request, output);
    } else {
        stored = writeOutputFile(request.outputPath, output.bytes, output.mode, document.source);
        // Errors from writeOutputFile get the path added here. Those of writeStandardOutput
        // already name the option and path through refusedOutput, so they are left alone.
        if (auto* error = std::get_if<PackError>(&stored)) {
            *error = about(request.outputPath, std::move(*error));
        }
    }
    if (const auto* error = std::get_if<PackError>(&stored)) {
        diagnostics.write(*error);
        return kExitRejected;
    }
    return kExitPacked;
}

}  // namespace selfdoc
