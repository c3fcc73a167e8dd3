// The buses' sounds as built from buses.json: each kind of bus revs and sounds like itself (the
// coach lower and deeper, the electric shuttle one long sweep without a turbo), every source
// goes through the vehicle group, and a faulty audio record is named and falls back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/vehicles/BusAudio.h"
#include "content/vehicles/BusPrefabs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsReader.h"
#include "vehicle/V_Audio.h"

namespace wh {
namespace {

// Wheel revolutions per minute at `speed` m/s.
float WheelRpm(const BusSettings& bus, float speed) {
  return speed / (6.2831853f * bus.wheelRadius) * 60.0f;
}

TEST(BusAudio, EachKindOfBusRevsThroughItsOwnGears) {
  Engine engine;
  const BusSettings city = LoadBusSettings("CityBus");
  const BusSettings coach = LoadBusSettings("Coach");
  const BusSettings shuttle = LoadBusSettings("MidiBus");
  const struct {
    const BusSettings& bus;
    float speed;
    int gear;
  } rows[] = {
      {city, 3.0f, 1},    {city, 9.0f, 2},    {city, 27.78f, 6},   {coach, 3.0f, 1},
      {coach, 27.78f, 6}, {shuttle, 3.0f, 1}, {shuttle, 15.0f, 1}, {shuttle, 27.78f, 1},
  };
  for (const auto& row : rows) {
    const auto geared =
        V_Audio::SimulateGearbox(row.bus.audio.engine, WheelRpm(row.bus, row.speed));
    EXPECT_EQ(geared.gear, row.gear) << row.bus.name << " at " << row.speed;
    EXPECT_LE(geared.rpm, row.bus.audio.engine.maxRpm * 1.05f) << row.bus.name;
  }
  // The coach's engine turns slower and sounds lower than the city bus's at every speed.
  for (float speed : {0.0f, 5.0f, 15.0f, 25.0f}) {
    const auto c = V_Audio::SimulateGearbox(city.audio.engine, WheelRpm(city, speed));
    const auto d = V_Audio::SimulateGearbox(coach.audio.engine, WheelRpm(coach, speed));
    EXPECT_LT(d.rpm, c.rpm) << speed;
  }
  EXPECT_LT(coach.audio.engine.idlePitch, city.audio.engine.idlePitch);
  EXPECT_EQ(coach.audio.kind, BusEngineKind::DeepDiesel);
  EXPECT_EQ(shuttle.audio.kind, BusEngineKind::Electric);
  // The motor is all but silent standing still.
  EXPECT_LT(shuttle.audio.engine.idleVolume, 0.1f);
}

TEST(BusAudio, EveryBusTemplateCarriesItsSoundsThroughTheVehicleGroup) {
  Engine engine;
  for (const std::string name : {"CityBus", "Coach", "MidiBus"}) {
    GameObject* bus = engine.Instantiate(BusPrefab(name));
    auto* audio = bus->GetComponent<V_Audio>();
    ASSERT_NE(audio, nullptr) << name;
    EXPECT_EQ(audio->HornAs.Get(),
              bus->transform->Find("HornAs")->gameObject->GetComponent<AudioSource>());
    ASSERT_NE(audio->engine.audioSource.Get(), nullptr);
    EXPECT_NE(audio->engine.audioSource->clip, nullptr);
    const bool electric = name == "MidiBus";
    EXPECT_EQ(audio->engineExtras.turboAudioSource.Get() == nullptr, electric) << name;
    EXPECT_EQ(audio->_airBrakes.size(), 3u);
    std::vector<AudioSource*> sources;
    bus->GetComponentsInChildren(sources, true);
    EXPECT_GE(sources.size(), 10u);
    for (AudioSource* source : sources) {
      EXPECT_EQ(source->outputAudioMixerGroup, BusAudioMixerGroup())
          << name << " " << source->gameObject->name;
    }
    // The engine starts with the bus and idles in neutral.
    engine.RunFor(1.0);
    EXPECT_TRUE(audio->engine.audioSource->IsPlaying()) << name;
    EXPECT_EQ(audio->simulatedGear(), 0) << name;
  }
  // Each kind has an engine of its own.
  auto clipOf = [](const std::string& name) {
    GameObject* bus = Engine::Current().Instantiate(BusPrefab(name));
    return bus->GetComponent<V_Audio>()->engine.audioSource->clip;
  };
  EXPECT_NE(clipOf("CityBus"), clipOf("Coach"));
  EXPECT_NE(clipOf("Coach"), clipOf("MidiBus"));
}

TEST(BusAudio, AFaultyAudioRecordIsNamedAndKeepsWhatIsSound) {
  const struct {
    const char* what;
    nlohmann::json record;
    const char* warning;
  } rows[] = {
      {"an unknown engine", {{"engine", "steam"}, {"idleRpm", 500}}, "engine"},
      {"revs out of bounds", {{"maxRpm", -3}, {"idleRpm", 500}}, "maxRpm"},
      {"gears that cross", {{"gearDownRpm", 2400}, {"gearUpRpm", 2000}}, "gearUpRpm"},
      {"a misspelt key", {{"idleRPM", 900}}, "idleRPM"},
  };
  Engine engine;
  for (const auto& row : rows) {
    LogCapture log;
    SettingsReader reader("buses.json", "bus \"Test\" audio", row.record);
    const BusAudioSettings s = ReadBusAudioSettings(reader);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, row.warning)) << row.what;
    EXPECT_TRUE(log.Contains("bus \"Test\" audio")) << row.what;
    EXPECT_EQ(s.kind, BusEngineKind::Diesel) << row.what;
    const V_Audio::Engine fallback = BusAudioSettings::CityDiesel();
    EXPECT_TRUE(s.engine.gearDownRpm < s.engine.gearUpRpm) << row.what;
    EXPECT_GT(s.engine.maxRpm, 0.0f) << row.what;
    if (row.record.contains("idleRpm") && row.warning != std::string("gearUpRpm"))
      EXPECT_EQ(s.engine.idleRpm, 500.0f) << row.what;
    EXPECT_EQ(s.engine.gears, fallback.gears) << row.what;
  }
}

}  // namespace
}  // namespace wh
