// File services that open nothing, for a viewer that never prints: a picture of its first
// screen, tests and benchmarks.
#pragma once

#include "pc/file_services.h"

namespace selfdoc {

class NoFiles : public FileServices {
  public:
    Opened createFile(const std::uint8_t*) override { return FileError::NotFound; }
    Opened openFile(const std::uint8_t*) override { return FileError::NotFound; }
    FileError write(Handle, const std::uint8_t*, std::uint16_t) override { return FileError::None; }
    FileError close(Handle) override { return FileError::None; }
};

}  // namespace selfdoc
