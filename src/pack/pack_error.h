// The packer's one error shape: what is wrong, about what (the document, the title, the
// output, a built-in part) and, where one exists, the place in it (1-based line and column;
// 0 when there is none). Every step answers an Outcome: the thing asked for or a PackError.
// Steps below the pipeline leave the subject empty; the pipeline names it.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace selfdoc {

inline constexpr std::string_view kPackerName = "selfdoc-pack";

struct PackError {
    PackError() = default;
    PackError(std::size_t atLine, std::size_t atColumn, std::string what, std::string about = {})
        : line(atLine), column(atColumn), message(std::move(what)), subject(std::move(about)) {}

    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;
    std::string subject;

    bool operator==(const PackError&) const = default;
};

// Either the thing asked for or the reason it could not be made.
template <typename T>
using Outcome = std::variant<T, PackError>;

// An Outcome of a step that makes nothing.
using Status = Outcome<std::monostate>;

// The error about `subject`, unless it names one already.
PackError about(std::string subject, PackError error);

// "SUBJECT:LINE:COLUMN: message", or "SUBJECT: message" when the error has no place.
std::string formatDiagnostic(const PackError& error);

// Writes kPackerName, ": " and the diagnostic as one line to `errors`.
void report(std::ostream& errors, const PackError& error);

}  // namespace selfdoc
