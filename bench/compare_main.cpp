// selfdoc beside less, most and vim -R on the same documents, in one run.
//
// Three documents: the 757-line bench document, one of 420 lines of 40 to 200 columns (less
// with -S, so that it moves sideways too, and on every document with -#20, by 20 columns as
// selfdoc does; vim wraps long lines and is left out there),
// and one of 32,000 nearly empty lines. After its first frame the same key script is sent to
// each program; per key kind the bytes written, the latency from the key to the last byte of
// the answer and the program's CPU time for it (its schedstat) are recorded. Runs alternate
// the order of the programs; the tables show medians, each figure over the best peer's (the
// fewest bytes, the least time or memory), and for bytes the floor (byte_floor.h) under the
// bytes of selfdoc's own frames for that TERM's sequences and selfdoc over it. Memory is the
// high-water mark (VmHWM) and what the program holds alone (smaps_rollup's private pages,
// which leave out the shared libraries other programs share). The goals: every key's bytes
// at most 0.9 x the best peer's, the first frame at most the best peer's, latency and memory
// below every peer's, Esc within 5 ms, Find through near misses within 100 us of CPU.
// "quit us" is from the quit key to the terminal restored: q for selfdoc and less, Q for most,
// :qa! for vim. "Esc quit us" is the same for selfdoc's Esc, in a session of its own, since
// a lone ESC must first be told apart from the start of a key's sequence.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_console.h"
#include "bench_document.h"
#include "byte_accounting.h"
#include "byte_floor.h"
#include "image/document_image.h"
#include "pc/pc_keys.h"
#include "pc/scripted_console.h"
#include "pty_session.h"
#include "terminal/terminal_profile.h"
#include "viewer/command_loop.h"

namespace selfdoc::bench {
namespace {

constexpr const char* kUsage =
    R"(usage: selfdoc-compare [--pack build/selfdoc-pack] [--runs 7] [--dir DIR]
                       [--term xterm-256color,xterm,screen,tmux-256color,linux]
                       [--less /usr/bin/less] [--most /usr/bin/most] [--vim /usr/bin/vim]

Runs selfdoc (packed by --pack: the shipped program) beside less, most and vim -R -u NONE
in 80 x 25 pseudo-terminals, under each TERM of --term in turn, on three documents, and
prints per key kind the bytes written, the latency and the CPU time, the first frame, the
way out, the memory and a Find through near misses, as medians of --runs runs, each over
the best peer's and the bytes over the floor. A peer given as a path that does not run is
left out. The last lines say which goals are missed.
)";

using std::chrono::milliseconds;

struct Key {
    std::string kind;
    std::string normal;       // as xterm sends it in normal cursor mode
    std::string application;  // in application cursor mode
    KeyEvent pc;              // the PC key, for the floor's headless run
    // As GNU screen, tmux and the Linux console send it in either mode, where that differs
    // (their terminfo entries, which the peers read, name only this form).
    std::string vt220 = {};
};

const Key kPgDn{"PgDn", "\x1b[6~", "\x1b[6~", keys::kPgDn};
const Key kPgUp{"PgUp", "\x1b[5~", "\x1b[5~", keys::kPgUp};
const Key kDown{"Down", "\x1b[B", "\x1bOB", keys::kDown};
const Key kUp{"Up", "\x1b[A", "\x1bOA", keys::kUp};
const Key kEnd{"End", "\x1b[F", "\x1bOF", keys::kEnd, "\x1b[4~"};
const Key kHome{"Home", "\x1b[H", "\x1bOH", keys::kHome, "\x1b[1~"};
const Key kRight{"Right", "\x1b[C", "\x1bOC", keys::kRight};
const Key kLeft{"Left", "\x1b[D", "\x1bOD", keys::kLeft};

// The bytes the terminal that `term` names sends for `key`.
std::string keyBytes(const Key& key, const std::string& term, bool application) {
    const TerminalFamily family = terminalFamily(term);
    const bool vt220 = family == TerminalFamily::Screen || family == TerminalFamily::Tmux ||
                       family == TerminalFamily::Linux;
    if (vt220 && !key.vt220.empty()) {
        return key.vt220;
    }
    return application ? key.application : key.normal;
}
const char* const kKeyKinds[] = {"PgDn", "PgUp", "Down", "Up", "End", "Home", "Right", "Left"};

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
    // The program's own keys for a key kind where the terminal's key does something else
    // there; an empty string leaves the kind out.
    std::map<std::string, std::string> keys;
};

