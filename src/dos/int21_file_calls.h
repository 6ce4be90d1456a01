// DosFileCalls through DOS itself, for the DOS program.
#pragma once

#include "dos/dos_file_calls.h"

namespace selfdoc {

class Int21FileCalls final : public DosFileCalls {
  public:
    DosAnswer create(const std::uint8_t* name) override;
    DosAnswer openForWriting(const std::uint8_t* name) override;
    DosAnswer write(std::uint16_t handle, const std::uint8_t* data, std::uint16_t count) override;
    DosAnswer close(std::uint16_t handle) override;
};

}  // namespace selfdoc
