// Build tool for the page template: the page's scripts, one after the other, deflated in the
// zlib format as the module is (module_compression.h) and written in base 85 (html_page.h), for the
// page's start-up script to inflate with the browser's DecompressionStream and run.
//
//   selfdoc-deflate-scripts OUTPUT SCRIPT...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "pack/html_page.h"
#include "pack/module_compression.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: selfdoc-deflate-scripts OUTPUT SCRIPT...\n");
        return 2;
    }
    std::vector<std::uint8_t> scripts;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "selfdoc-deflate-scripts: cannot read %s\n", argv[i]);
            return 1;
        }
        scripts.insert(scripts.end(), std::istreambuf_iterator<char>(in), {});
        scripts.push_back('\n');  // a script that ends in a comment ends before the next
    }
    const auto deflated = selfdoc::deflateModule(scripts);
    if (const auto* error = std::get_if<selfdoc::PackError>(&deflated)) {
        std::fprintf(stderr, "selfdoc-deflate-scripts: %s\n", error->message.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << selfdoc::base85(std::get<std::vector<std::uint8_t>>(deflated));
    return out.good() ? 0 : 1;
}
