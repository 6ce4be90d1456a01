/*
 * The text must contain a '$', since a zero byte does not end it.
 */
#include "pc/console_services.h"

namespace selfdoc {

void displayString(ConsoleServices& console, const std::uint8_t* text) {
    for (; *text != '$'; ++text) {
        console.teletype(*text);
    }
}

}  // namespace selfdoc
