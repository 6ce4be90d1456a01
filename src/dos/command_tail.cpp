/*
 * Splits the DOS command tail into zero-terminated words and hands them to programMode as argc and
 * argv, with an empty program name in front.
 */
#include "dos/command_tail.h"

namespace selfdoc {

ProgramMode commandTailMode(const std::uint8_t* tail) {
    constexpr int kMaxWords = 64;
    constexpr int kMaxTail = 127;
    // Each word adds a zero byte; 127 characters hold at most 64 words, which then fill 128 bytes.
    char words[kMaxTail + 1 + kMaxWords] = {};
    const char* argv[kMaxWords + 1] = {"", nullptr};
    int argc = 1;
    const int count = tail[0] < kMaxTail ? tail[0] : kMaxTail;
    int out = 0;
    for (int at = 1; at <= count && tail[at] != '\r';) {
        if (tail[at] == ' ' || tail[at] == '\t') {
            ++at;
            continue;
        }
        const char* word = words + out;
        while (at <= count && tail[at] != '\r' && tail[at] != ' ' && tail[at] != '\t') {
            words[out++] = static_cast<char>(tail[at++]);
        }
        words[out++] = '\0';
        // Words past the 63rd are dropped, so argv keeps its closing null.
        if (argc < kMaxWords) {
            argv[argc++] = word[0] == '/' && word[1] == '?' && word[2] == '\0' ? "--help" : word;
        }
    }
    return programMode(argc, argv);
}

}  // namespace selfdoc
