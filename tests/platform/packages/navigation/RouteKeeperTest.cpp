// The navigator's route: kept while the vehicle follows it, planned again when it strays, and
// always drawn from the vehicle on.
#include <gtest/gtest.h>

#include "platform/packages/navigation/RouteKeeper.h"
#include "platform/packages/roads/RoadMapLoader.h"

namespace wh {
namespace {

float Length(const std::vector<Vector3>& line) {
  float total = 0.0f;
  for (size_t i = 1; i < line.size(); ++i) total += Vector3::Distance(line[i - 1], line[i]);
  return total;
}

TEST(RouteKeeperTest, KeepsTheRouteWhileFollowedAndPlansAgainWhenLeft) {
  RoadMapResult map = RoadMapLoader::LoadContent("grid");
  RouteKeeper keeper(map.network);
  EXPECT_FALSE(keeper.Update({0, 0, 0}));  // no target, nothing to do
  Vector3 start{1.75f, 0, -80}, target{91.75f, 0, 60};
  keeper.SetTarget(target);
  ASSERT_TRUE(keeper.Update(start));
  ASSERT_TRUE(keeper.Route().found);
  float first = keeper.Route().length;
  EXPECT_NEAR(first, 80 + 90 + 60, 25.0f);  // north, east, north: the grid's shortest way
  EXPECT_LT(Vector3::Distance(keeper.Remaining().back(), target), 2.5f);

  // Driving along it: no new plan, and what is left shrinks from the vehicle on.
  for (float z = -75; z < -10; z += 5) {
    EXPECT_FALSE(keeper.Update({1.75f, 0, z}));
    EXPECT_LT(Vector3::Distance(keeper.Remaining().front(), {1.75f, 0, z}), 0.5f);
    EXPECT_NEAR(Length(keeper.Remaining()), first - (z - start.z), 1.0f);
  }
  EXPECT_EQ(keeper.Plans(), 1);

  // Turned off the route at the lights (west instead of east): planned again from there.
  Vector3 strayed{-40, 0, -1.75f};
  EXPECT_TRUE(keeper.Update(strayed));
  EXPECT_EQ(keeper.Plans(), 2);
  EXPECT_LT(Vector3::Distance(keeper.Remaining().front(), strayed), 1.0f);
  EXPECT_GT(keeper.Route().length, 90 + 60);
  EXPECT_LT(Vector3::Distance(keeper.Remaining().back(), target), 2.5f);

  // A new target plans at once.
  keeper.SetTarget({-91.75f, 0, -60});
  EXPECT_TRUE(keeper.Update(strayed));
  keeper.ClearTarget();
  EXPECT_TRUE(keeper.Remaining().empty());
}

}  // namespace
}  // namespace wh
