// selfdoc against less on the same document, side by side in one run.
//
//   selfdoc-compare --pack build/selfdoc-pack [--less /usr/bin/less] [--runs 5] [--dir DIR]
//
// Each program runs in an 80 x 25 pseudo-terminal with the same TERM. After its first frame
// the same key script is sent to both; per key kind the bytes written and the latency from
// the key to the last byte of the answer are recorded. Runs alternate between the programs;
// the table shows medians and the ratio selfdoc / less. "quit us" is from the quit key (Esc for
// selfdoc, q for less) to the terminal restored.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_document.h"
#include "least_bytes.h"
#include "pty_session.h"

namespace selfdoc::bench {
namespace {

using std::chrono::milliseconds;

struct Key {
    std::string kind;
    std::string normal;       // as the terminal sends it in normal cursor mode
    std::string application;  // in application cursor mode
};

const Key kPgDn{"PgDn", "\x1b[6~", "\x1b[6~"};
const Key kPgUp{"PgUp", "\x1b[5~", "\x1b[5~"};
const Key kDown{"Down", "\x1b[B", "\x1bOB"};
const Key kUp{"Up", "\x1b[A", "\x1bOA"};
const Key kEnd{"End", "\x1b[F", "\x1bOF"};
const Key kHome{"Home", "\x1b[H", "\x1bOH"};
const Key kRight{"Right", "\x1b[C", "\x1bOC"};
const Key kLeft{"Left", "\x1b[D", "\x1bOD"};

std::vector<Key> keyScript() {
    std::vector<Key> keys;
    auto add = [&keys](const Key& k, int n) { keys.insert(keys.end(), n, k); };
    add(kPgDn, 10);
    add(kDown, 20);
    add(kUp, 20);
    add(kPgUp, 5);
    add(kEnd, 1);
    add(kHome, 1);
    add(kRight, 3);
    add(kLeft, 3);
    return keys;
}

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::string quit;
    long long fileBytes = 0;
    int sharedLibraries = 0;
};

struct Samples {
    std::map<std::string, std::vector<double>> values;
    void add(const std::string& key, double v) { values[key].push_back(v); }
    double median(const std::string& key) const {
        auto it = values.find(key);
        if (it == values.end() || it->second.empty()) {
            return 0;
        }
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
};

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void runOnce(const Program& program, Samples& samples) {
    const std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                                          "HOME=/tmp", "PATH=/usr/bin:/bin"};
    PtySession session(program.argv, env, 25, 80);
    const Answer first = session.readUntilQuiet(milliseconds(150), milliseconds(5000));
    samples.add("first frame bytes", static_cast<double>(first.bytes.size()));
    samples.add("first frame us", microseconds(first.lastByte - session.started()));
    bool application = first.bytes.find("\x1b[?1h") != std::string::npos;
    for (const Key& key : keyScript()) {
        const auto sent = Clock::now();
        session.send(application ? key.application : key.normal);
        const Answer answer = session.readUntilQuiet(milliseconds(40), milliseconds(2000));
        if (answer.bytes.find("\x1b[?1h") != std::string::npos) {
            application = true;
        }
        samples.add(key.kind + " bytes", static_cast<double>(answer.bytes.size()));
        samples.add(key.kind + " us", microseconds(answer.lastByte - sent));
    }
    // From the quit key to the last byte written on the way out, which restores the terminal.
    const auto quitSent = Clock::now();
    session.send(program.quit);
    const Answer restored = session.readUntilQuiet(milliseconds(100), milliseconds(2000));
    samples.add("quit us", microseconds(restored.lastByte - quitSent));
    const rusage usage = session.finish();
    samples.add("peak memory KB", static_cast<double>(usage.ru_maxrss));
}

int countSharedLibraries(const std::string& path) {
    const std::string command = "ldd '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    int count = 0;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const std::string text = line;
        if (text.find("=>") != std::string::npos) {
            ++count;
        }
    }
    pclose(pipe);
    return count;
}

