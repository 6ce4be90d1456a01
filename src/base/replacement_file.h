// A file replaced whole or not at all. The new text is written to a file of its own beside
// the target, in the same folder, so that rename() puts it in the target's place in one step,
// and only once every byte is written and on the disk; a failure leaves the target as it was
// and the new file gone. Over POSIX calls alone: the packed programs, which have no C library,
// and the packer share it.
//
// The new file's name is the target's folder, a prefix of the caller's, the process ID, '-'
// and a serial of the process: its length never depends on the target's, so a target whose
// name is as long as the file system allows is replaced too. A name already taken is passed
// over for the next serial.
#pragma once

#include <string>

namespace selfdoc {

inline constexpr int kReplacementNameAttempts = 100;

// The next name to try for a replacement of `target` (see above).
std::string replacementName(const std::string& target, const char* prefix);

// Creates the replacement of `target`: a new, empty file, write-only and close-on-exec, with
// `mode` less the umask, under the first free name replacementName gives. Answers its
// descriptor and sets `name`; or -1, with errno saying why.
int openReplacement(const std::string& target, const char* prefix, unsigned mode,
                    std::string& name);

// Closes the replacement `fd`, written under `name`. When it is `complete`, syncs it first
// and renames it over `target`; answers 0, or the errno of the step that failed. Otherwise,
// or when a step failed, removes it: the target stays as it was.
int closeReplacement(int fd, const char* name, const char* target, bool complete);

}  // namespace selfdoc
