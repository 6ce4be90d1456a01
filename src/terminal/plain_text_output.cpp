#include "terminal/plain_text_output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "image/plain_text.h"

namespace selfdoc {

bool writePlainText(const DocumentImage& image, int fd) {
    const std::string text = plainText(image);
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace selfdoc
