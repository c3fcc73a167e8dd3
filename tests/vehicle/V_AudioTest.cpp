// The bus's sounds from its controller's state: the simulated gearbox and the engine's pitch,
// the parking pitch cap, skid from tyre slip, the air-brake hiss once per stop, the reverse
// beep only in R and its hand-over with the obstacle beep, wheel bumps, and impacts from the
// controller's report. The controller is stopped after its first frame so each test writes the
// wheel state it needs.
#include <gtest/gtest.h>

#include "VehicleTestBus.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/V_Audio.h"

namespace wh {
namespace {

constexpr float kRadiansPerSecondPerWheelRpm = 6.0f / 57.29578f;

AudioClipPtr Clip(const char* name, double seconds = 10.0) {
  return AudioClip::Create(name, 1000,
                           std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f));
}

struct AudioBus {
  Engine engine;
  BoxCollider* ground = vehicle_test::MakeGround();
  vehicle_test::TestBus bus;
  AudioSource* engineSound = Source("Engine", true);
  AudioSource* skid = Source("Skid", true);
  AudioSource* oneShots = Source("OneShot", false);
  AudioSource* reverse = Source("Reverse", true);
  V_Audio* audio = nullptr;

  AudioBus() {
    GameObject::Create("Audio", bus.root->transform);
    audio = bus.root->AddComponent<V_Audio>();
    audio->engine.audioSource = engineSound;
    audio->wheels.skidAudioSource = skid;
    audio->audioClipTemplate = oneShots;
    audio->_airBrakes = {Clip("hiss_a"), Clip("hiss_b")};
    audio->_reverseSoundAS = reverse;
    reverse->clip = Clip("beep");
    audio->_gearShiftSound = Clip("click", 0.05);
    audio->_obstacleBeepClip = Clip("near");
    audio->impacts.hardImpactAudioClip = Clip("bang");
    engine.RunFrame();
    bus.controller->SetEnabled(false);
  }
  AudioSource* Source(const char* name, bool looping) {
    auto* source = GameObject::Create(name, bus.root->transform)->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = looping;
    source->clip = looping ? Clip(name) : nullptr;
    return source;
  }
  void DrivenWheelsAt(float wheelRpm) {
    for (auto& wd : bus.controller->m_wheelData)
      wd.angularVelocity = wd.wheel.drive ? wheelRpm * kRadiansPerSecondPerWheelRpm : 0.0f;
  }
  void Settle(double seconds = 4.0) { engine.RunFor(seconds); }
};

TEST(SimulatedGearbox, GearAndRevsFromTheWheelSpeed) {
  // Defaults: first gear from idle to 5000, each later gear sweeps 2500 to 5000, the fifth
  // revs on.
  const struct {
    float wheelsRpm;
    int gear;
    float rpm;
  } rows[] = {
      {0.0f, 0, 600.0f},    {0.5f, 0, 608.0f},    {-10.0f, -1, 760.0f},  {100.0f, 1, 2200.0f},
      {274.0f, 1, 4984.0f}, {275.0f, 2, 2500.0f}, {400.0f, 2, 4500.0f},  {450.0f, 3, 2800.0f},
      {700.0f, 4, 4300.0f}, {900.0f, 5, 5000.0f}, {1000.0f, 5, 6600.0f},
  };
  const V_Audio::Engine defaults;
  for (const auto& row : rows) {
    const V_Audio::GearAndRpm got = V_Audio::SimulateGearbox(defaults, row.wheelsRpm);
    EXPECT_EQ(got.gear, row.gear) << row.wheelsRpm;
    EXPECT_NEAR(got.rpm, row.rpm, 0.5f) << row.wheelsRpm;
  }
  // Shift points that meet leave one sweep and no division by zero.
  V_Audio::Engine flat;
  flat.gearDownRpm = flat.gearUpRpm;
  const V_Audio::GearAndRpm top = V_Audio::SimulateGearbox(flat, 600.0f);
  EXPECT_EQ(top.gear, flat.gears);
  EXPECT_TRUE(std::isfinite(top.rpm));
}

TEST(VehicleAudio, EngineGearAndPitchFollowTheDrivenWheelsAndThrottle) {
  const struct {
    float wheelsRpm, throttle, maxPitch;
    int gear;
    float pitch;
  } rows[] = {
      // At rest the engine idles in neutral; the throttle adds up to 500 rpm of revs.
      {0.0f, 0.0f, 1.5f, 0, 0.25f},
      {0.0f, 1.0f, 1.5f, 0, 0.25f + 1.25f * 500.0f / 5400.0f},
      {100.0f, 0.0f, 1.5f, 1, 0.25f + 1.25f * 1600.0f / 5400.0f},
      {450.0f, 0.0f, 1.5f, 3, 0.25f + 1.25f * 2200.0f / 5400.0f},
      {1000.0f, 0.0f, 1.5f, 5, 1.5f},
      // The parking levels' cap: the same revs never pitch above 0.6.
      {1000.0f, 1.0f, 0.6f, 5, 0.6f},
      {450.0f, 0.0f, 0.6f, 3, 0.25f + 0.35f * 2200.0f / 5400.0f},
      {-20.0f, 0.0f, 1.5f, -1, 0.25f + 1.25f * 320.0f / 5400.0f},
  };
  for (const auto& row : rows) {
    AudioBus b;
    b.audio->engine.maxPitch = row.maxPitch;
    b.bus.controller->throttleInput = row.throttle;
    b.DrivenWheelsAt(row.wheelsRpm);
    b.Settle();
    EXPECT_EQ(b.audio->simulatedGear(), row.gear) << row.wheelsRpm;
    EXPECT_NEAR(b.engineSound->pitch, row.pitch, 0.005f) << row.wheelsRpm;
    EXPECT_LE(b.engineSound->pitch, row.maxPitch + 1e-4f);
    EXPECT_TRUE(b.engineSound->IsPlaying());
    EXPECT_TRUE(b.engineSound->loop);
  }
}

TEST(VehicleAudio, ABusWithoutDrivenWheelsHasNoEngineSound) {
  AudioBus b;
  b.Settle(0.5);
  ASSERT_TRUE(b.engineSound->IsPlaying());
  for (auto& wd : b.bus.controller->m_wheelData) wd.wheel.drive = false;
  b.engine.RunFrame();
  EXPECT_FALSE(b.engineSound->IsPlaying());
}

TEST(VehicleAudio, SkidRisesWithTheSummedSlipOnHardGroundOnly) {
  GroundMaterial soft;
  soft.surfaceType = GroundMaterial::SurfaceType::Soft;
  const struct {
    const char* what;
    float slip;
    int wheels;
    bool onSoft;
    float volume, pitch;
  } rows[] = {
      {"no slip", 0.0f, 4, false, 0.0f, 0.9f},
      {"below the least slip", 1.5f, 4, false, 0.0f, 0.9f},
      {"one wheel half way", 4.5f, 1, false, 0.375f, 0.85f},
      {"two wheels half way add up", 4.5f, 2, false, 0.75f, 0.8f},
      {"full slip on soft ground is no skid", 7.0f, 4, true, 0.0f, 0.9f},
  };
  for (const auto& row : rows) {
    AudioBus b;
    auto& wheels = b.bus.controller->m_wheelData;
    for (size_t i = 0; i < wheels.size(); ++i) {
      wheels[i].combinedTireSlip = static_cast<int>(i) < row.wheels ? row.slip : 0.0f;
      wheels[i].groundMaterial = row.onSoft ? &soft : nullptr;
      wheels[i].grounded = true;
    }
    b.Settle(1.0);
    EXPECT_NEAR(b.skid->volume, row.volume, 1e-3f) << row.what;
    EXPECT_NEAR(b.skid->pitch, row.pitch, 1e-3f) << row.what;
  }
}

TEST(VehicleAudio, TheAirBrakesHissOncePerStopAndNeverFromReversing) {
  AudioBus b;
  const struct {
    float speed;
    int hisses;
  } drive[] = {
      {10.0f, 0}, {5.0f, 0},  {2.5f, 0}, {1.9f, 1}, {0.0f, 1},  // braking to a stop
      {2.9f, 1},  {0.0f, 1},                                    // creeping without 3 m/s
      {3.0f, 1},  {2.0f, 2},                                    // the next stop
      {-5.0f, 2}, {-1.0f, 2}, {0.0f, 2},                        // reversing
  };
  for (const auto& step : drive) {
    b.bus.controller->m_speed = step.speed;
    b.engine.RunFrame();
    EXPECT_EQ(b.oneShots->OneShotCount(), step.hisses) << "at " << step.speed;
  }
}

struct GearSelector {
  AudioBus b;
  Torv_UIController* gear = nullptr;
  GearSelector() {
    auto* registry = GameObject::Create("Registry")->AddComponent<Torv_SceneManager>();
    registry->RegisterPlayer(b.bus.root->transform);
    auto* selector = GameObject::Create("Gear");
    gear = selector->AddComponent<Torv_UIController>();
    gear->isGear = true;
    b.engine.RunFrame();
  }
  // A shift, with time for its click to end.
  void Shift(float value) {
    gear->ChangeGear(value);
    b.engine.RunFor(0.1);
  }
  bool ReverseBeeps() const { return b.reverse->IsPlaying(); }
  AudioSource* WarningBeep() const { return b.audio->GetWarningBeepAS(); }
};

TEST(VehicleAudio, TheReverseBeepSoundsOnlyInRAndEachShiftClicks) {
  GearSelector s;
  const struct {
    float gear;
    bool beeps;
  } shifts[] = {{-1.0f, true}, {1.0f, false}, {-1.0f, true}, {0.0f, false}, {1.0f, false}};
  for (const auto& shift : shifts) {
    s.gear->ChangeGear(shift.gear);
    EXPECT_EQ(s.b.reverse->OneShotCount(), 1) << "the click of " << shift.gear;
    s.b.engine.RunFor(0.1);
    EXPECT_EQ(s.b.reverse->OneShotCount(), 0);
    EXPECT_EQ(s.ReverseBeeps(), shift.beeps) << shift.gear;
  }
  // The stop approach selects D without a click.
  s.Shift(-1.0f);
  s.gear->ResetGear();
  EXPECT_EQ(s.b.reverse->OneShotCount(), 0);
  EXPECT_FALSE(s.ReverseBeeps());
}

TEST(VehicleAudio, TheObstacleBeepTakesOverFromTheReverseBeepUntilTheWayIsClear) {
  GearSelector s;
  s.Shift(-1.0f);
  ASSERT_TRUE(s.ReverseBeeps());
  // An all-clear before any warning makes no source (it also comes while the bus is torn down).
  s.b.audio->BusIsNearObstacleWarningBeepHandler(false);
  EXPECT_EQ(s.WarningBeep(), nullptr);
  EXPECT_TRUE(s.ReverseBeeps());
  s.b.audio->BusIsNearObstacleWarningBeepHandler(true);
  AudioSource* beep = s.WarningBeep();
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->gameObject->name, "Warning Beep AS");
  EXPECT_EQ(beep->transform->Parent(), s.b.bus.root->transform->Find("Audio"));
  // Without a sound manager the bus's own beep sounds.
  EXPECT_EQ(beep->clip, s.b.audio->_obstacleBeepClip);
  EXPECT_TRUE(beep->IsPlaying());
  EXPECT_FALSE(s.ReverseBeeps());
  // R chosen again while near: still only the obstacle beep.
  s.Shift(1.0f);
  s.Shift(-1.0f);
  EXPECT_FALSE(s.ReverseBeeps());
  s.b.audio->BusIsNearObstacleWarningBeepHandler(false);
  EXPECT_FALSE(beep->IsPlaying());
  EXPECT_TRUE(s.ReverseBeeps());
  // Driving forward, the way clearing brings no reverse beep back.
  s.Shift(1.0f);
  s.b.audio->BusIsNearObstacleWarningBeepHandler(true);
  s.b.audio->BusIsNearObstacleWarningBeepHandler(false);
  EXPECT_FALSE(s.ReverseBeeps());
  // A crash switches both sources off; continuing switches them on again.
  s.b.audio->DisableReverseAndWarningSources();
  EXPECT_FALSE(s.b.reverse->IsEnabled());
  EXPECT_FALSE(beep->IsEnabled());
  s.b.audio->EnableReverseAndWarningSources();
  EXPECT_TRUE(s.b.reverse->IsEnabled());
  EXPECT_TRUE(beep->IsEnabled());
}

