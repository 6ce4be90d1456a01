#include "app/first_screen.h"

#include "image/document_image.h"
#include "pc/no_files.h"
#include "pc/scripted_console.h"
#include "viewer/command_loop.h"

namespace selfdoc {

TextScreen firstScreen(const std::uint8_t* title, std::span<const std::uint8_t> image) {
    const DocumentImage document(image);
    ScriptedConsole console({});  // no keys: the first read is Esc, which ends the viewer
    TextScreen first;
    console.onKeyWait([&first](const TextScreen& screen, std::size_t keysRead) {
        if (keysRead == 0) {
            first = screen;
        }
    });
    NoFiles files;  // the first screen comes before any key, so nothing is printed
    Viewer viewer(document, title, console, files);
    runViewer(viewer);
    return first;
}

}  // namespace selfdoc
