#include "terminal/plain_text_output.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "image/plain_text.h"
#include "base/write_all.h"
#include "terminal/posix_file_error.h"

namespace selfdoc {

bool writePlainText(const DocumentImage& image, int fd) {
    const std::string text = plainText(image);
    errno = 0;
    return writeAll(fd, text.data(), text.size());
}

int emitPlainText(const DocumentImage& image) {
    if (writePlainText(image, STDOUT_FILENO)) {
        return 0;
    }
    const int error = errno;
    if (error == EPIPE) {
        // SIGPIPE was ignored when the program started: end as its default action would.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(SIGPIPE, &fallback, nullptr);
        ::raise(SIGPIPE);
    }
    const FileError reason = error == 0 ? FileError::ShortWrite : fileErrorFromErrno(error);
    const std::string message =
        std::string("selfdoc: cannot write the text: ") + fileErrorText(reason) + "\n";
    writeAll(STDERR_FILENO, message.data(), message.size());
    return 1;
}

}  // namespace selfdoc
