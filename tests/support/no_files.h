// File services that open nothing, for tests of code that never prints.
#pragma once

#include "pc/no_files.h"

namespace selfdoc::testing {

using selfdoc::NoFiles;

}  // namespace selfdoc::testing
