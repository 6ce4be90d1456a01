// The page template and the viewer's WebAssembly module that selfdoc-pack carries inside
// itself for --html, as it carries the native stub.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace selfdoc {

// Both are empty in a selfdoc-pack built without Emscripten.
std::string_view pageTemplate();
std::span<const std::uint8_t> moduleStub();

}  // namespace selfdoc
