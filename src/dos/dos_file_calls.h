// The four DOS file functions Print uses (interrupt 21h 3Ch, 3Dh, 40h, 3Eh), each answering
// as DOS does: the carry flag and AX (a handle, a byte count, or the error code). The DOS
// program calls DOS (int21_file_calls.cpp); tests put a fake in its place.
#pragma once

#include <cstdint>

namespace selfdoc {

struct DosAnswer {
    bool failed = false;      // the carry flag
    std::uint16_t value = 0;  // AX
};

class DosFileCalls {
  public:
    virtual ~DosFileCalls() = default;
    // `name` is zero-terminated and below 64 KB in the program's memory.
    virtual DosAnswer create(const std::uint8_t* name) = 0;          // 3Ch, attribute 0
    virtual DosAnswer openForWriting(const std::uint8_t* name) = 0;  // 3Dh, mode 2
    // Up to 32 KB from anywhere in the program's memory.
    virtual DosAnswer write(std::uint16_t handle, const std::uint8_t* data,
                            std::uint16_t count) = 0;   // 40h
    virtual DosAnswer close(std::uint16_t handle) = 0;  // 3Eh
};

}  // namespace selfdoc
