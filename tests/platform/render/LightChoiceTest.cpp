// The lights a camera draws with: the eight whose reach comes nearest the eye, only lights that
// light anything, packed as the shader reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LightChoice.h"

namespace wh {
namespace {

Light* MakeLight(Vector3 position, float range, Light::Type type = Light::Type::Point) {
  auto* light = GameObject::Create("Lamp")->AddComponent<Light>();
  light->transform->SetPosition(position);
  light->range = range;
  light->type = type;
  return light;
}

std::set<Light*> Chosen(const LightChoice& choice) {
  return {choice.chosen, choice.chosen + choice.count};
}

TEST(LightChoiceTest, KeepsTheEightWhoseReachComesNearestTheEye) {
  Engine engine;
  std::vector<Light*> lights;
  // Ten small lamps down the road, the farthest listed first so the later, nearer ones must
  // push the far ones out; their reach ends 9, 19, ... 99 m from the eye.
  for (int i = 10; i >= 1; --i) lights.push_back(MakeLight({0, 0, 10.0f * i}, 1.0f));
  // A floodlight far away whose light reaches to 10 m from the eye.
  Light* flood = MakeLight({0, 0, 400}, 390.0f);
  lights.push_back(flood);

  const LightChoice choice = LightChoice::Nearest(lights, Vector3::Zero());
  ASSERT_EQ(choice.count, LightChoice::kMaxLights);
  std::set<Light*> expected = {flood};
  for (int i = 1; i <= 7; ++i) expected.insert(lights[10 - i]);
  EXPECT_EQ(Chosen(choice), expected);

  // From the far end of the road the other end's lamps drop out instead.
  const LightChoice fromFarEnd = LightChoice::Nearest(lights, {0, 0, 110});
  ASSERT_EQ(fromFarEnd.count, LightChoice::kMaxLights);
  EXPECT_EQ(Chosen(fromFarEnd).count(lights[9]), 0u) << "the lamp at 10 m is 100 m away";
  EXPECT_EQ(Chosen(fromFarEnd).count(lights[0]), 1u) << "the lamp at 100 m is 10 m away";
}

TEST(LightChoiceTest, LeavesOutLightsThatLightNothingHere) {
  Engine engine;
  struct Case {
    const char* what;
    void (*spoil)(Light&);
  } cases[] = {
      {"directional: that is the sun's job", [](Light& l) { l.type = Light::Type::Directional; }},
      {"no range", [](Light& l) { l.range = 0.0f; }},
      {"disabled", [](Light& l) { l.SetEnabled(false); }},
      {"object inactive", [](Light& l) { l.gameObject->SetActive(false); }},
  };
  for (const Case& c : cases) {
    Light* good = MakeLight({0, 0, 5}, 10.0f);
    Light* spoilt = MakeLight({0, 0, 1}, 10.0f);
    c.spoil(*spoilt);
    const LightChoice choice = LightChoice::Nearest({spoilt, good}, Vector3::Zero());
    EXPECT_EQ(Chosen(choice), std::set<Light*>{good}) << c.what;
  }
}

TEST(LightChoiceTest, PacksPoseColourRangeAndConeAsTheShaderReadsThem) {
  Engine engine;
  Light* spot = MakeLight({1, 2, 3}, 7.0f, Light::Type::Spot);
  spot->transform->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
  spot->color = Color(1.0f, 0.5f, 0.25f, 1.0f);
  spot->intensity = 2.0f;
  spot->spotAngle = 60.0f;
  Light* point = MakeLight({0, 0, 4}, 3.0f);

  const LightChoice choice = LightChoice::Nearest({spot, point}, Vector3::Zero());
  ASSERT_EQ(choice.count, 2);
  const int s = choice.chosen[0] == spot ? 0 : 1, p = 1 - s;
  const float expected[][3] = {{1, 2, 3}, {1, 0, 0}, {2, 1, 0.5f}};
  const float* packed[] = {choice.position, choice.direction, choice.color};
  for (int k = 0; k < 3; ++k)
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(packed[k][s * 3 + axis], expected[k][axis], 1e-5f) << k << "," << axis;
  EXPECT_FLOAT_EQ(choice.range[s], 7.0f);
  EXPECT_NEAR(choice.spotCos[s], std::cos(30.0f * 0.017453292f), 1e-5f) << "half the cone";
  EXPECT_EQ(choice.spotCos[p], LightChoice::kNoCone);
  EXPECT_FLOAT_EQ(choice.position[p * 3 + 2], 4.0f);
}

// A draw may leave out a light whose range ends before its box: that light adds nothing there.
TEST(LightChoiceTest, ReachMaskKeepsTheLightsWhoseRangeTouchesTheBox) {
  Engine engine;
  // Lamps of range 5 at x = 0, 10 and 20.
  const LightChoice choice = LightChoice::Nearest(
      {MakeLight({0, 0, 0}, 5.0f), MakeLight({10, 0, 0}, 5.0f), MakeLight({20, 0, 0}, 5.0f)},
      Vector3::Zero());
  ASSERT_EQ(choice.count, 3);
  auto bit = [&](float x) {
    for (int i = 0; i < choice.count; ++i)
      if (choice.position[i * 3] == x) return 1u << i;
    return 0u;
  };
  const struct {
    Vector3 center, size;
    uint32_t expected;
  } cases[] = {
      {{15, 0, 0}, {1, 1, 1}, bit(10) | bit(20)},  // 4.5 m from the box to both
      {{15.5f, 0, 0}, {0, 0, 0}, bit(20)},         // a point 5.5 m from one, 4.5 m from the other
      {{5.6f, 0, 0}, {0, 0, 0}, bit(10)},          // 5.6 m from the first lamp, 4.4 m from the next
      {{-5.4f, 0, 0}, {0, 0, 0}, 0u},              // beyond every range
      {{0, 7, 0}, {2, 6, 2}, bit(0)},              // the box reaches down to 4 m above the lamp
      {{5, 0, 0}, {30, 1, 1}, bit(0) | bit(10) | bit(20)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(choice.ReachMask(Bounds(c.center, c.size)), c.expected)
        << c.center.x << "," << c.center.y << " size " << c.size.x;
}

// A light whose reach lies wholly outside the view lights no pixel the camera draws.
TEST(LightChoiceTest, SeenMaskDropsLightsWhoseReachTheCameraCannotSee) {
  Engine engine;
  Camera* camera = GameObject::Create("Eye")->AddComponent<Camera>();  // at 0, looking along +z
  const struct {
    const char* what;
    Vector3 position;
    float range;
    bool seen;
  } cases[] = {
      {"ahead", {0, 0, 20}, 1.0f, true},
      {"behind, out of reach of the view", {0, 0, -10}, 5.0f, false},
      {"behind, reaching past the near plane", {0, 0, -4}, 5.0f, true},
      {"far to the side", {100, 0, 10}, 20.0f, false},
      {"to the side, reaching in", {100, 0, 10}, 95.0f, true},
      {"past the far plane, reaching back in", {0, 0, 1010}, 20.0f, true},
      {"past the far plane", {0, 0, 1030}, 20.0f, false},
  };
  for (const auto& c : cases) {
    const LightChoice choice =
        LightChoice::Nearest({MakeLight(c.position, c.range)}, Vector3::Zero());
    ASSERT_EQ(choice.count, 1);
    EXPECT_EQ(choice.SeenMask(camera->GetFrustum()), c.seen ? 1u : 0u) << c.what;
  }
}

}  // namespace
}  // namespace wh
