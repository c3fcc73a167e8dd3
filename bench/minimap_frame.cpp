// What the minimap's pass costs: frame time of the traffic check scene in a 1280x720 window
// with and without its minimap (under Xvfb this is Mesa's llvmpipe). Needs a display:
// xvfb-run -a -s "-screen 0 1280x720x24" bench_minimap_frame
#include <benchmark/benchmark.h>

#include "content/traffic/TrafficCheckScene.h"
#include "support/WindowFrameBench.h"

namespace {

void BM_TrafficCheckFrameWithMinimap(benchmark::State& state) {
  bench_support::MeasureWindowFrames(state, wh::kTrafficCheckSceneName, 30);
}
void BM_TrafficCheckFrameWithoutMinimap(benchmark::State& state) {
  bench_support::MeasureWindowFrames(state, wh::kTrafficCheckNoMapSceneName, 30);
}
BENCHMARK(BM_TrafficCheckFrameWithMinimap)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrafficCheckFrameWithoutMinimap)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
