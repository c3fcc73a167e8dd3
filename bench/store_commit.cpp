// What one durable write of the progress store costs on this disk: a single key, and the five
// keys a completed level writes together. Run with --benchmark_repetitions=N to see the median.
// The syncs per commit show under: strace -f -c -e trace=fsync,fdatasync bench_store_commit
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh store in a directory of its own on the disk the game would use (not tmpfs, where a
// sync costs nothing): $WHEELHAVEN_BENCH_DIR, else the working directory.
class ScratchStore {
 public:
  ScratchStore() {
    const char* base = std::getenv("WHEELHAVEN_BENCH_DIR");
    dir_ = fs::path(base && *base ? base : ".") / ("store-bench-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    store_ = wh::KeyValueStore::OpenFile(dir_ / wh::KeyValueStore::kFileName);
  }
  ~ScratchStore() {
    store_.reset();
    fs::remove_all(dir_);
  }
  wh::KeyValueStore& operator*() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<wh::KeyValueStore> store_;
};

void BM_CommitOneKey(benchmark::State& state) {
  wh::Log::SetConsoleEnabled(false);
  ScratchStore store;
  int value = 0;
  for (auto _ : state) (*store).SetInt("TotalCash", ++value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommitOneKey)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// A completed level: progress, cash, the rating counter and the analytics count in one event.
void BM_CommitLevelCompletion(benchmark::State& state) {
  wh::Log::SetConsoleEnabled(false);
  ScratchStore store;
  int value = 0;
  for (auto _ : state) {
    wh::KeyValueStore::Transaction event(*store);
    ++value;
    (*store).SetInt("CityPickDropLevels", value);
    (*store).SetInt("TotalCash", value * 3000);
    (*store).SetInt("CountForRate", value);
    (*store).SetInt("AllLevelsPlayedCount", value);
    (*store).SetString("Bus0", "Unlocked");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommitLevelCompletion)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
