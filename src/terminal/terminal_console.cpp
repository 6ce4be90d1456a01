#include "terminal/terminal_console.h"

namespace selfdoc {

template class BasicTerminalConsole<Terminal>;

}  // namespace selfdoc
