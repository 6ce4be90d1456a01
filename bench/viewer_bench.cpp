// The viewer core on a TextScreen: a full redraw and the one-line scrolls, on the benchmark
// document; and the one-line scrolls with the bytes that show them on an xterm-like terminal
// of 80 x 25, the presenter's share included.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_console.h"
#include "bench_document.h"
#include "image/document_image.h"
#include "pc/pc_keys.h"
#include "terminal/presenter.h"
#include "terminal/terminal_profile.h"
#include "viewer/frame.h"
#include "viewer/navigation.h"
#include "viewer/status_row.h"
#include "viewer/viewer_state.h"

namespace selfdoc {
namespace {

struct Bench {
    std::vector<std::uint8_t> bytes = layoutImage(bench::storedForm(bench::benchDocumentUtf8()));
    DocumentImage image{bytes};
    std::vector<std::uint8_t> title = std::vector<std::uint8_t>(kTitleLength, ' ');
    LoopingConsole console{{keys::kEsc}};
    NoFiles files;
    Viewer viewer{image, title.data(), console, files};
};

void BM_FullRedraw(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        drawFrame(b.viewer);
        drawWindow(b.viewer);
        drawStatusRow(b.viewer);
        benchmark::DoNotOptimize(b.console.screen().cell(1, 0));
    }
}
BENCHMARK(BM_FullRedraw);

// Down then Up, each with the status redraw that follows it.
void BM_OneLineScrollDownAndUp(benchmark::State& state) {
    Bench b;
    b.viewer.view.topLine = 100;
    drawFrame(b.viewer);
    drawWindow(b.viewer);
    for (auto _ : state) {
        lineDown(b.viewer);
        drawStatusRow(b.viewer);
        lineUp(b.viewer);
        drawStatusRow(b.viewer);
        benchmark::DoNotOptimize(b.console.screen().cell(1, 0));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_OneLineScrollDownAndUp);

// Down then Up, each presented; the time is per key.
void BM_PresentedDownAndUp(benchmark::State& state) {
    Bench b;
    Presenter presenter{
        ColourDepth::Palette256, GlyphSet::Utf8,
        terminalProfile({"xterm-256color", "", "C.UTF-8", "", "", "", ""}).sequences};
    b.viewer.view.topLine = 100;
    drawFrame(b.viewer);
    drawWindow(b.viewer);
    drawStatusRow(b.viewer);
    presenter.present(b.console.screen(), {25, 80});
    for (auto _ : state) {
        lineDown(b.viewer);
        drawStatusRow(b.viewer);
        benchmark::DoNotOptimize(presenter.present(b.console.screen(), {25, 80}).size());
        lineUp(b.viewer);
        drawStatusRow(b.viewer);
        benchmark::DoNotOptimize(presenter.present(b.console.screen(), {25, 80}).size());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PresentedDownAndUp);

}  // namespace
}  // namespace selfdoc
