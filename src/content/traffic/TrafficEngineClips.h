// The traffic's engine loops, synthesised on first use and kept for the life of the engine: a
// car's four-cylinder petrol hum and a motorbike's single-cylinder rasp (a van uses the bus
// diesel). Like the bus engines, each is made at high revs for pitch 1 and loops seamlessly.
#pragma once

#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/core/EngineSystem.h"

namespace wh {

class Engine;

enum class TrafficEngineKind { Petrol = 0, Bike = 1 };

class TrafficEngineClips : public EngineSystem {
 public:
  static TrafficEngineClips& Of(Engine& engine);
  AudioClipPtr Loop(TrafficEngineKind kind);

 private:
  std::map<TrafficEngineKind, AudioClipPtr> cache_;
};

}  // namespace wh