// The one-shot copies of the template made so far.
std::vector<AudioSource*> OneShotCopies(const AudioBus& b) {
  std::vector<AudioSource*> copies;
  for (Transform* child : b.oneShots->transform->Parent()->Children()) {
    auto* source = child->gameObject->GetComponent<AudioSource>();
    const bool ownSource =
        source == b.oneShots || source == b.engineSound || source == b.skid || source == b.reverse;
    if (source && !ownSource && !child->gameObject->IsDestroyRequested()) copies.push_back(source);
  }
  return copies;
}

TEST(VehicleAudio, ImpactsPlayFromTheControllersReportAtItsSpeedAndPlace) {
  AudioBus b;
  // Switching the component off and on again leaves one subscription.
  for (int i = 0; i < 3; ++i) {
    b.audio->SetEnabled(false);
    b.audio->SetEnabled(true);
  }
  Torv_CarControllerV3& controller = *b.bus.controller;
  controller.m_sumImpactPosition = {0.0f, 1.0f, 2.0f};
  controller.m_sumImpactVelocity = {0.0f, 0.0f, 5.05f};
  controller.onImpact.Invoke();
  std::vector<AudioSource*> shots = OneShotCopies(b);
  ASSERT_EQ(shots.size(), 1u);
  const float t = (5.05f - 0.1f) / 9.9f;
  EXPECT_EQ(shots[0]->clip, b.audio->impacts.hardImpactAudioClip);
  EXPECT_NEAR(shots[0]->volume, 0.7f + 0.3f * t, 0.2f + 1e-4f);
  EXPECT_NEAR(shots[0]->pitch, 0.3f + 0.3f * t, 0.2f + 1e-4f);
  EXPECT_TRUE(shots[0]->IsPlaying());
  const Vector3 at = b.bus.root->transform->TransformPoint({0.0f, 1.0f, 2.0f});
  EXPECT_LT((shots[0]->transform->Position() - at).Magnitude(), 1e-3f);
  // The copy goes once its clip has played at its pitch.
  b.engine.RunFor(10.0 / shots[0]->pitch + 0.1);
  EXPECT_TRUE(OneShotCopies(b).empty());

  // Too slow to be heard: nothing.
  controller.m_sumImpactVelocity = {0.0f, 0.0f, 0.1f};
  controller.onImpact.Invoke();
  EXPECT_TRUE(OneShotCopies(b).empty());
  // Switched off, the bus hears no report.
  controller.m_sumImpactVelocity = {0.0f, 0.0f, 5.0f};
  b.audio->SetEnabled(false);
  controller.onImpact.Invoke();
  EXPECT_TRUE(OneShotCopies(b).empty());
}

