// The engine loops of the bus kinds, synthesised on first use and kept for the life of the
// engine: a city bus's diesel, a coach's deeper and slower diesel, and an electric shuttle's
// motor whine. Each is made "high" (at pitch 1 it is the engine near full revs) and loops
// without a click, as the vehicle audio pitches it down for idle. When nobody hears the engine's
// sound (the null audio backend), the loops are silent clips of the same length.
#pragma once

#include <map>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/EngineSystem.h"

namespace wh {

class Engine;

enum class BusEngineKind { Diesel = 0, DeepDiesel = 1, Electric = 2 };

class VehicleClips : public EngineSystem {
 public:
  // The kinds' names as content data gives them, in the enumeration's order.
  static constexpr std::string_view kKindNames[] = {"diesel", "deepDiesel", "electric"};

  explicit VehicleClips(bool silent = false) : silent_(silent) {}
  static VehicleClips& Get();
  static VehicleClips& Of(Engine& engine);

  AudioClipPtr EngineLoop(BusEngineKind kind);

 private:
  bool silent_;
  std::map<BusEngineKind, AudioClipPtr> cache_;
};

}  // namespace wh
