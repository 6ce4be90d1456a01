// How the packer's messages name bytes and characters: 0x1B, U+2190.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace selfdoc {

std::string hexDigits(std::uint8_t byte);  // "1B"
std::string hexByte(std::uint8_t byte);    // "0x1B"
std::string codePointName(char32_t cp);    // "U+001B", "U+1F600"

// `text` safe to show on a terminal: UTF-8 characters as they are, but control characters
// (C0, DEL, C1) and bytes that are no UTF-8 as \xHH.
std::string escapedForTerminal(std::string_view text);

}  // namespace selfdoc