// most: T and B go to the top and the bottom (its Home and End keys do not).
const std::map<std::string, std::string> kMostKeys = {{"Home", "T"}, {"End", "B"}};
// vim -R: Down and Up move the cursor, so the scrolling keys stand for them; it wraps long
// lines, so there is no sideways move.
const std::map<std::string, std::string> kVimKeys = {
    {"Down", "\x05"}, {"Up", "\x19"}, {"Home", "gg"}, {"End", "G"}, {"Right", ""}, {"Left", ""}};

struct Samples {
    std::map<std::string, std::vector<double>> values;
    void add(const std::string& key, double v) { values[key].push_back(v); }
    std::optional<double> median(const std::string& key) const {
        auto it = values.find(key);
        if (it == values.end() || it->second.empty()) {
            return std::nullopt;
        }
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double mean(const std::string& key) const {
        auto it = values.find(key);
        if (it == values.end() || it->second.empty()) {
            return 0;
        }
        double sum = 0;
        for (const double v : it->second) {
            sum += v;
        }
        return sum / static_cast<double>(it->second.size());
    }
};

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

std::vector<std::string> environmentFor(const std::string& term) {
    return {"TERM=" + term, "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "HOME=/tmp", "PATH=/usr/bin:/bin"};
}

// `accounted`: each key's bytes are also counted by what they do (byte_accounting.h).
void runOnce(const Program& program, const std::string& term, Samples& samples, bool accounted) {
    PtySession session(program.argv, environmentFor(term), 25, 80);
    const Answer first = session.readUntilQuiet(milliseconds(150), milliseconds(5000));
    samples.add("first frame bytes", static_cast<double>(first.bytes.size()));
    samples.add("first frame us", microseconds(first.lastByte - session.started()));
    bool application = first.bytes.find("\x1b[?1h") != std::string::npos;
    for (const Key& key : keyScript()) {
        const auto own = program.keys.find(key.kind);
        if (own != program.keys.end() && own->second.empty()) {
            continue;
        }
        const long long cpuBefore = session.cpuNanoseconds();
        const auto sent = Clock::now();
        session.send(own != program.keys.end() ? own->second : keyBytes(key, term, application));
        const Answer answer = session.readUntilQuiet(milliseconds(40), milliseconds(2000));
        if (answer.bytes.find("\x1b[?1h") != std::string::npos) {
            application = true;
        }
        samples.add(key.kind + " bytes", static_cast<double>(answer.bytes.size()));
        if (accounted) {
            const auto spent = accountBytes(answer.bytes);
            for (std::size_t s = 0; s < kSpends; ++s) {
                samples.add(key.kind + " " + spendName(static_cast<Spend>(s)),
                            static_cast<double>(spent[s]));
            }
        }
        samples.add(key.kind + " us", microseconds(answer.lastByte - sent));
        samples.add(key.kind + " cpu us",
                    static_cast<double>(session.cpuNanoseconds() - cpuBefore) / 1000);
    }
    samples.add("peak memory KB", static_cast<double>(session.peakResidentKb()));
    samples.add("private memory KB", static_cast<double>(session.privateKb()));
    // From the quit key to the last byte written on the way out, which restores the terminal.
    const auto quitSent = Clock::now();
    session.send(program.quit);
    const Answer restored = session.readUntilQuiet(milliseconds(100), milliseconds(2000));
    samples.add("quit us", microseconds(restored.lastByte - quitSent));
    session.finish();
}

// From Esc to the terminal restored, right after the first frame.
void runEscQuit(const Program& program, const std::string& term, Samples& samples) {
    PtySession session(program.argv, environmentFor(term), 25, 80);
    session.readUntilQuiet(milliseconds(150), milliseconds(5000));
    const auto sent = Clock::now();
    session.send("\x1b");
    const Answer restored = session.readUntilQuiet(milliseconds(100), milliseconds(2000));
    samples.add("Esc quit us", microseconds(restored.lastByte - sent));
    session.finish();
}

// The floor under selfdoc's frames of the key script, per key kind (medians).
Samples floors(const std::string& utf8Document, const std::string& title, const std::string& term) {
    const std::vector<std::uint8_t> imageBytes = layoutImage(storedForm(utf8Document));
    const DocumentImage image(imageBytes);
    const TitleText titleText = bench::titleText(title);
    const std::vector<Key> script = keyScript();
    std::vector<KeyEvent> keys;
    for (const Key& k : script) {
        keys.push_back(k.pc);
    }
    ScriptedConsole console(keys);
    std::vector<TextScreen> screens;
    console.onKeyWait([&screens](const TextScreen& s, std::size_t) { screens.push_back(s); });
    NoFiles files;
    Viewer viewer(image, titleText.data(), console, files);
    runViewer(viewer);

    const TerminalProfile profile = terminalProfile({term, "", "C.UTF-8", "", "", "", ""});
    Samples samples;
    const TextScreen blank;
    samples.add("first frame bytes", static_cast<double>(byteFloor(
                                         blank, screens[0], profile.sequences, profile.colours)));
    for (std::size_t i = 0; i < script.size() && i + 1 < screens.size(); ++i) {
        samples.add(script[i].kind + " bytes",
                    static_cast<double>(
                        byteFloor(screens[i], screens[i + 1], profile.sequences, profile.colours)));
    }
    return samples;
}

std::string argument(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return argv[i + 1];
        }
    }
    return fallback;
}

