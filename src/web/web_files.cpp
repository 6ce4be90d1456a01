/*
 * Maps a name to a PrintTarget and that to the kind number the page's script takes. The handle the
 * page answers is what write and close hand back to it. createFile and openFile share openOn and
 * differ only in what a download name gives.
 */
#include "web/web_files.h"

#include <emscripten.h>

#include "web/print_target.h"

// clang-format off
// Opens a collection on the page for a download (kind 0), the print dialog (1) or nothing
// (2); answers its handle, a positive number.
EM_JS(int, pageOpenFile, (const char* name, int kind), {
    return Module.selfdocOpenFile(HEAPU8, name, kind);
});

// Pointers reach the script as byte offsets into HEAPU8, so the heap is passed beside them.
EM_JS(void, pageWriteFile, (int handle, const void* data, int count), {
    Module.selfdocWriteFile(HEAPU8, handle, data, count);
});

EM_JS(void, pageCloseFile, (int handle), {
    Module.selfdocCloseFile(handle);
});
// clang-format on

namespace selfdoc::web {
namespace {

FileServices::Opened openOn(const std::uint8_t* name, PrintTarget target) {
    const char* text = reinterpret_cast<const char*>(name);
    switch (target) {
        case PrintTarget::None:
            return FileError::NotFound;
        case PrintTarget::Download:
            return pageOpenFile(text, 0);
        case PrintTarget::Printer:
            return pageOpenFile(text, 1);
        case PrintTarget::Discard:
            return pageOpenFile(text, 2);
    }
    return FileError::NotFound;
}

}  // namespace

FileServices::Opened WebFiles::createFile(const std::uint8_t* name) {
    return openOn(name, printTarget(name));
}

FileServices::Opened WebFiles::openFile(const std::uint8_t* name) {
    const PrintTarget target = printTarget(name);
    // `notes.txt` turns from Download to None here and ends as NotFound without a call to the
    // page, while `PRN` and `NUL` keep their targets.
    return openOn(name, target == PrintTarget::Download ? PrintTarget::None : target);
}

FileError WebFiles::write(Handle handle, const std::uint8_t* data, std::uint16_t count) {
    pageWriteFile(handle, data, count);
    return FileError::None;
}

FileError WebFiles::close(Handle handle) {
    pageCloseFile(handle);
    return FileError::None;
}

}  // namespace selfdoc::web
