// Visibility maths of cameras: view volume, layer masks and per-layer draw distances, planar
// and spherical, all headless.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LayerCulling.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// Layer distances are optional. The braces zero the whole table, and both zero and a negative
// entry mean the layer has no limit of its own. Layer numbers 32 and -1 lie outside the table and
// must also give the far plane rather than read past its ends.
TEST(LayerCullingTest, LayerDistanceFallsBackToFarPlane) {
  LayerCulling::Distances d{};
  d[3] = 50.0f;
  d[4] = -1.0f;
  EXPECT_FLOAT_EQ(LayerCulling::DistanceFor(d, 3, 1000.0f), 50.0f);
  EXPECT_FLOAT_EQ(LayerCulling::DistanceFor(d, 0, 1000.0f), 1000.0f);
  EXPECT_FLOAT_EQ(LayerCulling::DistanceFor(d, 4, 1000.0f), 1000.0f);
  EXPECT_FLOAT_EQ(LayerCulling::DistanceFor(d, 32, 1000.0f), 1000.0f);
  EXPECT_FLOAT_EQ(LayerCulling::DistanceFor(d, -1, 1000.0f), 1000.0f);
}

TEST(LayerCullingTest, PlanarMeasuresAlongViewSphericalAroundCamera) {
  // A 2 m box 10 m ahead and 40 m to the side.
  const Bounds box(Vector3(40.0f, 0.0f, 10.0f), Vector3(2.0f, 2.0f, 2.0f));
  // Both measures run to the box's nearest point, half its size in from the centre. Along the view
  // that is 10 - 1 = 9; around the eye it is 39 to the side and 9 ahead, about 40.
  const Vector3 eye = Vector3::Zero(), forward = Vector3::Forward();
  EXPECT_NEAR(LayerCulling::DistanceTo(box, eye, forward, false), 9.0f, 1e-4f);
  EXPECT_NEAR(LayerCulling::DistanceTo(box, eye, forward, true),
              std::sqrt(39.0f * 39.0f + 9.0f * 9.0f), 1e-3f);

  LayerCulling::Distances d{};
  d[5] = 20.0f;
  // With a limit of 20 the two modes disagree on the same box: 9 passes, 40 does not.
  EXPECT_TRUE(LayerCulling::WithinDistance(d, false, 1000.0f, 5, box, eye, forward));
  EXPECT_FALSE(LayerCulling::WithinDistance(d, true, 1000.0f, 5, box, eye, forward));
  // The nearest point counts: a long box whose near end is inside stays.
  const Bounds longBox(Vector3(0.0f, 0.0f, 30.0f), Vector3(1.0f, 1.0f, 22.0f));
  // The long box spans z = 19 to 41, so it stays although its centre at 30 is past the limit.
  EXPECT_TRUE(LayerCulling::WithinDistance(d, false, 1000.0f, 5, longBox, eye, forward));
}

// Gives each test a running engine and one camera at the origin looking along +z. The engine is a
// member, so it is built before the constructor body creates objects in it. The 1280 by 720 screen
// sets the 16:9 aspect that the sideways cases depend on.
class CameraVisibilityTest : public ::testing::Test {
 protected:
  CameraVisibilityTest() {
    engine.GetInput().SetScreenSize(1280, 720);
    GameObject* go = GameObject::Create("Camera");
    camera = go->AddComponent<Camera>();
    camera->farClipPlane = 200.0f;
  }
  static Bounds Cube(float x, float y, float z) { return Bounds(Vector3(x, y, z), Vector3::One()); }

  Engine engine;
  Camera* camera = nullptr;
};

// Each row changes one reason for being culled, so a failure points at its cause. The box
// straddling the far plane spans z = 198 to 202 around 200 and must stay. Layer 40 has no mask bit
// and must come out hidden, whereas a distance lookup for such a layer falls back to the far
// plane.
TEST_F(CameraVisibilityTest, ViewVolumeMaskAndLayerDistances) {
  camera->layerCullDistances[8] = 30.0f;
  camera->cullingMask = ~(1u << 9);
  struct Case {
    const char* what;
    Bounds box;
    int layer;
    bool visible;
  } cases[] = {
      {"ahead", Cube(0, 0, 10), 0, true},
      {"behind", Cube(0, 0, -10), 0, false},
      {"far left, outside the 60 degree view", Cube(-60, 0, 10), 0, false},
      {"beyond the far plane", Cube(0, 0, 250), 0, false},
      {"straddling the far plane", Bounds(Vector3(0, 0, 200), Vector3(1, 1, 4)), 0, true},
      {"inside its layer's distance", Cube(0, 0, 25), 8, true},
      {"beyond its layer's distance", Cube(0, 0, 40), 8, false},
      {"same spot, layer without own distance", Cube(0, 0, 40), 7, true},
      {"layer left out of the mask", Cube(0, 0, 10), 9, false},
      {"layer number out of range", Cube(0, 0, 10), 40, false},
  };
  for (const Case& c : cases) EXPECT_EQ(camera->IsVisible(c.box, c.layer), c.visible) << c.what;

  // The box is within layer 8's limit of 30 when measured ahead, but past it when measured around
  // the eye, so only the mode decides.
  camera->layerCullSpherical = true;
  EXPECT_FALSE(camera->IsVisible(Cube(20, 0, 25), 8)) << "31.2 m away, 24.5 m ahead";
  camera->layerCullSpherical = false;
  EXPECT_TRUE(camera->IsVisible(Cube(20, 0, 25), 8));
}

