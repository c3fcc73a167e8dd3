// The bus's size for the cameras: the mean side of the box around its node and every renderer
// under it, hidden ones too.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/VInteriorSettings.h"

namespace wh {
namespace {

void Part(Transform* parent, const Vector3& size, const Vector3& at, bool active = true) {
  GameObject* go = GameObject::Create("Part", parent);
  go->transform->SetLocalPosition(at);
  go->AddComponent<MeshFilter>()->mesh = MeshBuilder::Box(size);
  go->AddComponent<MeshRenderer>();
  go->SetActive(active);
}

TEST(VInteriorSettingsTest, TargetDiameterIsTheMeanSideOfTheBoxAroundEverythingDrawn) {
  Engine engine;
  VInteriorSettings* view = nullptr;
  {
    Engine::WakeDeferral together(engine);
    GameObject* bus = GameObject::Create("Bus");
    bus->transform->SetPosition({10.0f, 0.0f, 0.0f});
    // Body 2.5 x 3 x 12 standing on the ground; a hidden mirror just off its right side.
    Part(bus->transform, {2.5f, 3.0f, 12.0f}, {0.0f, 1.5f, 0.0f});
    Part(bus->transform, {0.5f, 0.5f, 0.5f}, {1.75f, 2.0f, 5.0f}, false);
    view = bus->AddComponent<VInteriorSettings>();
  }
  // 3.25 wide (-1.25 .. 2.0), 3 high, 12 long.
  EXPECT_NEAR(view->targetDiameter(), (3.25f + 3.0f + 12.0f) / 3.0f, 1e-4f);
  EXPECT_EQ(view->viewDistance, 10.0f);
  EXPECT_EQ(view->viewMinDistance, 3.8f);
}

TEST(VInteriorSettingsTest, ANodeWithNothingDrawnHasNoSize) {
  Engine engine;
  auto* view = GameObject::Create("Empty")->AddComponent<VInteriorSettings>();
  EXPECT_EQ(view->targetDiameter(), 0.0f);
}

}  // namespace
}  // namespace wh
