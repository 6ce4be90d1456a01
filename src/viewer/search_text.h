// The text a search looks for, as the last Find left it in the search field: what Continue
// looks for again and what the window marks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "viewer/viewer_state.h"

namespace selfdoc {

// `length` bytes (at most a field's capacity), letters already capitals; empty when its first
// byte is zero.
struct SearchText {
    const std::uint8_t* bytes;
    std::uint16_t length;
};

// The search text the last Find stored in the viewer.
inline SearchText storedSearchText(const Viewer& viewer) {
    return {viewer.searchField.text.data(), viewer.searchLength};
}

// The bytes a match must show: a length of 0 (Continue before any Find, with a text in the
// field) matches on the first byte alone, as a length of 1 does.
inline std::span<const std::uint8_t> searchedBytes(SearchText text) {
    return {text.bytes, std::max<std::size_t>(text.length, 1)};
}

}  // namespace selfdoc
