// Per-wheel tyre effects: at most one mark per updateInterval, a new strip wherever the wheel's
// strip is broken (in the air, on a moving body, onto another renderer's ground), and smoke or
// dust from the emitter of the ground under the wheel.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/GroundMaterial.h"
#include "vehicle/TireMarksRenderer.h"
#include "vehicle/TireParticleEmitter.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/VTyreParticles.h"

namespace wh {
namespace {

// A bus on a kinematic body with one wheel whose contact the test sets each frame (a writer
// behind the controller puts it back after each physics step), and grounds with their own
// marks and particles.
struct WheelWriter : Behaviour {
  Torv_CarControllerV3* controller = nullptr;
  Torv_CarControllerV3::WheelData wanted;
  void FixedUpdate() override { Put(); }
  void Put() {
    Torv_CarControllerV3::WheelData& wd = controller->wheelData()[0];
    wd.grounded = wanted.grounded;
    wd.groundMaterial = wanted.groundMaterial;
    wd.hit = wanted.hit;
    wd.rayHit = wanted.rayHit;
    wd.velocity = wanted.velocity;
    wd.downforceRatio = wanted.downforceRatio;
    wd.combinedTireSlip = wanted.combinedTireSlip;
    wd.tireSlip = wanted.tireSlip;
  }
};

struct OneWheel {
  Engine engine;
  Torv_CarControllerV3* controller = nullptr;
  VTyreParticles* tyres = nullptr;
  TireMarksRenderer* asphaltMarks = nullptr;
  TireMarksRenderer* dirtMarks = nullptr;
  ParticleSystem* smoke = nullptr;
  ParticleSystem* dust = nullptr;
  GroundMaterial asphalt, dirt, grass;
  Collider* floor = nullptr;
  Collider* platform = nullptr;
  WheelWriter* writer = nullptr;
  float z = 0.0f;

