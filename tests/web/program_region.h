// The title and document image stored in a packed viewer program, read from its reserved
// region as the viewer itself reads them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace selfdoc::testing {

struct StoredDocument {
    std::vector<std::uint8_t> title;  // 80 bytes
    std::vector<std::uint8_t> image;  // the whole image part of the region
};

// Throws std::runtime_error when `path` cannot be read or holds no filled region.
StoredDocument readStoredDocument(const std::string& path);

}  // namespace selfdoc::testing
