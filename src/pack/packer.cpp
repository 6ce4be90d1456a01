#include "pack/packer.h"

#include <filesystem>
#include <vector>

#include "pack/document_file.h"
#include "pack/document_summary.h"
#include "pack/image_builder.h"
#include "pack/output_file.h"
#include "pack/stub_patcher.h"
#include "pack/title_text.h"

namespace selfdoc {
namespace {

int reject(std::ostream& errors, std::string_view subject, const PackError& error) {
    errors << kPackerName << ": " << formatDiagnostic(subject, error) << '\n';
    return kExitRejected;
}

std::string titleSubject(const std::string& title) {
    return "--title \"" + title + "\"";
}

Outcome<TitleText> titleFor(const PackRequest& request) {
    if (request.title) {
        return makeTitleText(*request.title, request.conversion);
    }
    return titleFromFileName(std::filesystem::path(request.documentPath).filename().string());
}

// The document converted to stored text, within the limits; errors already reported.
std::optional<std::vector<std::uint8_t>> storedDocument(const PackRequest& request,
                                                        std::ostream& errors) {
    auto raw = readDocumentFile(request.documentPath);
    if (const auto* error = std::get_if<PackError>(&raw)) {
        reject(errors, request.documentPath, *error);
        return std::nullopt;
    }
    auto stored = convertText(std::get<std::vector<std::uint8_t>>(raw), request.conversion);
    if (const auto* error = std::get_if<PackError>(&stored)) {
        reject(errors, request.documentPath, *error);
        return std::nullopt;
    }
    return std::get<std::vector<std::uint8_t>>(std::move(stored));
}

}  // namespace

std::optional<PreparedDocument> prepareDocument(const PackRequest& request, std::ostream& errors) {
    auto title = titleFor(request);
    if (const auto* error = std::get_if<PackError>(&title)) {
        reject(errors, titleSubject(request.title.value_or("")), *error);
        return std::nullopt;
    }
    const auto stored = storedDocument(request, errors);
    if (!stored) {
        return std::nullopt;
    }
    auto image = buildImage(*stored);
    if (const auto* error = std::get_if<PackError>(&image)) {
        reject(errors, request.documentPath, *error);
        return std::nullopt;
    }
    return PreparedDocument{std::get<TitleText>(std::move(title)),
                            std::get<std::vector<std::uint8_t>>(std::move(image))};
}

int reportRejection(std::ostream& errors, std::string_view subject, const PackError& error) {
    return reject(errors, subject, error);
}

int packDocument(const PackRequest& request, const Target& target, std::ostream& errors) {
    const auto prepared = prepareDocument(request, errors);
    if (!prepared) {
        return kExitRejected;
    }
    const auto program = target.write(target.stub, prepared->title, prepared->image);
    if (const auto* error = std::get_if<PackError>(&program)) {
        return reject(errors, "built-in " + std::string(target.name) + " viewer stub", *error);
    }
    if (auto failure = writeOutputFile(
            request.outputPath, std::get<std::vector<std::uint8_t>>(program), kExecutableMode)) {
        return reject(errors, request.outputPath, PackError{0, 0, *failure});
    }
    return kExitPacked;
}

int checkDocument(const PackRequest& request, std::ostream& out, std::ostream& errors) {
    if (request.title) {
        const auto title = makeTitleText(*request.title, request.conversion);
        if (const auto* error = std::get_if<PackError>(&title)) {
            return reject(errors, titleSubject(*request.title), *error);
        }
    }
    const auto stored = storedDocument(request, errors);
    if (!stored) {
        return kExitRejected;
    }
    const auto image = buildImage(*stored);
    if (const auto* error = std::get_if<PackError>(&image)) {
        return reject(errors, request.documentPath, *error);
    }
    out << request.documentPath << ": a valid document\n"
        << formatSummary(summarizeDocument(*stored));
    return kExitPacked;
}

}  // namespace selfdoc
