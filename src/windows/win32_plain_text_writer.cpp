#include "windows/plain_text_writer.h"

namespace selfdoc {

bool writePlainText(const DocumentImage& image, HANDLE output) {
    (void)image;
    (void)output;
    return false;  // FIXME until the markup reader lands
}

}  // namespace selfdoc
