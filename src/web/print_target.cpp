#include "web/print_target.h"

#include <array>
#include <cstring>
#include <string_view>

namespace selfdoc::web {
namespace {

constexpr std::array<std::string_view, 4> kPrinterNames{"LPT1", "LPT2", "LPT3", "PRN"};
// Bytes a downloaded file's name cannot hold on the readers' systems.
constexpr std::string_view kRefusedBytes{"/\\:*?\"<>|"};

std::uint8_t upper(std::uint8_t c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

bool isPrinterName(const std::uint8_t* name, std::size_t length) {
    if (length > 0 && name[length - 1] == ':') {
        --length;
    }
    for (std::string_view printer : kPrinterNames) {
        if (printer.size() != length) {
            continue;
        }
        std::size_t i = 0;
        while (i < length && upper(name[i]) == static_cast<std::uint8_t>(printer[i])) {
            ++i;
        }
        if (i == length) {
            return true;
        }
    }
    return false;
}

}  // namespace

PrintTarget printTarget(const std::uint8_t* name) {
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(name));
    if (isPrinterName(name, length)) {
        return PrintTarget::Printer;
    }
    bool onlyDotsAndSpaces = true;
    for (std::size_t i = 0; i < length; ++i) {
        if (name[i] < 0x20 || kRefusedBytes.find(static_cast<char>(name[i])) != std::string_view::npos) {
            return PrintTarget::None;
        }
        onlyDotsAndSpaces = onlyDotsAndSpaces && (name[i] == '.' || name[i] == ' ');
    }
    return onlyDotsAndSpaces ? PrintTarget::None : PrintTarget::Download;
}

}  // namespace selfdoc::web
