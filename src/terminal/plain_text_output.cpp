#include "terminal/plain_text_output.h"

#include <string>

#include "image/plain_text.h"
#include "pc/write_all.h"

namespace selfdoc {

bool writePlainText(const DocumentImage& image, int fd) {
    const std::string text = plainText(image);
    return writeAll(fd, text.data(), text.size());
}

}  // namespace selfdoc
