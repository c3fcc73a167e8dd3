// The stops' passenger pool: twelve figures, no two dressed alike, men, women and children,
// each a passenger ready to walk, sit, cast its shadow and switch its body's layer.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "content/people/FigureSkin.h"
#include "content/people/PassengerTemplates.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/packages/waypoints/WaypointsTraveler.h"
#include "platform/physics/Collider.h"
#include "transport/Passenger.h"

namespace wh {
namespace {

TEST(PassengerTemplatesTest, TwelveDistinctReadyPassengersOfEveryType) {
  Engine engine;
  const std::vector<Prefab> pool = BuildPassengerTemplates(5);
  ASSERT_GE(pool.size(), 12u);
  std::set<Passenger::PassengerType> types;
  std::set<std::tuple<float, float, float>> tops;
  for (const Prefab& prefab : pool) {
    GameObject* person = engine.Instantiate(prefab, Vector3::Zero(), Quaternion::Identity());
    auto* passenger = person->GetComponent<Passenger>();
    ASSERT_NE(passenger, nullptr) << prefab.name;
    types.insert(passenger->GetPassengerType());
    EXPECT_NE(person->GetComponent<WaypointsTraveler>(), nullptr);
    EXPECT_NE(person->GetComponent<Collider>(), nullptr);
    EXPECT_EQ(passenger->_myAnimator.Get(), person->GetComponent<Animator>());
    ASSERT_NE(passenger->_myShadow.Get(), nullptr) << prefab.name;
    EXPECT_EQ(passenger->_myBody.Get(), person);
    EXPECT_EQ(person->layer, engine.GetLayers().NameToLayer("Human"));
    const Color top = person->GetComponent<FigureSkin>()->GetPaint(FigureSkin::Top);
    tops.insert({top.r, top.g, top.b});
  }
  EXPECT_EQ(types.size(), 3u);
  EXPECT_EQ(tops.size(), pool.size()) << "two passengers dressed alike";
}

}  // namespace
}  // namespace wh
