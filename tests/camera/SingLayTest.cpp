// Per-layer culling: distances kept beyond the near plane, the far plane pulled in to the
// largest, the multiplier raised when it would cull inside the near plane, the hand-over to the
// camera and back, and the holder that captures a tuned table.
#include <gtest/gtest.h>

#include "camera/LayValDriving.h"
#include "camera/SingLay.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace wh {
namespace {

// Each test builds a camera object with known clip planes, lets the component fill its table of
// per-layer distances, changes entries directly and then calls an update. The checks look at both
// ends: the table, which holds the corrected distances, and the camera, which receives them scaled
// by the multiplier. The `camera` pointer refers to the object made by the latest `MakeSingLay`
// call.
class SingLayTest : public ::testing::Test {
 protected:
  SingLay* MakeSingLay(float nearPlane, float farPlane) {
    GameObject* o = GameObject::Create("Main Camera");
    camera = o->AddComponent<Camera>();
    // The planes must be set before the component is added, because it takes its default distance
    // from the far plane on creation.
    camera->nearClipPlane = nearPlane;
    camera->farClipPlane = farPlane;
    return o->AddComponent<SingLay>();
  }
  // Gives every layer its own distance `d`, layer `layer` the distance `special`.
  static void OwnDistances(SingLay& s, float d, int layer, float special) {
    // Only the table changes here, and nothing is checked on the camera until `TriggerUpdate`
    // runs. Every entry must hold a value, since each one is dereferenced.
    for (int i = 0; i < SingLay::kLayerCount; ++i) {
      auto& e = s.LayerCullInfoArray[static_cast<size_t>(i)];
      e->UseDefaultCullDistance = false;
      e->CullDistance = i == layer ? special : d;
    }
  }
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(SingLayTest, CreationTakesTheFarPlaneAsDefaultForEveryLayer) {
  SingLay* s = MakeSingLay(0.3f, 800.0f);
  EXPECT_FLOAT_EQ(s->DefaultCullDistance, 800.0f);
  ASSERT_EQ(s->LayerCullInfoArray.size(), 32u);
  for (const auto& e : s->LayerCullInfoArray) {
    ASSERT_TRUE(e.has_value());
    EXPECT_FLOAT_EQ(e->CullDistance, 800.0f);
  }
  EXPECT_EQ(s->LayerCullInfoArray[8]->LayerName, "PlayerVehicle");
  EXPECT_EQ(s->LayerCullInfoArray[31]->LayerName, "Layer Not Defined");
  EXPECT_FLOAT_EQ(camera->farClipPlane, 800.0f);
  // No `TriggerUpdate` was called, so creation alone must already have filled the camera's
  // distances.
  EXPECT_FLOAT_EQ(camera->layerCullDistances[17], 800.0f);
}

TEST_F(SingLayTest, ValidationKeepsDistancesBeyondTheNearPlaneAndTheFarPlaneAtTheLargest) {
  struct Case {
    const char* what;
    float special;
    float multiplier;
    float others;
    float expectSpecial;
    float expectMultiplier;
    float expectFar;
  };
  // With the near plane at 0.3, a distance of 0.05 is lifted to 0.31. In the third case 0.31 * 0.5
  // = 0.155 falls inside the near plane, so the multiplier goes up to 1. The far plane is the
  // largest distance times the final multiplier: 300 * 2 = 600 in the last case.
  const Case cases[] = {
      {"largest 600 pulls the far plane in from 1000", 600.0f, 1.0f, 200.0f, 600.0f, 1.0f, 600.0f},
      {"0.05 inside the near plane becomes 0.31", 0.05f, 1.0f, 200.0f, 0.31f, 1.0f, 200.0f},
      {"multiplier 0.5 would cull at 0.155: raised to 1", 0.31f, 0.5f, 200.0f, 0.31f, 1.0f, 200.0f},
      {"multiplier 2 doubles the far plane", 300.0f, 2.0f, 100.0f, 300.0f, 2.0f, 600.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.RunFrame();
    SingLay* s = MakeSingLay(0.3f, 1000.0f);
    OwnDistances(*s, c.others, 5, c.special);
    s->DistanceMultiplier = c.multiplier;
    s->TriggerUpdate();
    EXPECT_NEAR(s->LayerCullInfoArray[5]->CullDistance, c.expectSpecial, 1e-5f);
    EXPECT_FLOAT_EQ(s->LayerCullInfoArray[6]->CullDistance, c.others);
    EXPECT_NEAR(s->DistanceMultiplier, c.expectMultiplier, 1e-5f);
    EXPECT_NEAR(camera->farClipPlane, c.expectFar, 1e-3f);
    // The multiplier reaches only the camera's copy: in the last case layer 5 keeps 300 in the
    // table while the camera gets 600.
    EXPECT_NEAR(camera->layerCullDistances[5], c.expectSpecial * c.expectMultiplier, 1e-4f);
    EXPECT_NEAR(camera->layerCullDistances[6], c.others * c.expectMultiplier, 1e-4f);
    wh::Destroy(s->gameObject);
  }
}

TEST_F(SingLayTest, ShortTablesGrowEmptyEntriesFillAndDestructionHandsBackTheFarPlane) {
  SingLay* s = MakeSingLay(0.3f, 500.0f);
  // Two kinds of gap are made: entries 3 to 31 are cut off, and entry 1 stays in place without a
  // value.
  s->LayerCullInfoArray.resize(3);
  s->LayerCullInfoArray[1].reset();
  s->UseSphericalCulling = true;
  s->TriggerUpdate();
  ASSERT_EQ(s->LayerCullInfoArray.size(), 32u);
  EXPECT_FLOAT_EQ(s->LayerCullInfoArray[1]->CullDistance, 500.0f);
  EXPECT_FLOAT_EQ(s->LayerCullInfoArray[20]->CullDistance, 500.0f);
  EXPECT_TRUE(camera->layerCullSpherical);

  s->LayerCullInfoArray[4]->UseDefaultCullDistance = false;
  s->LayerCullInfoArray[4]->CullDistance = 50.0f;
  s->ResetAllToDefault();
  EXPECT_FLOAT_EQ(s->LayerCullInfoArray[4]->CullDistance, 500.0f);
  EXPECT_TRUE(s->LayerCullInfoArray[4]->UseDefaultCullDistance);

  // Only the component is destroyed, so the camera survives and can be read after the frame.
  wh::Destroy(s);
  engine.RunFrame();
  EXPECT_FALSE(camera->layerCullSpherical);
  for (float d : camera->layerCullDistances) EXPECT_EQ(d, 0.0f);
}

TEST_F(SingLayTest, WithoutACameraItLogsOnceAndChangesNothing) {
  // The capture starts before the component is added, so the single message is counted over
  // creation and the explicit update together.
  LogCapture log;
  GameObject* o = GameObject::Create("NoCamera");
  SingLay* s = o->AddComponent<SingLay>();
  s->TriggerUpdate();
  EXPECT_EQ(s->MyCamera(), nullptr);
  EXPECT_EQ(log.Count("needs a Camera on the same object"), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "needs a Camera on the same object"));
  EXPECT_FLOAT_EQ(s->DefaultCullDistance, 0.0f);
}

TEST_F(SingLayTest, TheHolderCapturesATunedTable) {
  SingLay* s = MakeSingLay(0.3f, 1000.0f);
  s->LayerCullInfoArray[18]->UseDefaultCullDistance = false;
  s->LayerCullInfoArray[18]->CullDistance = 120.0f;
  auto* holder = s->gameObject->AddComponent<LayValDriving>();
  ASSERT_EQ(holder->LayInfoArray.size(), 32u);
  holder->Click();
  // The test never assigns `singLay`; the holder has to find the component on its own object.
  EXPECT_EQ(holder->singLay.Get(), s);
  EXPECT_FALSE(holder->LayInfoArray[18].UseDefaultCullDistance);
  EXPECT_FLOAT_EQ(holder->LayInfoArray[18].CullDistance, 120.0f);
  // Layer 0 was left untouched, so its flag shows that the tuned values land only in their own
  // slot.
  EXPECT_TRUE(holder->LayInfoArray[0].UseDefaultCullDistance);
  EXPECT_EQ(holder->LayInfoArray[18].LayerName, "Prop");
}

}  // namespace
}  // namespace wh
