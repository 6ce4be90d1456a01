// The marker jump (F1 to F10) on a document at the format's limits, its marker only on the
// last line and the top line the last, so that the scan wraps through every line.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_console.h"
#include "image/document_image.h"
#include "pc/pc_keys.h"
#include "viewer/marker_jump.h"
#include "viewer/viewer_state.h"

namespace selfdoc {
namespace {

// 65,535 bytes or nearly, in lines of `fill`, then the line `lastLine`.
std::vector<std::uint8_t> documentOf(const std::string& fill, const std::string& lastLine) {
    std::vector<std::uint8_t> text;
    while (text.size() + fill.size() + lastLine.size() + 4 <= kMaxDocumentLength) {
        text.insert(text.end(), fill.begin(), fill.end());
        text.push_back(kCarriageReturn);
        text.push_back(kLineFeed);
    }
    text.insert(text.end(), lastLine.begin(), lastLine.end());
    text.push_back(kCarriageReturn);
    text.push_back(kLineFeed);
    return text;
}

void markerJumpThrough(benchmark::State& state, const std::string& fill) {
    static std::vector<std::uint8_t> bytes;
    bytes = layoutImage(documentOf(fill, "~#1 here"));
    const DocumentImage image(bytes);
    const std::vector<std::uint8_t> title(kTitleLength, 0);
    LoopingConsole console({{0x1B, 0x01}});
    NoFiles files;
    Viewer viewer(image, title.data(), console, files);
    const auto lastLine = static_cast<std::int16_t>(image.indexCount() - 2);
    for (auto _ : state) {
        viewer.view.topLine = lastLine;
        viewer.view.columnOffset = 0;
        markerJump(viewer, '1');
        benchmark::DoNotOptimize(viewer.view.columnOffset);
    }
    if (viewer.view.topLine != lastLine) {
        state.SkipWithError("the jump did not end on the last line");
    }
    state.counters["lines"] = static_cast<double>(image.indexCount() - 1);
}

// Plain text: every byte is read.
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

}  // namespace
}  // namespace selfdoc
