// The file services the print command writes through: create, open, write, close.
// A printer is named like a file; the platform decides what a name reaches. Every service
// says whether it succeeded and, when not, why (FileError), so that Print can tell the reader.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/file_error.h"

namespace selfdoc {

// What a platform's file services run after every close (a repaint, when what was printed to
// may have been the screen itself): a plain function and what it is handed, so that the
// program carries no std::function for its one such call.
struct AfterClose {
    void (*run)(void* context) = nullptr;
    void* context = nullptr;
};

class FileServices {
  public:
    using Handle = int;

    // A handle, or why there is none.
    struct Opened {
        Opened(Handle h) : handle(h) {}    // NOLINT(google-explicit-constructor): a success
        Opened(FileError e) : error(e) {}  // NOLINT(google-explicit-constructor): a failure
        explicit operator bool() const { return handle.has_value(); }
        Handle operator*() const { return *handle; }
        std::optional<Handle> handle;
        FileError error = FileError::None;  // why there is no handle
    };

    virtual ~FileServices() = default;

    // `name` is zero-terminated. Create cuts an existing file to length 0 (or replaces it);
    // open does not and writes from the first byte.
    virtual Opened createFile(const std::uint8_t* name) = 0;
    virtual Opened openFile(const std::uint8_t* name) = 0;
    // FileError::None when every byte was written.
    virtual FileError write(Handle handle, const std::uint8_t* data, std::uint16_t count) = 0;
    // FileError::None when what was written is complete where it went (the file in place, the
    // job with the spooler). The handle is gone either way.
    virtual FileError close(Handle handle) = 0;

    // The reason as this platform's system speaks of it.
    virtual const char* errorText(FileError error) const { return fileErrorText(error); }
};

}  // namespace selfdoc
