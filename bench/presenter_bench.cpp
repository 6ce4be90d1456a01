// The presenter's share of a key: the viewer's Down or Up on the benchmark document, then
// the bytes that show it on an xterm-like terminal of 80 x 25.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_console.h"
#include "bench_document.h"
#include "image/document_image.h"
#include "terminal/presenter.h"
#include "terminal/terminal_profile.h"
#include "viewer/frame.h"
#include "viewer/navigation.h"
#include "viewer/viewer_state.h"

namespace selfdoc {
namespace {

struct Presented {
    std::vector<std::uint8_t> bytes = layoutImage(bench::storedForm(bench::benchDocumentUtf8()));
    DocumentImage image{bytes};
    std::vector<std::uint8_t> title = std::vector<std::uint8_t>(kTitleLength, ' ');
    LoopingConsole console{{{0x1B, 0x01}}};
    NoFiles files;
    Viewer viewer{image, title.data(), console, files};
    Presenter presenter{
        ColourDepth::Palette256, GlyphSet::Utf8,
        terminalProfile({"xterm-256color", "", "C.UTF-8", "", "", "", ""}).sequences};
};

// Down then Up, each presented; the time is per key, the viewer's share included.
void BM_PresentedDownAndUp(benchmark::State& state) {
    Presented p;
    p.viewer.view.topLine = 100;
    drawFrame(p.viewer);
    drawWindow(p.viewer);
    drawStatusRow(p.viewer);
    p.presenter.present(p.console.screen(), {25, 80});
    for (auto _ : state) {
        lineDown(p.viewer);
        drawStatusRow(p.viewer);
        benchmark::DoNotOptimize(p.presenter.present(p.console.screen(), {25, 80}).size());
        lineUp(p.viewer);
        drawStatusRow(p.viewer);
        benchmark::DoNotOptimize(p.presenter.present(p.console.screen(), {25, 80}).size());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PresentedDownAndUp);

}  // namespace
}  // namespace selfdoc