TEST(VehicleAudio, ABusSetDownIsUnheardAndWheelsBumpingTogetherMakeOneThud) {
  AudioBus b;
  b.audio->wheels.bumpAudioClip = Clip("thud", 0.3);
  // Placed again: the wheels' data starts afresh.
  b.audio->SetEnabled(false);
  b.audio->SetEnabled(true);
  std::vector<Torv_CarControllerV3::WheelData>& wheels = b.bus.controller->m_wheelData;
  ASSERT_EQ(wheels.size(), 4u);
  auto load = [&](std::initializer_list<float> downforces) {
    size_t i = 0;
    for (float f : downforces) {
      wheels[i].grounded = f > 0.0f;
      wheels[i++].downforce = f;
    }
    b.engine.RunFor(0.1);
  };
  load({0.0f, 0.0f, 0.0f, 0.0f});
  load({40000.0f, 40000.0f, 40000.0f, 40000.0f});
  EXPECT_TRUE(OneShotCopies(b).empty()) << "a bus dropped onto its wheels";

  load({50000.0f, 50000.0f, 70000.0f, 50000.0f});
  std::vector<AudioSource*> shots = OneShotCopies(b);
  ASSERT_EQ(shots.size(), 1u) << "every wheel bumping in one step";
  EXPECT_NEAR(shots[0]->volume, 0.6f, 1e-4f);
  const Vector3 wheel = b.bus.wheels[2]->transform->Position();
  EXPECT_LT((shots[0]->transform->Position() - wheel).Magnitude(), 1e-3f);

  b.engine.RunFor(0.5);
  load({60000.0f, 50000.0f, 70000.0f, 50000.0f});
  shots = OneShotCopies(b);
  ASSERT_EQ(shots.size(), 1u) << "one wheel's bump";
  EXPECT_NEAR(shots[0]->volume, 0.4f, 1e-4f);
  EXPECT_LT((shots[0]->transform->Position() - b.bus.wheels[0]->transform->Position()).Magnitude(),
            1e-3f);
}

TEST(VehicleAudio, APausedControllerSilencesTheContinuousSounds) {
  AudioBus b;
  b.DrivenWheelsAt(300.0f);
  b.Settle(0.5);
  ASSERT_TRUE(b.engineSound->IsPlaying());
  b.bus.controller->m_paused = true;
  b.engine.RunFrame();
  EXPECT_FALSE(b.engineSound->IsPlaying());
  EXPECT_FALSE(b.skid->IsPlaying());
  b.bus.controller->m_paused = false;
  b.engine.RunFrame();
  EXPECT_TRUE(b.engineSound->IsPlaying());
}

}  // namespace
}  // namespace wh
