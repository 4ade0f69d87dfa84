// The canvas's pixel routines on a surface of the models window's size.
#include <benchmark/benchmark.h>

#include "platform/pixels.h"
#include "platform/surface.h"

namespace {

// The outer bytes are both CF, so the value is the same whether red or blue comes first.
constexpr std::uint32_t kWindow = 0xFFCFEFCFu;

FormSurface Surface() {
    FormSurface image;
    image.Resize(806, 550, kWindow);
    return image;
}

void BM_ClearingFill(benchmark::State& state) {
    FormSurface image = Surface();
    for (auto _ : state) {
        // The rectangle is 8 columns wider and 52 rows taller than the surface, so clipping is
        // part of the measured work.
        pixels::Fill(image.View(), 0, 0, 814, 602, kWindow);
        benchmark::ClobberMemory();
    }
    // Counts only pixels that exist: 4 * 806 * 550 is 1,773,200 bytes an iteration.
    state.SetBytesProcessed(state.iterations() * 4 * image.Width() * image.Height());
}
BENCHMARK(BM_ClearingFill);

void BM_DottedLine(benchmark::State& state) {
    FormSurface image = Surface();
    const int x1 = static_cast<int>(state.range(0)), y1 = static_cast<int>(state.range(1));
    for (auto _ : state) {
        pixels::Line(image.View(), 0, 0, x1, y1, 0xFF000000u, psDot, kWindow);
        benchmark::ClobberMemory();
    }
    // One item is a step along the longer axis, so {805, 549} counts 805.
    state.SetItemsProcessed(state.iterations() * std::max(x1, y1));
}
// The last line ends at x 2000, far past the right edge.
BENCHMARK(BM_DottedLine)->Args({805, 0})->Args({0, 549})->Args({805, 549})->Args({2000, 549});

void BM_DotEllipse(benchmark::State& state) {
    FormSurface image = Surface();
    for (auto _ : state) {
        pixels::Ellipse(image.View(), 557, 340, 563, 346, 0xFFFF0000u, 0xFFFF0000u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DotEllipse);

}  // namespace

BENCHMARK_MAIN();
