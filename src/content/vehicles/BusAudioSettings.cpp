// Reading of a bus's "audio" record, checked field by field.
#include "content/vehicles/BusAudioSettings.h"

#include <nlohmann/json.hpp>

#include "platform/core/SettingsReader.h"

namespace wh {
namespace {

// Revolutions per minute, pitches (playback speed of the engine loop) and volumes (0..1).
constexpr FloatSetting<V_Audio::Engine> kEngine[] = {
    {"idleRpm", &V_Audio::Engine::idleRpm, {100.0, 3000.0}},
    {"idlePitch", &V_Audio::Engine::idlePitch, {0.05, 3.0}},
    {"idleVolume", &V_Audio::Engine::idleVolume, {0.0, 1.0}},
    {"maxRpm", &V_Audio::Engine::maxRpm, {500.0, 20000.0}},
    {"maxPitch", &V_Audio::Engine::maxPitch, {0.05, 3.0}},
    {"maxVolume", &V_Audio::Engine::maxVolume, {0.0, 1.0}},
    {"throttleRpmBoost", &V_Audio::Engine::throttleRpmBoost, {0.0, 5000.0}},
    {"throttleVolumeBoost", &V_Audio::Engine::throttleVolumeBoost, {0.0, 1.0}},
    {"wheelsToEngineRatio", &V_Audio::Engine::wheelsToEngineRatio, {0.5, 100.0}},
    {"gearDownRpm", &V_Audio::Engine::gearDownRpm, {100.0, 20000.0}},
    {"gearUpRpm", &V_Audio::Engine::gearUpRpm, {100.0, 20000.0}},
};
// These fields belong to the bus record and not to its engine, so they need a table of their own.
// The horn is a float to fit that table; AddBusAudio cuts it to a whole index and limits it to the
// last clip.
constexpr FloatSetting<BusAudioSettings> kTurbo[] = {
    {"turboMinRpm", &BusAudioSettings::turboMinRpm, {100.0, 20000.0}},
    {"turboMaxRpm", &BusAudioSettings::turboMaxRpm, {100.0, 20000.0}},
    {"turboDumpMinRpm", &BusAudioSettings::turboDumpMinRpm, {100.0, 20000.0}},
    {"horn", &BusAudioSettings::horn, {0.0, 9.0}},
};
// Each key read below has to be listed here too, or a valid setting would be reported as unknown.
constexpr std::string_view kKeys[] = {"engine",
                                      "idleRpm",
                                      "idlePitch",
                                      "idleVolume",
                                      "maxRpm",
                                      "maxPitch",
                                      "maxVolume",
                                      "throttleRpmBoost",
                                      "throttleVolumeBoost",
                                      "wheelsToEngineRatio",
                                      "gears",
                                      "gearDownRpm",
                                      "gearUpRpm",
                                      "turbo",
                                      "turboMinRpm",
                                      "turboMaxRpm",
                                      "turboDumpMinRpm",
                                      "horn"};
constexpr NumberBounds kGears{2.0, 12.0};

// First gear must rise from idle to the upshift, and later gears fall back below it.
bool RevsAgree(const V_Audio::Engine& e) {
  // The upshift may equal maxRpm but must lie strictly above the other two. The city diesel passes
  // with 600 and 1400 below 2300, and 2300 within 2600.
  return e.idleRpm < e.gearUpRpm && e.gearDownRpm < e.gearUpRpm && e.gearUpRpm <= e.maxRpm &&
         e.idleRpm < e.maxRpm;
}

}  // namespace

// Serves both as the starting value of each record and as the fallback for clashing revs, so it
// has to satisfy RevsAgree itself. Fields not set here keep the engine type's own defaults.
V_Audio::Engine BusAudioSettings::CityDiesel() {
  V_Audio::Engine e;
  e.idleRpm = 600.0f;
  e.idlePitch = 0.3f;
  e.maxRpm = 2600.0f;
  e.maxPitch = 1.25f;
  e.gears = 6;
  e.gearDownRpm = 1400.0f;
  e.gearUpRpm = 2300.0f;
  e.wheelsToEngineRatio = 12.0f;
  e.throttleRpmBoost = 250.0f;
  // The turbo and the gearbox join in under load; the engine leaves them room.
  e.throttleVolumeBoost = 0.25f;
  return e;
}

BusAudioSettings ReadBusAudioSettings(SettingsReader& audio) {
  BusAudioSettings s;
  audio.WarnUnknownKeys(kKeys);
  // The choice is read as an index into kKindNames, so those names must stand in the order of the
  // enum's values.
  int kind = static_cast<int>(s.kind);
  audio.Choice("engine", kind, VehicleClips::kKindNames);
  s.kind = static_cast<BusEngineKind>(kind);
  audio.Read(s.engine, kEngine);
  // Read as a float and cut to a whole number, so 6.9 gives 6 gears; the count changes only if the
  // read succeeds.
  float gears = static_cast<float>(s.engine.gears);
  if (audio.Number("gears", gears, kGears)) s.engine.gears = static_cast<int>(gears);
  // Has to wait until the engine's fields are read, because values that pass their own bounds can
  // still clash. A record giving only gearUpRpm as 2800 is in range but exceeds the default maxRpm
  // of 2600.
  if (!RevsAgree(s.engine)) {
    audio.Fault("gearUpRpm", "must lie above idleRpm and gearDownRpm and not above maxRpm",
                "using the city bus's engine");
    // Replaces the whole engine, gears and volumes included, while the kind chosen above stays.
    s.engine = BusAudioSettings::CityDiesel();
  }
  // Without a turbo, AddBusAudio makes no turbo source, though the turbo revs are still read and
  // copied.
  audio.Flag("turbo", s.turbo);
  audio.Read(s, kTurbo);
  return s;
}

}  // namespace wh
