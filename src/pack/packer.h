// The two things selfdoc-pack does, apart from its command line: pack a document into a
// copy of the viewer stub, or check a document and summarise it. Every refusal is written to
// `errors` as "selfdoc-pack: FILE:LINE:COLUMN: what is wrong" (without the place where
// there is none), and no output file is left behind.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack_error.h"
#include "pack/targets.h"
#include "pack/text_conversion.h"
#include "pack/title_text.h"

namespace selfdoc {

inline constexpr int kExitPacked = 0;
inline constexpr int kExitRejected = 1;  // a document, title, stub or path that cannot be used
inline constexpr int kExitUsage = 2;

inline constexpr std::string_view kPackerName = "selfdoc-pack";

struct PackRequest {
    std::string documentPath;
    std::string outputPath;            // unused when checking
    std::optional<std::string> title;  // the document's file name when not given
    ConversionOptions conversion;
};

// What every output is made from: the title and the image of the request's document.
struct PreparedDocument {
    TitleText title;
    std::vector<std::uint8_t> image;
};

// Converts the title and the document and builds the image; a refusal is reported to
// `errors` and answers nothing.
std::optional<PreparedDocument> prepareDocument(const PackRequest& request, std::ostream& errors);

// Reports a refusal of `subject` and answers the exit status for it.
int reportRejection(std::ostream& errors, std::string_view subject, const PackError& error);

// Writes the packed program for `target` to request.outputPath. Answers the exit status.
int packDocument(const PackRequest& request, const Target& target, std::ostream& errors);

// Validates the document (and the title, if one is given) and prints its summary to `out`.
// Answers the exit status.
int checkDocument(const PackRequest& request, std::ostream& out, std::ostream& errors);

}  // namespace selfdoc