TEST_F(CameraVisibilityTest, FollowsTheCameraPoseAndViewport) {
  camera->transform->SetPosition({100, 0, 0});
  camera->transform->SetRotation(Quaternion::Euler(0, 90, 0));  // looking along +x
  EXPECT_TRUE(camera->IsVisible(Cube(120, 0, 0), 0));
  // This box would be ahead of the starting pose, but is now behind the camera.
  EXPECT_FALSE(camera->IsVisible(Cube(0, 0, 10), 0));
  // The viewport's aspect narrows the horizontal view: a box at 45 degrees to the side is
  // seen at 16:9 but not in a square viewport of half the width.
  EXPECT_TRUE(camera->IsVisible(Cube(120, 0, -19), 0));
  // 0.28125 of 1280 and 0.5 of 720 are both 360 pixels. The vertical angle stays, so at 20 m the
  // view's half width shrinks from about 20.5 m to 11.5 m, while the box begins 18.5 m to the
  // side.
  camera->rect = Rect(0, 0, 0.28125f, 0.5f);
  EXPECT_NEAR(camera->Aspect(), 1.0f, 1e-4f);
  EXPECT_FALSE(camera->IsVisible(Cube(120, 0, -19), 0));
}

TEST_F(CameraVisibilityTest, ViewportPointsAndRaysAgree) {
  camera->transform->SetPosition({0, 2, 0});
  const Vector3 p = camera->WorldToViewportPoint({0, 2, 10});
  EXPECT_NEAR(p.x, 0.5f, 1e-4f);
  EXPECT_NEAR(p.y, 0.5f, 1e-4f);
  // The z of a viewport point is the distance ahead in metres, not a 0 to 1 depth.
  EXPECT_NEAR(p.z, 10.0f, 1e-4f);
  const Vector3 right = camera->WorldToViewportPoint({3, 2, 10});
  EXPECT_GT(right.x, 0.5f);
  const Vector3 screen = camera->WorldToScreenPoint({3, 4, 10});
  const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
  // Follows the ray to the plane z = 10, where the projected point lay. Subtracting the ray's own
  // start keeps this right wherever along the line the ray begins.
  const Vector3 hit = ray.GetPoint((10.0f - ray.origin.z) / ray.direction.z);
  EXPECT_NEAR(hit.x, 3.0f, 1e-3f);
  EXPECT_NEAR(hit.y, 4.0f, 1e-3f);
}

// One camera that sees the box is enough. No frame runs between the changes, so each answer must
// come from the current poses and settings.
TEST_F(CameraVisibilityTest, RendererVisibilityUsesEveryEnabledCamera) {
  GameObject* box = GameObject::Create("Box");
  box->AddComponent<MeshFilter>()->mesh = MeshBuilder::Box({2, 2, 2});
  auto* renderer = box->AddComponent<MeshRenderer>();
  box->transform->SetPosition({0, 0, 20});
  EXPECT_TRUE(renderer->IsVisible());
  box->transform->SetPosition({0, 0, -20});
  EXPECT_FALSE(renderer->IsVisible());

  // A second camera looking back sees it.
  GameObject* back = GameObject::Create("BackCamera");
  back->transform->SetRotation(Quaternion::Euler(0, 180, 0));
  back->AddComponent<Camera>();
  EXPECT_TRUE(renderer->IsVisible());
  back->SetActive(false);
  EXPECT_FALSE(renderer->IsVisible());

  box->transform->SetPosition({0, 0, 20});
  box->layer = 8;
  camera->layerCullDistances[8] = 10.0f;
  // The near face is 19 m away, past the layer's 10 m, though well inside the view.
  EXPECT_FALSE(renderer->IsVisible());
  box->transform->SetLocalScale({1, 1, 12});  // now its near end is 8 m away
  EXPECT_TRUE(renderer->IsVisible());
  renderer->SetEnabled(false);
  EXPECT_FALSE(renderer->IsVisible());
}

}  // namespace
}  // namespace wh
