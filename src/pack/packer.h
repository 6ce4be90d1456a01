// What selfdoc-pack does apart from its command line, as one pipeline: the request's
// document is prepared once (read, converted, its image built and its title made), then one
// writer turns it into what goes out: a program, a page or the check report. A new kind of
// output is one more writer.
//
// Every refusal and every warning is reported to `errors` as a compiler reports them
// (diagnostics.h), and after a refusal no output file is left behind.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pack/diagnostics.h"
#include "pack/document_file.h"
#include "pack/pack_error.h"
#include "pack/text_conversion.h"
#include "pack/title_text.h"

namespace selfdoc {

inline constexpr int kExitPacked = 0;
inline constexpr int kExitRejected = 1;  // a document, title, stub or path that cannot be used
inline constexpr int kExitUsage = 2;

// The name that stands for standard input as DOCUMENT and for standard output as OUTPUT.
inline constexpr std::string_view kStandardStream = "-";

struct PackRequest {
    std::string documentPath;          // kStandardStream: standard input
    std::string outputPath;            // empty: what the writer makes goes to `out`;
                                       // kStandardStream: standard output
    std::string outputOption = "-o";   // the option that named outputPath, as messages say it
    std::optional<std::string> title;  // the document's file name when not given
    ConversionOptions conversion;
    bool warningsInReport = false;  // --check: the writer reports the warnings itself
};

// What every writer is made from.
struct PreparedDocument {
    std::string documentName;            // as messages name it
    std::optional<FileIdentity> source;  // the document's file, which no output may replace
    TitleText title;
    ConvertedText converted;          // the stored text, its replacements and columns
    std::vector<std::uint8_t> image;  // the DocumentImage of the stored text
};

// What a writer makes: the bytes of a file and the permissions it is created with, less the
// umask.
struct WrittenOutput {
    std::vector<std::uint8_t> bytes;
    unsigned mode = 0;
};

using Writer = std::function<Outcome<WrittenOutput>(const PreparedDocument&)>;

inline constexpr unsigned kProgramMode = 0777;
inline constexpr unsigned kPageMode = 0666;

// Every error a preparation found: the title's, then the document's in the order of the file.
using PackErrors = std::vector<PackError>;

// Reads and converts the document, builds its image and makes the title.
std::variant<PreparedDocument, PackErrors> prepareDocument(const PackRequest& request);
// The same once the document's `bytes` are read (its file is not known).
std::variant<PreparedDocument, PackErrors> prepareDocument(const PackRequest& request,
                                                           std::span<const std::uint8_t> bytes);

// How messages name the document of `request`.
std::string documentName(const PackRequest& request);

// The warnings of a prepared document, each with its place.
void writeWarnings(DiagnosticWriter& diagnostics, const PreparedDocument& document);

// Prepares the request's document, hands it to `writer` and writes what that makes to
// request.outputPath (or to `out` when there is none). Answers the exit status.
int runPacker(const PackRequest& request, const Writer& writer, std::ostream& out,
              std::ostream& errors);

}  // namespace selfdoc
