#include "app/first_screen.h"

#include "image/document_image.h"
#include "pc/file_services.h"
#include "pc/scripted_console.h"
#include "viewer/command_loop.h"

namespace selfdoc {
namespace {

// The first screen comes before any key, so nothing is ever printed.
class NoFiles : public FileServices {
  public:
    Opened createFile(const std::uint8_t*) override { return FileError::NotFound; }
    Opened openFile(const std::uint8_t*) override { return FileError::NotFound; }
    FileError write(Handle, const std::uint8_t*, std::uint16_t) override { return FileError::None; }
    FileError close(Handle) override { return FileError::None; }
};

}  // namespace

TextScreen firstScreen(const std::uint8_t* title, std::span<const std::uint8_t> image) {
    const DocumentImage document(image);
    ScriptedConsole console({});  // no keys: the first read is Esc, which ends the viewer
    TextScreen first;
    console.onKeyWait([&first](const TextScreen& screen, std::size_t keysRead) {
        if (keysRead == 0) {
            first = screen;
        }
    });
    NoFiles files;
    Viewer viewer(document, title, console, files);
    runViewer(viewer);
    return first;
}

}  // namespace selfdoc
