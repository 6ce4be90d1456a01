/*
 * Writes a prompt by teletype, then moves the cursor to its field.
 */
#include "viewer/status_prompt.h"

#include "viewer/frame.h"

namespace selfdoc {

void showStatusPrompt(ConsoleServices& console, const StatusPrompt& prompt, int fieldColumn) {
    // Only the zero byte ends this loop; no length is checked.
    for (const std::uint8_t* p = prompt.data(); *p != 0; ++p) {
        console.teletype(*p);
    }
    console.setCursor(kStatusRow, fieldColumn);
}

}  // namespace selfdoc
