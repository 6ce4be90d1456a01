// The document as plain UTF-8 text, for when the output is not a console or --text asks for
// it: each line as the viewer shows it, whole and without colours, then LF, as on a terminal.
// Written in pieces through a fixed buffer, so nothing is allocated. The program's other
// answers (--help, --version) go out the same way.
//
// To a console the bytes go with its output code page set to UTF-8 for as long as they are
// written, and the reader's code page back afterwards, so that they show as the characters
// they are rather than as whatever the console's own code page makes of them.
#pragma once

#include <windows.h>

#include <string_view>

#include "image/document_image.h"

namespace selfdoc {

class Utf8Writer {
  public:
    explicit Utf8Writer(HANDLE output);
    ~Utf8Writer();
    Utf8Writer(const Utf8Writer&) = delete;
    Utf8Writer& operator=(const Utf8Writer&) = delete;

    void write(std::string_view piece);
    // Writes what is buffered; false when anything could not all be written.
    bool finish();

  private:
    static constexpr DWORD kBufferSize = 4096;

    HANDLE output_;
    UINT savedCodePage_ = 0;  // 0: not a console
    char buffer_[kBufferSize];
    DWORD used_ = 0;
    bool ok_ = true;
};

// False when it could not all be written.
bool writePlainText(const DocumentImage& image, HANDLE output);

}  // namespace selfdoc
