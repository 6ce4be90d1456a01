/*
 * Fills in diagnostics; the first subject given to an error stays, so an outer step cannot
 * overwrite a more precise one.
 */
#include "pack/pack_error.h"

namespace selfdoc {

PackError about(std::string subject, PackError error) {
    if (error.subject.empty()) {
        error.subject = std::move(subject);
    }
    return error;
}

PackError warningAt(std::size_t line, std::size_t column, std::string message, Advice advice) {
    return PackError{line, column, std::move(message), {}, std::move(advice), Severity::Warning};
}

}  // namespace selfdoc
