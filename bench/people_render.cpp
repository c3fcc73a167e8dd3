// What 200 animated figures in view add to a 1280x720 frame (under Xvfb: Mesa's llvmpipe):
// the crowd scene against the same plaza empty. Goal: at most 4 ms more. Needs a display:
// xvfb-run -a -s "-screen 0 1280x720x24" bench_people_render
#include <benchmark/benchmark.h>

#include "content/people/PeopleCrowdScene.h"
#include "support/WindowFrameBench.h"

namespace {

void BM_PlazaEmpty1280x720(benchmark::State& state) {
  bench_support::MeasureWindowFrames(state, wh::kPeopleCrowdEmptySceneName, 30);
}
void BM_Plaza200FiguresPerFigure1280x720(benchmark::State& state) {
  bench_support::MeasureWindowFrames(state, wh::kPeopleCrowdPerFigureSceneName, 30);
}
void BM_Plaza200Figures1280x720(benchmark::State& state) {
  bench_support::MeasureWindowFrames(state, wh::kPeopleCrowdSceneName, 30);
}
BENCHMARK(BM_PlazaEmpty1280x720)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plaza200FiguresPerFigure1280x720)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plaza200Figures1280x720)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
