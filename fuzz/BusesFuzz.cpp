// content/buses.json: the bus names and each bus's settings, read as a level reads them. Every
// fault is a warning and a default, so any file gives buses.
#include <cstdlib>

#include "FuzzScratchDir.h"
#include "content/vehicles/BusSettings.h"
#include "platform/core/Engine.h"

namespace {

wh::Engine& ContentEngine() {
  static wh::Engine* engine = [] {
    wh::EngineOptions options;
    options.contentDir = wh::fuzz::FuzzScratchDir::Path();
    return new wh::Engine(options);
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ContentEngine();
  wh::fuzz::FuzzScratchDir::Write("buses.json", wh::fuzz::AsText(data, size));
  const std::vector<std::string> names = wh::BusPrefabNames();
  if (names.empty()) std::abort();
  // A few buses are enough to reach every field; a file of a thousand would only be slow.
  for (size_t i = 0; i < names.size() && i < 4; ++i) {
    const wh::BusSettings bus = wh::LoadBusSettings(names[i]);
    if (bus.name != names[i]) std::abort();
  }
  wh::LoadBusSettings("NoSuchBus");
  return 0;
}
