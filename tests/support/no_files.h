// File services that open nothing, for tests of code that never prints.
#pragma once

#include "pc/file_services.h"

namespace selfdoc::testing {

class NoFiles : public FileServices {
  public:
    std::optional<Handle> createFile(const std::uint8_t*) override { return std::nullopt; }
    std::optional<Handle> openFile(const std::uint8_t*) override { return std::nullopt; }
    void write(Handle, const std::uint8_t*, std::uint16_t) override {}
    void close(Handle) override {}
};

}  // namespace selfdoc::testing
