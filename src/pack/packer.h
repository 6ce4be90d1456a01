// What selfdoc-pack does apart from its command line, as one pipeline: the request's
// document is prepared once (read, converted, its image built and its title made), then one
// writer turns it into what goes out: a program, a page or the check report. A new kind of
// output is one more writer.
//
// Every refusal is reported to `errors` as "selfdoc-pack: SUBJECT:LINE:COLUMN: what is
// wrong" (without the place where there is none), and no output file is left behind.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pack/document_file.h"
#include "pack/pack_error.h"
#include "pack/text_conversion.h"
#include "pack/title_text.h"

namespace selfdoc {

inline constexpr int kExitPacked = 0;
inline constexpr int kExitRejected = 1;  // a document, title, stub or path that cannot be used
inline constexpr int kExitUsage = 2;

struct PackRequest {
    std::string documentPath;
    std::string outputPath;            // empty: what the writer makes goes to `out`
    std::optional<std::string> title;  // the document's file name when not given
    ConversionOptions conversion;
};

// What every writer is made from.
struct PreparedDocument {
    std::string documentPath;
    std::optional<FileIdentity> source;  // the document's file, which no output may replace
    TitleText title;
    std::vector<std::uint8_t> storedText;  // code page 437, every line ended by CR LF
    std::vector<std::uint8_t> image;       // the DocumentImage of storedText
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

// Reads and converts the document, builds its image and makes the title.
Outcome<PreparedDocument> prepareDocument(const PackRequest& request);

// Prepares the request's document, hands it to `writer` and writes what that makes to
// request.outputPath (or to `out` when there is none). Answers the exit status.
int runPacker(const PackRequest& request, const Writer& writer, std::ostream& out,
              std::ostream& errors);

}  // namespace selfdoc
