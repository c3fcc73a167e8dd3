// A traffic car's engine revs with its speed, gently, and falls silent out of earshot.
#include <gtest/gtest.h>

#include "ambient/TrafficEngineSound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/packages/traffic/TrafficVehicle.h"

namespace wh {
namespace {

struct Car {
  TrafficVehicle* vehicle;
  AudioSource* source;
  TrafficEngineSound* sound;
};

Car MakeCar() {
  GameObject* car = GameObject::Create("Car");
  auto* source = car->AddComponent<AudioSource>();
  source->clip = AudioClip::Create("loop", 8000, std::vector<float>(8000, 0.1f));
  source->loop = true;
  source->spatialBlend = 1.0f;
  source->maxDistance = 50.0f;
  auto* sound = car->AddComponent<TrafficEngineSound>();
  sound->vehicle = car->AddComponent<TrafficVehicle>();
  sound->source = source;
  return {sound->vehicle, source, sound};
}

TEST(TrafficEngineSound, PitchRisesWithSpeedAndFollowsItGently) {
  Engine engine;
  GameObject::Create("Ears")->AddComponent<AudioListener>();
  engine.RunFrame();
  // Joining a scene whose listener is placed already, with its clip given after it woke.
  Car car = MakeCar();
  engine.RunFrame();
  float last = 0.0f;
  for (float speed : {0.0f, 4.0f, 9.0f, 14.0f, 20.0f}) {
    car.vehicle->speed = speed;
    engine.RunFrames(120);
    EXPECT_GT(car.source->pitch, last - 1e-6f) << speed;
    EXPECT_NEAR(car.source->pitch, car.sound->PitchAt(speed), 1e-4f) << speed;
    last = car.source->pitch;
  }
  EXPECT_NEAR(car.sound->PitchAt(0.0f), car.sound->idlePitch, 1e-6f);
  EXPECT_NEAR(car.sound->PitchAt(30.0f), car.sound->topPitch, 1e-6f);
  EXPECT_GT(car.sound->VolumeAt(10.0f), car.sound->VolumeAt(0.0f));
  // From rest to full speed the pitch climbs over several frames, not at once.
  car.vehicle->speed = 0.0f;
  engine.RunFrames(120);
  car.vehicle->speed = 14.0f;
  engine.RunFrame();
  EXPECT_LT(car.source->pitch, car.sound->PitchAt(14.0f) - 0.1f);
  EXPECT_TRUE(car.source->IsPlaying());
}

TEST(TrafficEngineSound, OutOfEarshotTheSourceIsOffAndComesBackPlaying) {
  Engine engine;
  GameObject::Create("Ears")->AddComponent<AudioListener>();
  Car car = MakeCar();
  engine.RunFrames(2);  // the listener is placed at the end of the first frame
  EXPECT_TRUE(car.source->IsEnabled());
  car.vehicle->transform->SetPosition({0.0f, 0.0f, 200.0f});
  engine.RunFrames(2);
  EXPECT_FALSE(car.source->IsEnabled());
  car.vehicle->transform->SetPosition({0.0f, 0.0f, 20.0f});
  engine.RunFrames(2);
  EXPECT_TRUE(car.source->IsEnabled());
  EXPECT_TRUE(car.source->IsPlaying());
}

}  // namespace
}  // namespace wh
