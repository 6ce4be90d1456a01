// The benchmark's document: deterministic, 757 lines of at most 80 characters, some empty,
// with box-drawing frames, about 54 KB: the size of a typical guide.
#pragma once

#include <string>

namespace selfdoc::bench {

// UTF-8 text with LF line ends, as an author would write it.
std::string benchDocumentUtf8();

}  // namespace selfdoc::bench
