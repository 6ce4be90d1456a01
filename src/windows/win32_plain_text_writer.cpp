#include "image/plain_text.h"
#include "windows/plain_text_writer.h"

namespace selfdoc {
namespace {

constexpr DWORD kBufferSize = 4096;

bool writeWhole(HANDLE output, const char* data, DWORD count) {
    while (count > 0) {
        DWORD written = 0;
        if (WriteFile(output, data, count, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        data += written;
        count -= written;
    }
    return true;
}

}  // namespace

bool writePlainText(const DocumentImage& image, HANDLE output) {
    static char buffer[kBufferSize];
    DWORD used = 0;
    bool ok = true;
    forEachPlainTextPiece(image, [&](std::string_view piece) {
        if (used + piece.size() > kBufferSize) {
            ok = ok && writeWhole(output, buffer, used);
            used = 0;
        }
        for (const char c : piece) {
            buffer[used++] = c;
        }
    });
    return ok && writeWhole(output, buffer, used);
}

}  // namespace selfdoc
