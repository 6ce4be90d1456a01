#include "pack/packer.h"

#include <filesystem>

#include "pack/image_builder.h"
#include "pack/output_file.h"

namespace selfdoc {
namespace {

Outcome<TitleText> titleFor(const PackRequest& request) {
    if (request.title) {
        auto title = makeTitleText(*request.title, request.conversion);
        if (auto* error = std::get_if<PackError>(&title)) {
            return about("--title \"" + *request.title + "\"", std::move(*error));
        }
        return title;
    }
    return titleFromFileName(std::filesystem::path(request.documentPath).filename().string());
}

}  // namespace

Outcome<PreparedDocument> prepareDocument(const PackRequest& request) {
    auto title = titleFor(request);
    if (auto* error = std::get_if<PackError>(&title)) {
        return std::move(*error);
    }
    const auto file = readDocumentFile(request.documentPath);
    if (const auto* error = std::get_if<PackError>(&file)) {
        return about(request.documentPath, *error);
    }
    const auto& document = std::get<DocumentFile>(file);
    auto stored = convertText(document.bytes, request.conversion);
    if (auto* error = std::get_if<PackError>(&stored)) {
        return about(request.documentPath, std::move(*error));
    }
    auto& text = std::get<std::vector<std::uint8_t>>(stored);
    auto image = buildImage(text);
    if (auto* error = std::get_if<PackError>(&image)) {
        return about(request.documentPath, std::move(*error));
    }
    return PreparedDocument{request.documentPath, document.identity, std::get<TitleText>(title),
                            std::move(text), std::get<std::vector<std::uint8_t>>(std::move(image))};
}

int runPacker(const PackRequest& request, const Writer& writer, std::ostream& out,
              std::ostream& errors) {
    const auto prepared = prepareDocument(request);
    if (const auto* error = std::get_if<PackError>(&prepared)) {
        report(errors, *error);
        return kExitRejected;
    }
    const auto written = writer(std::get<PreparedDocument>(prepared));
    if (const auto* error = std::get_if<PackError>(&written)) {
        report(errors, *error);
        return kExitRejected;
    }
    const auto& output = std::get<WrittenOutput>(written);
    if (request.outputPath.empty()) {
        out.write(reinterpret_cast<const char*>(output.bytes.data()),
                  static_cast<std::streamsize>(output.bytes.size()));
        return kExitPacked;
    }
    const auto stored = writeOutputFile(request.outputPath, output.bytes, output.mode,
                                        std::get<PreparedDocument>(prepared).source);
    if (const auto* error = std::get_if<PackError>(&stored)) {
        report(errors, about(request.outputPath, *error));
        return kExitRejected;
    }
    return kExitPacked;
}

}  // namespace selfdoc
