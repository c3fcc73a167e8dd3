// Frame time of the look-book scene in a 1280x720 window (under Xvfb this is Mesa's llvmpipe
// software rasteriser): the median over 300 frames, and the draw calls per frame. Needs a
// display: xvfb-run -a -s "-screen 0 1280x720x24" bench_render_frame
#include <benchmark/benchmark.h>

#include "content/lookbook/LookBookScene.h"
#include "support/WindowFrameBench.h"

namespace {

void BM_LookBookFrame1280x720(benchmark::State& state) {
  bench_support::MeasureWindowFrames(state, wh::kLookBookSceneName, 30);
}
BENCHMARK(BM_LookBookFrame1280x720)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
