// Find from the F key to the finished frame on a document at the format's limits.
//
// Each iteration reads the F key through the command table, types the search text, presses
// Enter and draws the full frame, as the command loop does. The top line is the last line
// and the text stands only at its first byte, which the first step passes over, so the
// search wraps through every line of the document before it finds it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_console.h"
#include "image/document_image.h"
#include "pc/pc_keys.h"
#include "pc/text_screen.h"
#include "viewer/command_table.h"
#include "viewer/frame.h"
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

void findFromKeyToFrame(benchmark::State& state, const std::vector<std::uint8_t>& text,
                        const std::string& searched) {
    const std::vector<std::uint8_t> bytes = layoutImage(text);
    const DocumentImage image(bytes);
    const std::vector<std::uint8_t> title(kTitleLength, 0);
    LoopingConsole console(findKeys(searched));
    NoFiles files;
    Viewer viewer(image, title.data(), console, files);
    const auto lastLine = static_cast<std::int16_t>(image.indexCount() - 2);

    for (auto _ : state) {
        viewer.view.topLine = lastLine;
        viewer.view.columnOffset = 0;
        console.setCursor(kStatusRow, kScreenColumns - 1);
        readCommand(viewer).handler(viewer);
        drawFrame(viewer);
        drawWindow(viewer);
        drawStatusRow(viewer);
        benchmark::DoNotOptimize(console.screen().cell(1, 0));
    }
    if (viewer.view.topLine != lastLine) {
        state.SkipWithError("the search did not end on the last line");
    }
    state.counters["lines"] = static_cast<double>(image.indexCount() - 1);
    state.counters["bytes"] = static_cast<double>(image.documentLength());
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

}  // namespace
}  // namespace selfdoc
