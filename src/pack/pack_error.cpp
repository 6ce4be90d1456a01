#include "pack/pack_error.h"

namespace selfdoc {

std::string formatDiagnostic(std::string_view file, const PackError& error) {
    std::string out(file);
    if (error.line != 0) {
        out += ':' + std::to_string(error.line) + ':' + std::to_string(error.column);
    }
    out += ": ";
    out += error.message;
    return out;
}

}  // namespace selfdoc