struct Document {
    std::string name;
    std::string text;
    bool wide;
};

struct Goals {
    std::vector<std::string> missed;
};

// selfdoc's bytes per key by what they do: means over every key of the kind in every run.
void printAccount(const Samples& selfdoc) {
    std::printf("\nselfdoc's bytes per key by what they do (means)\n\n%-8s %8s", "key", "bytes");
    for (std::size_t s = 0; s < kSpends; ++s) {
        std::printf(" %7s", spendName(static_cast<Spend>(s)));
    }
    std::printf("\n");
    for (const char* kind : kKeyKinds) {
        std::printf("%-8s %8.1f", kind, selfdoc.mean(std::string(kind) + " bytes"));
        for (std::size_t s = 0; s < kSpends; ++s) {
            std::printf(" %7.1f",
                        selfdoc.mean(std::string(kind) + " " + spendName(static_cast<Spend>(s))));
        }
        std::printf("\n");
    }
}

void compare(const Document& document, const std::string& pack, const std::string& dir, int runs,
             const std::string& term, const std::map<std::string, std::string>& peers,
             Goals& goals) {
    const std::string path = dir + "/" + document.name + ".txt";
    std::ofstream(path, std::ios::binary) << document.text;
    const std::string packed = dir + "/" + document.name + "-selfdoc";
    const std::string packCommand =
        "'" + pack + "' --title 'Benchmark document' -o '" + packed + "' '" + path + "'";
    if (std::system(packCommand.c_str()) != 0) {
        std::fprintf(stderr, "selfdoc-compare: packing failed: %s\n", packCommand.c_str());
        std::exit(1);
    }
    std::vector<Program> programs = {{"selfdoc", {packed}, "q", {}}};
    for (const auto& [name, binary] : peers) {
        if (::access(binary.c_str(), X_OK) != 0 || (name == "vim -R" && document.wide)) {
            continue;
        }
        if (name == "less") {
            // -#20: sideways by 20 columns, as selfdoc moves, not half the screen.
            programs.push_back(document.wide
                                   ? Program{"less", {binary, "-S", "-#20", path}, "q", {}}
                                   : Program{"less", {binary, "-#20", path}, "q", {}});
        } else if (name == "most") {
            programs.push_back({"most", {binary, path}, "Q", kMostKeys});
        } else {
            programs.push_back(
                {"vim -R", {binary, "-u", "NONE", "-R", "-n", "-X", path}, "\x1b:qa!\r", kVimKeys});
        }
    }
    std::vector<Samples> samples(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t i = run % 2 == 0 ? k : programs.size() - 1 - k;
            runOnce(programs[i], term, samples[i], i == 0);
        }
        runEscQuit(programs[0], term, samples[0]);
    }
    const Samples floor = floors(document.text, "Benchmark document", term);

    std::printf("\n%s: %d runs each, 80 x 25, TERM=%s, medians\n\n", document.name.c_str(), runs,
                term.c_str());
    std::printf("%-18s", "figure");
    for (const Program& p : programs) {
        std::printf(" %10s", p.name.c_str());
    }
    std::printf(" %8s %8s %8s\n", "/ best", "floor", "/ floor");
    std::vector<std::string> figures = {"first frame bytes", "first frame us"};
    for (const char* kind : kKeyKinds) {
        figures.push_back(std::string(kind) + " bytes");
        figures.push_back(std::string(kind) + " us");
        figures.push_back(std::string(kind) + " cpu us");
    }
    figures.push_back("quit us");
    figures.push_back("Esc quit us");
    figures.push_back("peak memory KB");
    figures.push_back("private memory KB");
    for (const std::string& figure : figures) {
        std::printf("%-18s", figure.c_str());
        const double own = samples[0].median(figure).value_or(0);
        std::optional<double> best;
        for (const Samples& s : samples) {
            // A figure a program has no sample of (a key it lacks, Esc for a peer) shows "-".
            if (const std::optional<double> v = s.median(figure)) {
                std::printf(" %10.0f", *v);
            } else {
                std::printf(" %10s", "-");
            }
        }
        for (std::size_t i = 1; i < samples.size(); ++i) {
            const std::optional<double> v = samples[i].median(figure);
            if (v && (!best || *v < *best)) {
                best = v;
            }
        }
        if (best && *best > 0) {
            std::printf(" %8.2f", own / *best);
        } else {
            std::printf(" %8s", "-");
        }
        const bool bytes = figure.ends_with(" bytes");
        const std::optional<double> least = floor.median(figure);
        if (bytes && least) {
            std::printf(" %8.0f", *least);
            if (*least > 0) {
                std::printf(" %8.2f", own / *least);
            }
        }
        std::printf("\n");
        const std::string where = term + " " + document.name + " " + figure;
        if (figure == "Esc quit us" && own > 5000) {
            goals.missed.push_back(where + " (over 5 ms)");
        }
        // CPU time is shown beside latency, which is the goal.
        if (!best || figure.ends_with(" cpu us")) {
            continue;
        }
        if (figure == "first frame bytes" ? own > *best
            : bytes                       ? own > 0.9 * *best
                                          : own >= *best) {
            goals.missed.push_back(where);
        }
    }
    printAccount(samples[0]);
}

