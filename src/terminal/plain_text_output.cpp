/*
 * Writes a document's plain text to a descriptor and turns a failed write into the program's
 * ending. The error travels in errno from writePlainText to endAfterFailedWrite, so nothing that
 * may change errno can come between them. A broken pipe ends the process by SIGPIPE; other
 * failures print a message and give exit status 1.
 */
#include "terminal/plain_text_output.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "base/write_all.h"
#include "image/plain_text.h"
#include "terminal/posix_file_error.h"

namespace selfdoc {

bool writePlainText(const DocumentImage& image, int fd) {
    const std::string text = plainText(image);
    // Cleared so that a failure which sets no errno reads as 0 and is reported as ShortWrite.
    errno = 0;
    return writeAll(fd, text.data(), text.size());
}

int emitPlainText(const DocumentImage& image, std::string_view program) {
    if (writePlainText(image, STDOUT_FILENO)) {
        return 0;
    }
    return endAfterFailedWrite(program, "text");
}

int endAfterFailedWrite(std::string_view program, std::string_view what) {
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
    std::string message(ownName(program));
    message += ": cannot write the ";
    message += what;
    message += ": ";
    message += fileErrorText(reason);
    message += '\n';
    writeAll(STDERR_FILENO, message.data(), message.size());
    return 1;
}

// "/usr/bin/tool" gives "tool"; a name without a slash comes back unchanged. The result views the
// caller's characters.
std::string_view ownName(std::string_view program) {
    const std::size_t slash = program.rfind('/');
    return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

}  // namespace selfdoc
