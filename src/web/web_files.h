// The file services of the browser viewer. What is written to a handle is collected by the
// page; closing it either offers the bytes as a download under the typed name or opens the
// browser's print dialog on them (see print_target.h). Nothing is stored between runs, so
// an open finds no file, only the printer.
#pragma once

#include "pc/file_services.h"

namespace selfdoc::web {

class WebFiles : public FileServices {
  public:
    std::optional<Handle> createFile(const std::uint8_t* name) override;
    std::optional<Handle> openFile(const std::uint8_t* name) override;
    void write(Handle handle, const std::uint8_t* data, std::uint16_t count) override;
    void close(Handle handle) override;
};

}  // namespace selfdoc::web