// Find through near misses in the shipped program: the document at the format's limit of
// lines of 78 A, the last line 61 A and a B, searched for that from the last line at the
// top, so that the search wraps through every byte, each starting a candidate that fails late
// (bench/find_bench.cpp's case, which times the -O3 library instead).
void findNearMisses(const std::string& pack, const std::string& dir, int runs,
                    const std::string& term, Goals& goals) {
    const std::string searched = std::string(61, 'A') + "B";
    std::string text;
    int lines = 1;
    // Stored, each line ends in CR LF: 80 bytes a line, 64 the last.
    for (std::size_t stored = 0; stored + 80 + 64 <= kMaxDocumentLength; stored += 80, ++lines) {
        text += std::string(78, 'A') + "\n";
    }
    text += searched + "\n";
    const std::string path = dir + "/near-misses.txt", packed = dir + "/near-misses-selfdoc";
    std::ofstream(path, std::ios::binary) << text;
    const std::string packCommand = "'" + pack + "' -o '" + packed + "' '" + path + "'";
    if (std::system(packCommand.c_str()) != 0) {
        std::fprintf(stderr, "selfdoc-compare: packing failed: %s\n", packCommand.c_str());
        std::exit(1);
    }
    Samples samples;
    for (int run = 0; run < runs; ++run) {
        PtySession session({packed}, environmentFor(term), 25, 80);
        session.readUntilQuiet(milliseconds(150), milliseconds(5000));
        // Go to line brings the last line to the top; Find starts after it and wraps.
        for (const std::string& step :
             {std::string("N"), std::to_string(lines) + "\r", std::string("F"), searched}) {
            session.send(step);
            session.readUntilQuiet(milliseconds(40), milliseconds(2000));
        }
        const long long cpuBefore = session.cpuNanoseconds();
        const auto sent = Clock::now();
        session.send("\r");
        const Answer answer = session.readUntilQuiet(milliseconds(40), milliseconds(2000));
        samples.add("cpu", static_cast<double>(session.cpuNanoseconds() - cpuBefore) / 1000);
        samples.add("latency", microseconds(answer.lastByte - sent));
        session.send("q");
        session.finish();
    }
    const double cpu = samples.median("cpu").value_or(0);
    std::printf(
        "\nFind through near misses (%zu bytes), shipped program, TERM=%s, %d runs: "
        "Enter to the frame %.0f us, CPU %.0f us (goal 100 us)\n",
        text.size(), term.c_str(), runs, samples.median("latency").value_or(0), cpu);
    if (cpu > 100) {
        goals.missed.push_back(term + " Find through near misses, CPU " +
                               std::to_string(static_cast<int>(cpu)) + " us");
    }
}

