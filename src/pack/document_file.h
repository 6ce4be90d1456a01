// Reads a document file whole, as cat would: a named pipe or a terminal is waited on and read
// to its end. Never much more than a valid document can hold is read: a file past that bound
// is refused as too long without being read to its end.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/document_image.h"
#include "pack/pack_error.h"

namespace selfdoc {

// The largest file that can still convert to a text within kMaxDocumentLength: every glyph
// of code page 437 takes at most 4 bytes (in UTF-32; 3 in UTF-8), and a byte order mark 4
// more.
inline constexpr std::size_t kMaxDocumentFileSize = 4 * kMaxDocumentLength + 4;

// Which file a path reaches, through links: what the output must never be.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

struct DocumentFile {
    std::vector<std::uint8_t> bytes;
    std::optional<FileIdentity> identity;  // none for what is not a regular file
};

// The file's bytes, or why they cannot be had (the error has no place).
Outcome<DocumentFile> readDocumentFile(const std::string& path);

// The same for a descriptor open for reading (standard input), which stays open.
Outcome<DocumentFile> readDocumentDescriptor(int fd);

}  // namespace selfdoc
