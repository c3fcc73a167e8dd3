// Traffic headlight flashing: only while the player's bus is in the box cast ahead of the car,
// looked for twice a second, with the lamps put back as they were once it has gone.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/packages/traffic/TrafficVehicleLights.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LensFlare.h"
#include "vehicle/HeadLightDippers.h"

namespace wh {
namespace {

// Puts a bus at chosen spots around a parked traffic car, lets the engine run past a look, and
// checks whether the car flashes and what its lamps show. CarAndBus builds the whole scene and
// runs one frame, after which a test moves the bus with Place and advances time. The dippers find
// the bus through physics, so its collider, layer and tag all matter.
constexpr int kPlayerLayer = 8;

struct CarAndBus {
  // Declared first because the initializer of bus already creates a GameObject.
  Engine engine;
  GameObject* bus = GameObject::Create("Bus");
  HeadLightDippers* dippers = nullptr;
  std::vector<LensFlare*> flares;
  Transform* frontLights = nullptr;

  CarAndBus() {
    bus->tag = "Player";
    GameObject* hull = GameObject::Create("Hull", bus->transform);
    // The layer is on the hull that carries the collider, while the "Player" tag is on its parent,
    // the bus.
    hull->layer = kPlayerLayer;
    hull->AddComponent<BoxCollider>()->SetSize({2.5f, 3.0f, 12.0f});
    // Far to the side, so the frame run at the end of construction finds no bus.
    Place({100.0f, 0.0f, 0.0f});

    GameObject* car = GameObject::Create("Car");
    auto* lights = car->AddComponent<TrafficVehicleLights>();
    frontLights = GameObject::Create("FrontLights", car->transform)->transform;
    for (float x : {-0.6f, 0.6f}) {
      GameObject* lamp = GameObject::Create("Headlight", frontLights);
      lamp->transform->SetLocalPosition({x, 0.7f, 2.0f});
      flares.push_back(lamp->AddComponent<LensFlare>());
      // Differs from both flash levels, 0 and 1.5, so a restored lamp can be told from a flashing
      // one.
      flares.back()->brightness = 0.8f;
    }
    lights->frontLights = frontLights;
    frontLights->gameObject->SetActive(false);  // by day
    GameObject* origin = GameObject::Create("Origin", car->transform);
    origin->transform->SetLocalPosition({0.0f, 1.0f, 2.5f});
    dippers = car->AddComponent<HeadLightDippers>();
    dippers->_playerCheckRaycastOrigin = origin->transform;
    dippers->_boxSize = {2.4f, 1.5f, 1.0f};
    dippers->_layerMask = 1u << kPlayerLayer;
    engine.RunFrame();
  }
  // The lift is half the hull's height of 3, which stands the hull on the ground.
  void Place(const Vector3& at) { bus->transform->SetPosition(at + Vector3{0.0f, 1.5f, 0.0f}); }
};

TEST(HeadLightDippersTest, FlashesOnlyWhileTheBusIsAheadWithinTheBox) {
  // The hull is 2.5 wide and 12 long. Moved aside by 1.5 it spans x 0.25 to 2.75 and still meets
  // the box; at 4 it starts at 2.75, outside. Its near face is at z = 19 for a bus at 25, but at
  // 44 for one at 50.
  const struct {
    const char* name;
    Vector3 at;
    const char* tag;
    bool flashes;
  } cases[] = {
      {"ahead", {0.0f, 0.0f, 25.0f}, "Player", true},
      {"ahead and a little aside", {1.5f, 0.0f, 25.0f}, "Player", true},
      {"in the next lane but one", {4.0f, 0.0f, 25.0f}, "Player", false},
      {"beyond the look", {0.0f, 0.0f, 50.0f}, "Player", false},
      {"behind", {0.0f, 0.0f, -20.0f}, "Player", false},
      {"ahead, not the player", {0.0f, 0.0f, 25.0f}, "Untagged", false},
  };
  for (const auto& c : cases) {
    CarAndBus s;
    s.bus->tag = c.tag;
    s.Place(c.at);
    // Just over the half second between looks, so one has taken place.
    s.engine.RunFor(0.55);
    EXPECT_EQ(s.dippers->IsFlashing(), c.flashes) << c.name;
    EXPECT_EQ(s.frontLights->gameObject->ActiveSelf(), c.flashes) << c.name;
  }
}

TEST(HeadLightDippersTest, FlashesAtATenthOfASecondAndPutsTheLampsBackOnceTheBusHasGone) {
  CarAndBus s;
  ASSERT_EQ(s.dippers->frontLightFlareBrightness, 0.8f);
  s.Place({0.0f, 0.0f, 20.0f});
  s.engine.RunFor(0.3);
  EXPECT_FALSE(s.dippers->IsFlashing()) << "the look comes every half second";
  s.engine.RunFor(0.25);
  ASSERT_TRUE(s.dippers->IsFlashing());
  // Dark and bright by turns, every flare alike.
  float last = s.flares[0]->brightness;
  int switches = 0;
  for (int frame = 0; frame < 30; ++frame) {
    s.engine.RunFrame();
    EXPECT_EQ(s.flares[1]->brightness, s.flares[0]->brightness);
    const float b = s.flares[0]->brightness;
    EXPECT_TRUE(b == 0.0f || b == 1.5f) << b;
    if (b != last) ++switches;
    last = b;
  }
  // Thirty frames hold five 0.1 s intervals, but where the count starts within an interval can
  // cost one switch.
  EXPECT_GE(switches, 4);  // half a second of 0.1 s flashes
  EXPECT_LE(switches, 5);

  s.Place({30.0f, 0.0f, 20.0f});
  // Longer than one look interval, so the bus is missed whatever the timer stood at.
  s.engine.RunFor(0.55);
  EXPECT_FALSE(s.dippers->IsFlashing());
  for (LensFlare* flare : s.flares) EXPECT_EQ(flare->brightness, 0.8f);
  // Without a traffic manager's all-lights-on, the lamps go back off.
  EXPECT_FALSE(s.frontLights->gameObject->ActiveSelf());
}

}  // namespace
}  // namespace wh
