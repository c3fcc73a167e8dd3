// A bus's sound as content/buses.json gives it (its "audio" record): the kind of engine, the
// simulated gearbox and revs that suit it, the turbo, and the horn it carries.
#pragma once

#include "content/audio/VehicleClips.h"
#include "vehicle/V_Audio.h"

namespace wh {

class SettingsReader;

struct BusAudioSettings {
  BusEngineKind kind = BusEngineKind::Diesel;
  // The engine record without its source; the defaults suit a city bus's diesel.
  V_Audio::Engine engine = CityDiesel();
  bool turbo = true;
  float turboMinRpm = 1500.0f;
  float turboMaxRpm = 2400.0f;
  float turboDumpMinRpm = 2000.0f;
  // Index of the horn clip the bus's horn source starts with.
  float horn = 0.0f;

  static V_Audio::Engine CityDiesel();
};

// Reads the "audio" record; a faulty field is logged naming the bus and field and keeps its
// default, and revs that contradict each other fall back to the defaults as a whole.
BusAudioSettings ReadBusAudioSettings(SettingsReader& audio);

}  // namespace wh
