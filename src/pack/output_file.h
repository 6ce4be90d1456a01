// Writes a packed program or page so that the target is either left as it was or complete.
//
// The bytes go to a file in the target's folder that has no name while it is written (an
// O_TMPFILE where the file system has them, so not even SIGKILL leaves anything behind), or
// else a hidden name (.selfdoc-pack-PID-N, whatever the target's length), removed on SIGINT,
// SIGTERM and SIGHUP. It is linked in under that hidden name once complete and put in the
// target's place as the print command replaces a file (base/replacement_file.h). It is created
// with the mode asked for less the umask, as every program creates files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "pack/document_file.h"
#include "pack/pack_error.h"

namespace selfdoc {

enum class TemporaryFile {
    Unnamed,  // an O_TMPFILE, or a hidden name where the file system has none
    Named,    // always a hidden name
};

// One output being written. Discarded, with nothing left behind, unless committed.
class OutputFile {
  public:
    OutputFile(std::string path, unsigned mode, TemporaryFile kind = TemporaryFile::Unnamed);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Refuses a target that exists and is not a regular file, or is `keep` (the document
    // being packed), then creates the temporary file.
    Status open(std::optional<FileIdentity> keep = std::nullopt);
    Status write(std::span<const std::uint8_t> bytes);
    // Puts the complete file in the target's place.
    Status commit();

  private:
    Status createNamed();
    void discard();

    std::string path_;
    std::string folder_;
    unsigned mode_;
    TemporaryFile kind_;
    int fd_ = -1;
    bool named_ = false;  // the temporary file has a name, temporaryName_
    std::string temporaryName_;
};

// Writes `bytes` to `path` with `mode` (less the umask) through an OutputFile. Errors carry
// no subject.
Status writeOutputFile(const std::string& path, std::span<const std::uint8_t> bytes, unsigned mode,
                       std::optional<FileIdentity> keep = std::nullopt);

}  // namespace selfdoc
