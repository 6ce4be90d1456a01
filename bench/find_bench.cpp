// Find from the F key to the finished frame, and the marker jump, on a document at the
// format's limits.
//
// Each iteration reads the F key through the command table, types the search text, presses
// Enter and draws the full frame, as the command loop does. The top line is the last line
// and the text stands only at its first byte, which the first step passes over, so the
// search wraps through every line of the document before it finds it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench_console.h"
#include "image/document_image.h"
#include "pc/pc_keys.h"
#include "pc/text_screen.h"
#include "viewer/command_table.h"
#include "viewer/folded_search.h"
#include "viewer/frame.h"
#include "viewer/marker_jump.h"
#include "viewer/match_count.h"
#include "viewer/status_row.h"
#include "viewer/viewer_state.h"

namespace selfdoc {
namespace {

// 65,535 bytes of text in lines of `fill` (cut to fit), the last line `lastLine`.
std::vector<std::uint8_t> limitText(const std::string& fill, const std::string& lastLine) {
    std::vector<std::uint8_t> text;
    const std::size_t lastSize = lastLine.size() + 2;
    while (text.size() + fill.size() + 2 + lastSize <= kMaxDocumentLength) {
        text.insert(text.end(), fill.begin(), fill.end());
        text.push_back(kCarriageReturn);
        text.push_back(kLineFeed);
    }
    // One shorter line takes up what is left, so the text has exactly the most bytes.
    const std::size_t rest = kMaxDocumentLength - lastSize - text.size();
    if (rest >= 2) {
        text.insert(text.end(), fill.begin(), fill.begin() + static_cast<long>(rest - 2));
        text.push_back(kCarriageReturn);
        text.push_back(kLineFeed);
    }
    text.insert(text.end(), lastLine.begin(), lastLine.end());
    text.push_back(kCarriageReturn);
    text.push_back(kLineFeed);
    return text;
}

std::vector<KeyEvent> findKeys(const std::string& text) {
    std::vector<KeyEvent> script{keys::typed('f')};
    for (char c : text) {
        script.push_back({static_cast<std::uint8_t>(c), 0x00});
    }
    script.push_back(keys::kEnter);
    return script;
}

// A viewer on `text` whose top line is the last, with `keys` to read.
struct AtTheLastLine {
    AtTheLastLine(const std::vector<std::uint8_t>& text, std::vector<KeyEvent> keys)
        : bytes(layoutImage(text)), console(std::move(keys)) {}

    void toTheLastLine() {
        viewer.view.topLine = lastLine;
        viewer.view.columnOffset = 0;
    }
    // Whether the run ended where it should, and the document's size, for the report.
    void report(benchmark::State& state, const char* failure) {
        if (viewer.view.topLine != lastLine) {
            state.SkipWithError(failure);
        }
        state.counters["lines"] = static_cast<double>(image.indexCount() - 1);
        state.counters["bytes"] = static_cast<double>(image.documentLength());
    }

    std::vector<std::uint8_t> bytes;
    DocumentImage image{bytes};
    std::vector<std::uint8_t> title = std::vector<std::uint8_t>(kTitleLength, 0);
    LoopingConsole console;
    NoFiles files;
    Viewer viewer{image, title.data(), console, files};
    std::int16_t lastLine = static_cast<std::int16_t>(image.indexCount() - 2);
};

void findFromKeyToFrame(benchmark::State& state, const std::vector<std::uint8_t>& text,
                        const std::string& searched) {
    AtTheLastLine at(text, findKeys(searched));
    for (auto _ : state) {
        at.toTheLastLine();
        at.console.setCursor(kStatusRow, kScreenColumns - 1);
        readCommand(at.viewer).handler(at.viewer);
        drawFrame(at.viewer);
        drawWindow(at.viewer);
        drawStatusRow(at.viewer);
        benchmark::DoNotOptimize(at.console.screen().cell(1, 0));
    }
    at.report(state, "the search did not end on the last line");
}

// The most lines: 32,765 empty lines and a last line of three characters.
void BM_FindWrapsThroughMostLines(benchmark::State& state) {
    static const std::vector<std::uint8_t> text = limitText("", "key");
    findFromKeyToFrame(state, text, "KEY");
}
BENCHMARK(BM_FindWrapsThroughMostLines);

// The most bytes compared: lines of 78 A, searched for 61 A and a B, so that every byte of
// the document starts a candidate that fails only at its last byte or at the line's end.
void BM_FindWrapsThroughNearMisses(benchmark::State& state) {
    const std::string searched = std::string(61, 'A') + "B";
    static const std::vector<std::uint8_t> text = limitText(std::string(78, 'A'), searched);
    findFromKeyToFrame(state, text, searched);
}
BENCHMARK(BM_FindWrapsThroughNearMisses);

// The marker jump to the marker '1' that stands only on the last line, from the last line,
// so that the scan wraps through every line.
void markerJumpThrough(benchmark::State& state, const std::string& fill) {
    AtTheLastLine at(limitText(fill, "~#1 here"), {keys::kEsc});
    for (auto _ : state) {
        at.toTheLastLine();
        markerJump(at.viewer, '1');
        benchmark::DoNotOptimize(at.viewer.view.columnOffset);
    }
    at.report(state, "the jump did not end on the last line");
}

// Plain text: every byte is passed over.
void BM_MarkerJumpWrapsThroughText(benchmark::State& state) {
    markerJumpThrough(state, std::string(78, 'A'));
}
BENCHMARK(BM_MarkerJumpWrapsThroughText);

// Near misses: every line is markers, none of them the one looked for.
void BM_MarkerJumpWrapsThroughNearMisses(benchmark::State& state) {
    std::string fill;
    while (fill.size() + 3 <= 78) {
        fill += "~#2";
    }
    markerJumpThrough(state, fill);
}
BENCHMARK(BM_MarkerJumpWrapsThroughNearMisses);

// Which of how many matches a found one is (the status row's "Match 3/17"): every match of a
// 64 KB document counted, the match asked about the last.
void countThrough(benchmark::State& state, const std::string& fill, const std::string& text) {
    const std::vector<std::uint8_t> bytes = layoutImage(limitText(fill, text));
    const DocumentImage image(bytes);
    const std::vector<std::uint8_t> folded(text.begin(), text.end());
    const FoldedSearch search(folded);
    const auto last = static_cast<std::uint16_t>(image.lineStart(image.indexCount() - 2));
    MatchCount count{};
    for (auto _ : state) {
        count = countMatches(image, search, last);
        benchmark::DoNotOptimize(count);
    }
    if (count.index != count.total) {
        state.SkipWithError("the last match is not the last counted");
    }
    state.counters["matches"] = count.total;
    state.counters["bytes"] = static_cast<double>(image.documentLength());
}

// Prose with a match in every line.
void BM_CountMatchesInProse(benchmark::State& state) {
    countThrough(state, "The quick brown fox finds a NEEDLE in the haystack and jumps over it.",
                 "NEEDLE");
}
BENCHMARK(BM_CountMatchesInProse);

// The most matches: every byte of lines of A starts one, overlapping the one before.
void BM_CountMatchesEveryByte(benchmark::State& state) {
    countThrough(state, std::string(78, 'A'), "AA");
}
BENCHMARK(BM_CountMatchesEveryByte);

}  // namespace
}  // namespace selfdoc
