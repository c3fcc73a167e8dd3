// Drawing a city-sized scene (2,000 buildings, 500 props, 30 cars, 100 figures) in a 1280x720
// window under Xvfb (Mesa's llvmpipe), next to the look-book scene in the same run: one draw
// per object without instancing, then with the buildings merged into chunks and repeated
// meshes instanced, with and without the sun's shadows. Draw calls and triangles are exact; the
// frame time is reported as a ratio to the look book's (goal: at most 1.5). Needs a display:
// xvfb-run -a -s "-screen 0 1280x720x24" bench_city_frame
#include <benchmark/benchmark.h>

#include <cstdio>

#include "content/lookbook/LookBookScene.h"
#include "platform/render/gl/GlRenderer.h"
#include "support/CityBenchScene.h"
#include "support/WindowFrameBench.h"

namespace {

double lookBookMedian = 0.0, separateMedian = 0.0, batchedMedian = 0.0, unshadowedMedian = 0.0;

void BM_LookBookFrame1280x720(benchmark::State& state) {
  lookBookMedian = bench_support::MeasureWindowFrames(state, wh::kLookBookSceneName, 30);
}

void BM_CityOneDrawPerObject1280x720(benchmark::State& state) {
  separateMedian = bench_support::MeasureWindowFrames(
      state, "CityBenchSeparate", 10, [](wh::Engine& engine, wh::GlRenderer& renderer) {
        renderer.SetInstancing(false);
        engine.Scenes().Register("CityBenchSeparate",
                                 [](wh::Scene&) { bench_support::CityBenchScene::Build(false); });
      });
}

void BM_CityChunkedInstanced1280x720(benchmark::State& state) {
  batchedMedian = bench_support::MeasureWindowFrames(
      state, "CityBenchBatched", 10, [](wh::Engine& engine, wh::GlRenderer&) {
        engine.Scenes().Register("CityBenchBatched",
                                 [](wh::Scene&) { bench_support::CityBenchScene::Build(true); });
      });
}

void BM_CityChunkedInstancedNoShadows1280x720(benchmark::State& state) {
  unshadowedMedian = bench_support::MeasureWindowFrames(
      state, "CityBenchUnshadowed", 10, [](wh::Engine& engine, wh::GlRenderer& renderer) {
        renderer.SetShadows(false);
        engine.Scenes().Register("CityBenchUnshadowed",
                                 [](wh::Scene&) { bench_support::CityBenchScene::Build(true); });
      });
}

BENCHMARK(BM_LookBookFrame1280x720)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityOneDrawPerObject1280x720)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityChunkedInstanced1280x720)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityChunkedInstancedNoShadows1280x720)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (lookBookMedian > 0.0) {
    std::printf(
        "city frame / look-book frame (median): one draw per object %.2f, chunked and "
        "instanced %.2f (goal <= 1.5), the same without sun shadows %.2f\n",
        separateMedian / lookBookMedian, batchedMedian / lookBookMedian,
        unshadowedMedian / lookBookMedian);
  }
  if (unshadowedMedian > 0.0) {
    std::printf("sun shadows add %.0f %% to the city frame (goal <= 30 %%)\n",
                (batchedMedian / unshadowedMedian - 1.0) * 100.0);
  }
  return 0;
}
