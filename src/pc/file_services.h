// The file services the print command writes through: create, open, write, close.
// A printer is named like a file; the platform decides what a name reaches.
#pragma once

#include <cstdint>
#include <optional>

namespace selfdoc {

class FileServices {
  public:
    using Handle = int;

    virtual ~FileServices() = default;

    // `name` is zero-terminated. Create cuts an existing file to length 0; open does not and
    // writes from the first byte. Both answer a handle or nothing.
    virtual std::optional<Handle> createFile(const std::uint8_t* name) = 0;
    virtual std::optional<Handle> openFile(const std::uint8_t* name) = 0;
    // Results are not reported: the caller does not examine them.
    virtual void write(Handle handle, const std::uint8_t* data, std::uint16_t count) = 0;
    virtual void close(Handle handle) = 0;
};

}  // namespace selfdoc