std::vector<std::string> splitAtCommas(const std::string& list) {
    std::vector<std::string> items;
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        if (comma > from) {
            items.push_back(list.substr(from, comma - from));
        }
        from = comma + 1;
    }
    return items;
}

}  // namespace
}  // namespace selfdoc::bench

int main(int argc, char** argv) {
    using namespace selfdoc::bench;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    const std::string pack = argument(argc, argv, "--pack", "build/selfdoc-pack");
    const int runs = std::max(1, std::atoi(argument(argc, argv, "--runs", "7").c_str()));
    const std::vector<std::string> terms = splitAtCommas(
        argument(argc, argv, "--term", "xterm-256color,xterm,screen,tmux-256color,linux"));
    const std::string dir = argument(argc, argv, "--dir", "/tmp/selfdoc-compare");
    const std::map<std::string, std::string> peers = {
        {"less", argument(argc, argv, "--less", "/usr/bin/less")},
        {"most", argument(argc, argv, "--most", "/usr/bin/most")},
        {"vim -R", argument(argc, argv, "--vim", "/usr/bin/vim")},
    };
    mkdir(dir.c_str(), 0755);
    const Document documents[] = {
        {"bench-757-lines", benchDocumentUtf8(), false},
        {"wide-200-columns", wideDocumentUtf8(), true},
        {"sparse-32000-lines", sparseDocumentUtf8(), false},
    };
    Goals goals;
    for (const std::string& term : terms) {
        for (const Document& document : documents) {
            compare(document, pack, dir, runs, term, peers, goals);
        }
        findNearMisses(pack, dir, runs, term, goals);
    }
    std::printf(
        "\ngoals (bytes <= 0.9 x best peer, first frame <= best peer, Esc within 5 ms, time and "
        "memory below every peer, Find through near misses within 100 us of CPU): %s\n",
        goals.missed.empty() ? "all met" : "missed:");
    for (const std::string& m : goals.missed) {
        std::printf("  %s\n", m.c_str());
    }
    return 0;
}