long long fileSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::string argument(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return argv[i + 1];
        }
    }
    return fallback;
}

}  // namespace
}  // namespace selfdoc::bench

int main(int argc, char** argv) {
    using namespace selfdoc::bench;
    const std::string pack = argument(argc, argv, "--pack", "build/selfdoc-pack");
    const std::string less = argument(argc, argv, "--less", "/usr/bin/less");
    const int runs = std::atoi(argument(argc, argv, "--runs", "5").c_str());
    const std::string dir = argument(argc, argv, "--dir", "/tmp/selfdoc-compare");
    mkdir(dir.c_str(), 0755);

    const std::string documentPath = dir + "/bench.txt";
    const std::string document = benchDocumentUtf8();
    std::ofstream(documentPath, std::ios::binary) << document;
    const std::string packed = dir + "/bench-selfdoc";
    const std::string packCommand =
        "'" + pack + "' --title 'Benchmark document' -o '" + packed + "' '" + documentPath + "'";
    if (std::system(packCommand.c_str()) != 0) {
        std::fprintf(stderr, "selfdoc-compare: packing failed: %s\n", packCommand.c_str());
        return 1;
    }

    Program selfdoc{"selfdoc", {packed}, "\x1b", fileSize(packed), countSharedLibraries(packed)};
    Program lessProgram{"less",
                        {less, documentPath},
                        "q",
                        fileSize(less) + static_cast<long long>(document.size()),
                        countSharedLibraries(less)};

    Samples selfdocSamples;
    Samples lessSamples;
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0) {
            runOnce(selfdoc, selfdocSamples);
            runOnce(lessProgram, lessSamples);
        } else {
            runOnce(lessProgram, lessSamples);
            runOnce(selfdoc, selfdocSamples);
        }
    }

    const LeastBytes least = leastBytes(document, "Benchmark document");
    std::printf("selfdoc vs less: %d runs each, 80 x 25, TERM=xterm-256color, medians\n\n", runs);
    std::printf("%-22s %12s %12s %8s\n", "figure", "selfdoc", "less", "ratio");
    const char* figures[] = {
        "first frame bytes", "first frame us", "PgDn bytes", "PgDn us",  "PgUp bytes",
        "PgUp us",           "Down bytes",     "Down us",    "Up bytes", "Up us",
        "End bytes",         "End us",         "Home bytes", "Home us",  "Right bytes",
        "Right us",          "Left bytes",     "Left us",    "quit us",  "peak memory KB"};
    for (const char* figure : figures) {
        const double s = selfdocSamples.median(figure);
        const double l = lessSamples.median(figure);
        std::printf("%-22s %12.0f %12.0f %8.2f\n", figure, s, l, l != 0 ? s / l : 0.0);
    }
    std::printf(
        "%-22s %12lld %12lld %8.2f\n", "program bytes", selfdoc.fileBytes, lessProgram.fileBytes,
        static_cast<double>(selfdoc.fileBytes) / static_cast<double>(lessProgram.fileBytes));
    std::printf("%-22s %12d %12d\n", "shared libraries", selfdoc.sharedLibraries,
                lessProgram.sharedLibraries);
    std::printf(
        "\nleast bytes a terminal needs: first frame %zu, one-line scroll %zu "
        "(+ %zu for the Row counter), new page %zu\n",
        least.firstFrame, least.lineScroll, least.rowCounter, least.page);
    std::printf("selfdoc / least: first frame %.3f, Down %.3f, PgDn %.3f\n",
                selfdocSamples.median("first frame bytes") / static_cast<double>(least.firstFrame),
                selfdocSamples.median("Down bytes") /
                    static_cast<double>(least.lineScroll + least.rowCounter),
                selfdocSamples.median("PgDn bytes") / static_cast<double>(least.page));
    return 0;
}
