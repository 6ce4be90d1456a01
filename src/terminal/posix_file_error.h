// The FileError a POSIX errno value stands for.
#pragma once

#include "pc/file_error.h"

namespace selfdoc {

FileError fileErrorFromErrno(int error);

}  // namespace selfdoc
