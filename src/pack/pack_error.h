// What the packer says when it refuses something: a message and, where one exists, the
// place in the document it is about (1-based line and column; 0 when there is none).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace selfdoc {

struct PackError {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;

    bool operator==(const PackError&) const = default;
};

// Either the thing asked for or the reason it could not be made.
template <typename T>
using Outcome = std::variant<T, PackError>;

// "FILE:LINE:COLUMN: message", or "FILE: message" when the error has no place.
std::string formatDiagnostic(std::string_view file, const PackError& error);

}  // namespace selfdoc
