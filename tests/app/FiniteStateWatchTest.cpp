// The soak's watch over poses and velocities: a clean scene passes, and each kind of bad number
// planted on a body or a transform is caught at the end of its frame, named, and ends the run.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "app/FiniteStateWatch.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace wh {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Scene {
  Engine engine;
  std::ostringstream report;
  FiniteStateWatch* watch = nullptr;
  Rigidbody* body = nullptr;
  Transform* mirror = nullptr;

  Scene() {
    watch = &engine.AddSystem(std::make_unique<FiniteStateWatch>(engine, report));
    GameObject* bus = GameObject::Create("Bus");
    bus->AddComponent<BoxCollider>();
    body = bus->AddComponent<Rigidbody>();
    mirror = GameObject::Create("Mirror", bus->transform)->transform;
    GameObject::Create("Ground")->AddComponent<BoxCollider>();
    engine.RunFrames(3);
  }
};

TEST(FiniteStateWatch, ACleanSceneRunsOn) {
  Scene scene;
  scene.engine.RunFrames(30);
  EXPECT_FALSE(scene.watch->Violated());
  EXPECT_FALSE(scene.engine.QuitRequested());
  EXPECT_EQ(scene.report.str(), "");
}

TEST(FiniteStateWatch, EachPlantedBadNumberIsNamedAtTheEndOfItsFrameAndEndsTheRun) {
  // The step spreads a planted value over the body's other numbers before the frame ends, so
  // only the start of the report is fixed: the object and the quantity found bad first.
  struct Case {
    const char* name;
    void (*plant)(Scene&);
    const char* expected;
  } cases[] = {
      {"NaN velocity",
       [](Scene& s) {
         s.body->SetVelocity({kNaN, 0.0f, 0.0f});
       },
       "'Bus' velocity is (nan, "},
      {"infinite spin",
       [](Scene& s) {
         s.body->SetAngularVelocity({0.0f, kInf, 0.0f});
       },
       "'Bus' velocity is ("},
      {"child position",
       [](Scene& s) {
         s.mirror->SetLocalPosition({1.0f, kNaN, 0.0f});
       },
       "'Bus/Mirror' position is (1, nan, 0)"},
      {"rotation",
       [](Scene& s) {
         s.mirror->SetLocalRotation({kNaN, 0.0f, 0.0f, 1.0f});
       },
       "'Bus/Mirror' rotation is (nan, "},
      {"far away",
       [](Scene& s) {
         s.mirror->SetLocalPosition({0.0f, 0.0f, 2.0e5f});
       },
       "'Bus/Mirror' position is (0, 0, 200000), beyond 100000 m"},
  };
  for (const Case& c : cases) {
    Scene scene;
    c.plant(scene);
    const int64_t frame = scene.engine.GetClock().FrameCount() + 1;
    scene.engine.RunFrame();
    EXPECT_TRUE(scene.engine.QuitRequested()) << c.name;
    EXPECT_TRUE(scene.watch->Violation().starts_with(
        fmt::format("finite-state: frame {}: {}", frame, c.expected)))
        << c.name << ": " << scene.watch->Violation();
    // Reported once, however long the frames go on.
    scene.engine.RunFrames(3);
    EXPECT_EQ(scene.report.str(), scene.watch->Violation() + "\n") << c.name;
  }
}

TEST(FiniteStateWatch, ALargeWorldIsSweptWithinAFewFrames) {
  Scene scene;
  // Two and a half frames' worth of objects: wherever the sweep stands, three frames reach all.
  const size_t count = FiniteStateWatch::kTransformsPerFrame * 5 / 2;
  for (size_t i = 0; i < count; ++i) GameObject::Create("Tree");
  scene.engine.RunFrames(4);
  scene.engine.Objects().back()->transform->SetLocalPosition({kNaN, 0.0f, 0.0f});
  scene.engine.RunFrames(3);
  EXPECT_NE(scene.watch->Violation().find("'Tree' position is (nan, 0, 0)"), std::string::npos)
      << scene.watch->Violation();
}

}  // namespace
}  // namespace wh
