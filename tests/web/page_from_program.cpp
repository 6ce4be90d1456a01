// selfdoc-page-from: writes the browser page of the document a packed native program holds,
// with the packer's own page function, so that a test can compare a page and a program that
// hold the very same image.
//
//   selfdoc-page-from PROGRAM OUTPUT.html
#include <cstdio>
#include <exception>
#include <fstream>

#include "program_region.h"
#include "web/embedded_page.h"

int main(int argc, char** argv) {
    try {
        if (argc != 3) {
            std::fputs("usage: selfdoc-page-from PROGRAM OUTPUT.html\n", stderr);
            return 2;
        }
        const auto stored = selfdoc::testing::readStoredDocument(argv[1]);
        const auto page = selfdoc::web::packHtmlPage(stored.title, stored.image);
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
        return out ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "selfdoc-page-from: %s\n", e.what());
        return 1;
    }
}
