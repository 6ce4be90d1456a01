// The file services of the browser viewer. What is written to a handle is collected by the
// page; closing it either offers the bytes as a download under the typed name or opens the
// browser's print dialog on them (see print_target.h). Nothing is stored between runs, so
// an open finds no file, only the printer. Nothing here can fail but a name that reaches
// nothing, which is reported as not found.
#pragma once

#include "pc/file_services.h"

namespace selfdoc::web {

class WebFiles : public FileServices {
  public:
    Opened createFile(const std::uint8_t* name) override;
    Opened openFile(const std::uint8_t* name) override;
    FileError write(Handle handle, const std::uint8_t* data, std::uint16_t count) override;
    FileError close(Handle handle) override;
};

}  // namespace selfdoc::web
