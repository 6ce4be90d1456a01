// How the packer's messages name bytes and characters: 0x1B, U+2190.
#pragma once

#include <cstdint>
#include <string>

namespace selfdoc {

std::string hexDigits(std::uint8_t byte);  // "1B"
std::string hexByte(std::uint8_t byte);    // "0x1B"
std::string codePointName(char32_t cp);    // "U+001B", "U+1F600"

}  // namespace selfdoc
