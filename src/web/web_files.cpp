#include "web/web_files.h"

#include <emscripten.h>

#include "web/print_target.h"

// clang-format off
// Opens a collection on the page; answers its handle, a positive number.
EM_JS(int, pageOpenFile, (const char* name, int printer), {
    return Module.selfdocOpenFile(HEAPU8, name, printer !== 0);
});

EM_JS(void, pageWriteFile, (int handle, const void* data, int count), {
    Module.selfdocWriteFile(HEAPU8, handle, data, count);
});

EM_JS(void, pageCloseFile, (int handle), {
    Module.selfdocCloseFile(handle);
});
// clang-format on

namespace selfdoc::web {
namespace {

std::optional<FileServices::Handle> openOn(const std::uint8_t* name, PrintTarget target) {
    if (target == PrintTarget::None) {
        return std::nullopt;
    }
    return pageOpenFile(reinterpret_cast<const char*>(name), target == PrintTarget::Printer);
}

}  // namespace

std::optional<FileServices::Handle> WebFiles::createFile(const std::uint8_t* name) {
    return openOn(name, printTarget(name));
}

std::optional<FileServices::Handle> WebFiles::openFile(const std::uint8_t* name) {
    const PrintTarget target = printTarget(name);
    return openOn(name, target == PrintTarget::Printer ? target : PrintTarget::None);
}

void WebFiles::write(Handle handle, const std::uint8_t* data, std::uint16_t count) {
    pageWriteFile(handle, data, count);
}

void WebFiles::close(Handle handle) { pageCloseFile(handle); }

}  // namespace selfdoc::web
