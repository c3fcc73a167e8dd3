// A level's bus at night gets two beams at its head lamps, ahead of the body and pointing down
// the road; a bus without head lamps gets none.
#include <gtest/gtest.h>

#include "content/level/LevelBusHeadlights.h"
#include "content/vehicles/BusPrefabs.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"

namespace wh {
namespace {

TEST(LevelBusHeadlightsTest, EveryBusGetsTwoForwardBeamsAtItsFront) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  for (const std::string& name : BusPrefabNames()) {
    SCOPED_TRACE(name);
    const BusSettings settings = LoadBusSettings(name);
    GameObject* bus =
        engine.Instantiate(BusPrefab(name), {0.0f, 0.0f, 0.0f}, Quaternion::Euler(0, 90.0f, 0));
    ASSERT_NE(bus, nullptr);
    ASSERT_EQ(AddHeadlightBeams(bus), 2);
    std::vector<Light*> lights;
    bus->GetComponentsInChildren<Light>(lights);
    ASSERT_EQ(lights.size(), 2u);
    float sideSum = 0.0f;
    for (Light* light : lights) {
      EXPECT_EQ(light->type, Light::Type::Spot);
      const Vector3 local = bus->transform->InverseTransformPoint(light->transform->Position());
      EXPECT_GT(local.z, settings.length * 0.5f - 0.5f);
      EXPECT_LT(local.y, 1.5f);
      sideSum += local.x;
      // The bus faces +x: its beams do too, dipped a little.
      const Vector3 ahead = light->transform->Forward();
      EXPECT_GT(ahead.x, 0.95f);
      EXPECT_LT(ahead.y, 0.0f);
    }
    EXPECT_NEAR(sideSum, 0.0f, 0.05f);
    Engine::Current().Destroy(bus);
  }
}

TEST(LevelBusHeadlightsTest, ABusWithoutHeadLampsGetsNone) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  EXPECT_EQ(AddHeadlightBeams(GameObject::Create("Box")), 0);
  EXPECT_EQ(AddHeadlightBeams(nullptr), 0);
}

}  // namespace
}  // namespace wh
