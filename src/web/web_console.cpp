#include "web/web_console.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, pagePresent, (const void* cells, int row, int column), {
    Module.selfdocPresent(HEAPU8, cells, row, column);
});

// A key queued on the page as character code | scan code << 8, or -1 when none is.
EM_JS(int, pageTakeKey, (), {
    return Module.selfdocTakeKey();
});

// Suspends the module until the page has a key, and answers it as pageTakeKey does.
EM_ASYNC_JS(int, pageWaitKey, (), {
    return await Module.selfdocWaitKey();
});
// clang-format on

namespace selfdoc::web {

// The page reads the 80 x 25 cells straight from the module's memory: row by row, each cell
// its code page 437 byte, then its attribute.
static_assert(sizeof(Cell) == 2);

void WebConsole::present() {
    const CursorPosition cursor = screen().cursor();
    pagePresent(&screen().cell(0, 0), cursor.row, cursor.column);
}

KeyEvent WebConsole::readKey() {
    present();
    int key = pageTakeKey();
    while (key < 0) {
        key = pageWaitKey();
    }
    return {static_cast<std::uint8_t>(key & 0xFF), static_cast<std::uint8_t>((key >> 8) & 0xFF)};
}

}  // namespace selfdoc::web