  OneWheel() {
    asphaltMarks = Marks("AsphaltMarks");
    dirtMarks = Marks("DirtMarks");
    asphalt.marksRenderer = asphaltMarks;
    asphalt.particleEmitter = Emitter("Smoke", TireParticleEmitter::Mode::PressureAndSkid, smoke);
    dirt.marksRenderer = dirtMarks;
    dirt.particleEmitter = Emitter("Dust", TireParticleEmitter::Mode::PressureAndVelocity, dust);
    floor = GameObject::Create("Floor")->AddComponent<BoxCollider>();
    GameObject* moving = GameObject::Create("Platform");
    moving->AddComponent<Rigidbody>()->SetIsKinematic(true);
    platform = moving->AddComponent<BoxCollider>();

    {
      Engine::WakeDeferral together(engine);
      GameObject* bus = GameObject::Create("Bus");
      auto* body = bus->AddComponent<Rigidbody>();
      body->SetIsKinematic(true);
      controller = bus->AddComponent<Torv_CarControllerV3>();
      GameObject* node = GameObject::Create("Wheel", bus->transform);
      Torv_CarControllerV3::Wheel wheel;
      wheel.wheelCollider = node->AddComponent<WheelCollider>();
      controller->wheels.push_back(wheel);
      writer = bus->AddComponent<WheelWriter>();
      writer->controller = controller;
      tyres = bus->AddComponent<VTyreParticles>();
    }
    // Wheel meshes are not placed, so the controller's frame leaves the contact alone.
    controller->wheelUpdateRate = Torv_CarControllerV3::UpdateRate::Disabled;
  }
  static TireMarksRenderer* Marks(const char* name) {
    auto* marks = GameObject::Create(name)->AddComponent<TireMarksRenderer>();
    marks->mode = TireMarksRenderer::Mode::PressureOnly;
    return marks;
  }
  static TireParticleEmitter* Emitter(const char* name, TireParticleEmitter::Mode mode,
                                      ParticleSystem*& particles) {
    GameObject* go = GameObject::Create(name);
    particles = go->AddComponent<ParticleSystem>();
    particles->rateOverTime = 0.0f;
    auto* emitter = go->AddComponent<TireParticleEmitter>();
    emitter->mode = mode;
    return emitter;
  }
  // One frame of the wheel rolling `step` metres on `ground` (null: in the air), skidding.
  void Frame(const GroundMaterial* ground, float step = 0.5f, Collider* under = nullptr) {
    Torv_CarControllerV3::WheelData& wd = writer->wanted;
    z += step;
    wd.grounded = ground != nullptr;
    wd.groundMaterial = ground;
    wd.hit.collider = under ? under : floor;
    wd.hit.point = {0.0f, 0.0f, z};
    wd.hit.normal = Vector3::Up();
    wd.rayHit.point = wd.hit.point;
    wd.rayHit.normal = wd.hit.normal;
    wd.velocity = {0.0f, 0.0f, 10.0f};
    wd.downforceRatio = 2.0f;
    wd.combinedTireSlip = 5.0f;
    wd.tireSlip = {0.0f, -4.0f};
    writer->Put();
    engine.RunFrame();
  }
  int LastMark() const { return tyres->FxData()[0].lastMarksIndex; }
};

TEST(VTyreParticlesTest, AWheelMarksAtMostOncePerUpdateInterval) {
  for (float interval : {0.02f, 0.05f, 0.1f}) {
    OneWheel w;
    w.tyres->updateInterval = interval;
    std::vector<double> times;
    int count = 0;
    for (int frame = 0; frame < 120; ++frame) {
      w.Frame(&w.asphalt);
      if (w.asphaltMarks->MarkCount() != count) {
        count = w.asphaltMarks->MarkCount();
        times.push_back(Time::SinceStart());
      }
    }
    ASSERT_GT(times.size(), 5u) << interval;
    for (size_t i = 1; i < times.size(); ++i)
      EXPECT_GE(times[i] - times[i - 1], interval - 1e-6) << interval;
    // ...and not much less often: the frame that passes the interval is followed by a mark.
    EXPECT_GE(static_cast<double>(times.size()), 2.0 / (interval + 2.0 / 60.0)) << interval;
  }
}

TEST(VTyreParticlesTest, AnInterruptedStripStartsAgainAndNeverJoinsAnotherRenderer) {
  const struct {
    const char* name;
    bool air, movingGround, otherRenderer;
  } cases[] = {{"in the air", true, false, false},
               {"on a moving body", false, true, false},
               {"onto dirt", false, false, true}};
  for (const auto& c : cases) {
    OneWheel w;
    for (int i = 0; i < 10; ++i) w.Frame(&w.asphalt);
    ASSERT_NE(w.LastMark(), -1) << c.name;
    const int asphaltSegments = w.asphaltMarks->SegmentCount();
    if (c.air || c.movingGround) {
      for (int i = 0; i < 3; ++i)
        w.Frame(c.air ? nullptr : &w.asphalt, 0.5f, c.movingGround ? w.platform : nullptr);
      EXPECT_EQ(w.LastMark(), -1) << c.name;
      EXPECT_EQ(w.asphaltMarks->SegmentCount(), asphaltSegments) << c.name;
    }
    const GroundMaterial* next = c.otherRenderer ? &w.dirt : &w.asphalt;
    TireMarksRenderer* renderer = next->marksRenderer;
    const int before = renderer->MarkCount();
    const int segmentsBefore = renderer->SegmentCount();
    // A running strip waits out its interval before the next mark, wherever it falls.
    for (int i = 0; i < 5 && renderer->MarkCount() == before; ++i) w.Frame(next);
    ASSERT_EQ(renderer->MarkCount(), before + 1) << c.name;
    EXPECT_EQ(renderer->Mark(before).lastIndex, -1) << c.name << ": the strip starts again";
    EXPECT_EQ(renderer->SegmentCount(), segmentsBefore) << c.name;
    if (c.otherRenderer) {
      EXPECT_EQ(w.asphaltMarks->SegmentCount(), asphaltSegments);
    }
  }
}

TEST(VTyreParticlesTest, SmokeOrDustComesFromTheGroundUnderTheWheel) {
  OneWheel w;
  // Smoke thickens only after half a second of skidding; grass has no emitter.
  for (int i = 0; i < 120; ++i) w.Frame(&w.asphalt);
  const size_t smoke = w.smoke->ParticleCount();
  EXPECT_GT(smoke, 0u);
  EXPECT_EQ(w.dust->ParticleCount(), 0u);
  for (int i = 0; i < 30; ++i) w.Frame(&w.dirt);
  EXPECT_GT(w.dust->ParticleCount(), 0u);
  EXPECT_LE(w.smoke->ParticleCount(), smoke) << "no more smoke off the asphalt";
  const size_t dust = w.dust->ParticleCount();
  for (int i = 0; i < 30; ++i) w.Frame(&w.grass);
  EXPECT_LE(w.dust->ParticleCount(), dust);
  EXPECT_EQ(w.tyres->FxData()[0].lastEmitter, nullptr);
  EXPECT_EQ(w.tyres->FxData()[0].lastRenderer, nullptr);
}

TEST(VTyreParticlesTest, SkiddingBuildsUpSmokeTimeAndRollingLetsItDecay) {
  OneWheel w;
  for (int i = 0; i < 60; ++i) w.Frame(&w.asphalt);
  const float built = w.tyres->FxData()[0].slipTime;
  // Pressure 1 and full skid: a second of skidding is a second of smoke time.
  EXPECT_NEAR(built, 1.0f, 0.05f);
  for (int i = 0; i < 30; ++i) w.Frame(nullptr);
  EXPECT_NEAR(w.tyres->FxData()[0].slipTime, built - 0.5f, 0.05f);
  for (int i = 0; i < 60; ++i) w.Frame(&w.grass);
  EXPECT_EQ(w.tyres->FxData()[0].slipTime, 0.0f);
}

// A paused bus, or one frozen with its controller switched off, leaves nothing more behind.
TEST(VTyreParticlesTest, AStoppedControllerLeavesNoMarksOrSmoke) {
  for (bool switchedOff : {false, true}) {
    OneWheel w;
    for (int i = 0; i < 90; ++i) w.Frame(&w.asphalt);
    if (switchedOff) {
      w.controller->SetEnabled(false);
    } else {
      w.controller->SetPaused(true);
    }
    const int marks = w.asphaltMarks->MarkCount();
    const float smokeTime = w.tyres->FxData()[0].slipTime;
    for (int i = 0; i < 30; ++i) w.Frame(&w.asphalt);
    EXPECT_EQ(w.asphaltMarks->MarkCount(), marks) << switchedOff;
    EXPECT_EQ(w.tyres->FxData()[0].slipTime, smokeTime) << switchedOff;
  }
}

}  // namespace
}  // namespace wh
