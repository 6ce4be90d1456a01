// The packer's one diagnostic shape: what is wrong (or likely a slip), about what (the
// document, the title, the output, a built-in part) and, where one exists, the place in it
// (1-based line and column; 0 when there is none). Every step answers an Outcome: the thing
// asked for or a PackError. Steps below the pipeline leave the subject empty; the pipeline
// names it.
//
// Advice ("try --encoding windows-1252") is kept apart from the message: the same advice
// often fits many diagnostics of one run, and is said once (diagnostics.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace selfdoc {

inline constexpr std::string_view kPackerName = "selfdoc-pack";

enum class Severity : std::uint8_t {
    Error,
    Warning,
    Remark,  // a fact --check lists (a look-alike written), shown without a label
};

// One kind a run gives its note for only once, whatever the text.
enum class AdviceKind : std::uint8_t {
    None,
    Encoding,       // the file looks like another character set
    Transliterate,  // --transliterate has look-alikes
    NoMarkup,       // --no-markup stores every '~' as text, '~~' is one
    FromAnsi,       // --from ansi reads colour codes
};

struct Advice {
    AdviceKind kind = AdviceKind::None;
    std::string text;

    bool operator==(const Advice&) const = default;
};

struct PackError {
    PackError() = default;
    PackError(std::size_t atLine, std::size_t atColumn, std::string what, std::string about = {},
              Advice advised = {}, Severity is = Severity::Error)
        : line(atLine),
          column(atColumn),
          message(std::move(what)),
          subject(std::move(about)),
          advice(std::move(advised)),
          severity(is) {}

    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;
    std::string subject;
    Advice advice;
    Severity severity = Severity::Error;

    bool operator==(const PackError&) const = default;
};

// Either the thing asked for or the reason it could not be made.
template <typename T>
using Outcome = std::variant<T, PackError>;

// An Outcome of a step that makes nothing.
using Status = Outcome<std::monostate>;

// The error about `subject`, unless it names one already.
PackError about(std::string subject, PackError error);

// Whether `a` stands before `b` in the file: by line, then column.
inline bool comesBefore(const PackError& a, const PackError& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// A warning at a place, with its advice.
PackError warningAt(std::size_t line, std::size_t column, std::string message, Advice advice = {});

}  // namespace selfdoc
