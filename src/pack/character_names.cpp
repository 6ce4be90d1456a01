#include "pack/character_names.h"

#include <cstdio>

namespace selfdoc {

std::string hexDigits(std::uint8_t byte) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X", byte);
    return buffer;
}

std::string hexByte(std::uint8_t byte) {
    return "0x" + hexDigits(byte);
}

std::string codePointName(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

}  // namespace selfdoc
