// Parked cars wear their kind's liveries: in the city's car parks and on the parking grounds,
// varied from car to car, the same again for the same seed or place, and in the car parks
// shared between the cars that wear the same, so a car park still batches into a few draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/traffic/TrafficLiveries.h"
#include "content/world/city/CityWorld.h"
#include "content/world/parking/ParkingProps.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/packages/traffic/TrafficCarKind.h"
#include "platform/packages/traffic/TrafficVehicle.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

struct ParkedLook {
  std::string kind;
  const Texture2D* texture = nullptr;
  const Material* paint = nullptr;
  const Transform* lot = nullptr;
};

ParkedLook LookOf(const TrafficVehicle& car) {
  const TrafficCarKind& kind = TrafficCarKinds()[size_t(car.kind) % kTrafficCarKindCount];
  const Material* paint = car.bodyRenderers.front()->SharedMaterial().get();
  return {std::string(kind.name), paint->mainTexture.get(), paint, car.transform->Parent()};
}

// Each parked car of the city's car parks, in the order they were built.
std::vector<ParkedLook> CarParkLooks(Engine& engine, uint64_t seed) {
  WorldOptions options;
  options.seed = seed;
  GameObject* root = GameObject::Create("Town");
  BuildCityWorld(root->transform, options);
  std::vector<ParkedLook> looks;
  for (const auto& object : engine.Objects()) {
    auto* car = object ? object->GetComponent<TrafficVehicle>() : nullptr;
    if (!car || !object->transform->Root() || object->transform->Root() != root->transform)
      continue;
    if (object->name.rfind("Parked ", 0) == 0) looks.push_back(LookOf(*car));
  }
  engine.Destroy(root);
  engine.RunFrame();
  return looks;
}

// Every look wears one of its kind's liveries, and each kind seen often shows several.
void ExpectVariedLiveries(Engine& engine, const std::vector<ParkedLook>& looks) {
  std::map<std::string, std::pair<int, std::set<const Texture2D*>>> byKind;
  for (const ParkedLook& look : looks) {
    const auto& list = TrafficLiveries::Of(engine).TexturesFor(look.kind);
    const bool listed = std::any_of(list.begin(), list.end(), [&](const auto& texture) {
      return texture.get() == look.texture;
    });
    EXPECT_TRUE(listed) << "a parked " << look.kind << " in plain paint or another kind's livery";
    ++byKind[look.kind].first;
    byKind[look.kind].second.insert(look.texture);
  }
  int often = 0;
  for (const auto& [kind, seen] : byKind) {
    if (seen.first < 4) continue;
    ++often;
    EXPECT_GE(seen.second.size(), 2u) << "every parked " << kind << " alike";
  }
  EXPECT_GT(often, 0);
}

TEST(ParkedCarLiveries, CarParksWearVariedLiveriesTheSameForASeedAndSharedForBatching) {
  Engine engine;
  Log::SetConsoleEnabled(false);
  const std::vector<ParkedLook> first = CarParkLooks(engine, 7);
  const std::vector<ParkedLook> again = CarParkLooks(engine, 7);
  Log::SetConsoleEnabled(true);
  ASSERT_GE(first.size(), 8u);
  ExpectVariedLiveries(engine, first);
  ASSERT_EQ(first.size(), again.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].kind, again[i].kind) << i;
    EXPECT_EQ(first[i].texture, again[i].texture) << i;
  }
  // Within a car park: one paint per kind and livery, and some kind in more than one livery.
  std::set<std::pair<const Transform*, std::string>> lotKinds;
  std::set<std::pair<const Transform*, const Texture2D*>> lotLiveries;
  for (const ParkedLook& look : first) {
    lotKinds.insert({look.lot, look.kind});
    lotLiveries.insert({look.lot, look.texture});
  }
  EXPECT_GT(lotLiveries.size(), lotKinds.size());
  int unshared = 0, mixed = 0;
  for (const ParkedLook& a : first) {
    for (const ParkedLook& b : first) {
      if (a.lot != b.lot) continue;
      const bool alike = a.kind == b.kind && a.texture == b.texture;
      unshared += alike && a.paint != b.paint;
      mixed += !alike && a.paint == b.paint;
    }
  }
  EXPECT_EQ(unshared, 0);
  EXPECT_EQ(mixed, 0);
}

TEST(ParkedCarLiveries, ParkingGroundCarsWearVariedLiveriesTheSameForThePlace) {
  Engine engine;
  std::vector<ParkedLook> looks;
  for (int i = 0; i < 12; ++i) {
    const ParkingObstacle at{ParkingObstacleKind::ParkedCar, {i * 3.0f, 0.0f, 10.0f}, 0.0f, i};
    GameObject* car = ParkingProps::Place(nullptr, at);
    GameObject* same = ParkingProps::Place(nullptr, at);
    looks.push_back(LookOf(*car->GetComponent<TrafficVehicle>()));
    EXPECT_EQ(looks.back().texture, LookOf(*same->GetComponent<TrafficVehicle>()).texture) << i;
  }
  ExpectVariedLiveries(engine, looks);
}

}  // namespace
}  // namespace wh
