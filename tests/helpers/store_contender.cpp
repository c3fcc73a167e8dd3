// A second (and third) game's worth of store traffic, as a process of its own, for the tests
// that share one data directory between processes or kill a process in the middle of writing.
//
//   store_contender contend DIR NAME COUNT
//       waits for its standard input to close (so that several start at the same moment), opens
//       DIR's store as the game does at start-up, then writes NAME0..NAME<COUNT-1> and adds 1 to
//       "TotalCash" COUNT times. Exits 0 when every write went to the file, 3 after any warning
//       or error (printed on standard error).
//   store_contender events DIR
//       writes events of five keys ("E<i>_0".."E<i>_4" = i) in one transaction each, printing i
//       once it is committed, until it is killed.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "state/ProgressStore.h"

namespace {

using wh::KeyValueStore;

int Contend(const std::string& dir, const std::string& name, int count) {
  while (std::getchar() != EOF) {
  }
  int complaints = 0;
  wh::Log::AddSink([&](const wh::LogLine& line) {
    if (line.level == wh::LogLevel::Info) return;
    ++complaints;
    std::cerr << name << ": " << line.text << '\n';
  });
  auto store = KeyValueStore::OpenFile(std::filesystem::path(dir) / KeyValueStore::kFileName);
  wh::ProgressStore::WriteFirstStartDefaults(*store);
  for (int i = 0; i < count; ++i) {
    store->SetInt(name + std::to_string(i), i);
    wh::ProgressStore::AddCash(*store, 1);
  }
  if (!store->IsPersistent()) {
    std::cerr << name << ": the store is not the file\n";
    return 3;
  }
  return complaints == 0 ? 0 : 3;
}

[[noreturn]] void WriteEventsUntilKilled(const std::string& dir) {
  wh::Log::SetConsoleEnabled(false);
  auto store = KeyValueStore::OpenFile(std::filesystem::path(dir) / KeyValueStore::kFileName);
  for (int i = 0;; ++i) {
    {
      KeyValueStore::Transaction event(*store);
      for (int k = 0; k < 5; ++k)
        store->SetInt("E" + std::to_string(i) + "_" + std::to_string(k), i);
    }
    std::printf("%d\n", i);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "contend" && argc == 5) return Contend(argv[2], argv[3], std::atoi(argv[4]));
  if (mode == "events" && argc == 3) WriteEventsUntilKilled(argv[2]);
  std::cerr << "usage: store_contender contend DIR NAME COUNT | events DIR\n";
  return 2;
}
