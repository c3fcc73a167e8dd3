/*
 * Checks rectangles, boxes, rays and planes against values small enough to work out by hand. Rect
 * excludes its maximum edges, whereas Bounds counts its faces as inside, so shapes that merely
 * touch give opposite answers in the two.
 */
#include <gtest/gtest.h>

#include "platform/core/Geometry.h"

namespace wh {

TEST(Rect, ContainsIncludesTheMinimumEdgesOnly) {
  const Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.XMax(), 40);
  EXPECT_EQ(r.YMax(), 60);
  EXPECT_EQ(r.Center(), Vector2(25, 40));
  struct Case {
    Vector2 p;
    bool inside;
  };
  for (const Case& c : std::initializer_list<Case>{{{10, 20}, true},
                                                   {{39.9f, 59.9f}, true},
                                                   {{40, 30}, false},
                                                   {{20, 60}, false},
                                                   {{9.9f, 30}, false},
                                                   {{25, 40}, true}}) {
    EXPECT_EQ(r.Contains(c.p), c.inside) << fmt::format("{}", c.p);
  }
  // Negative sizes run back from the corner: 40 - 30 = 10 and 60 - 40 = 20, which is the same area
  // as `r`.
  const Rect flipped(40, 60, -30, -40);
  EXPECT_EQ(flipped.XMin(), 10);
  EXPECT_TRUE(flipped.Contains({25, 40}));
  EXPECT_TRUE(r.Overlaps(Rect(35, 55, 10, 10)));
  // Shares only the edge at x = 40, which is not an overlap.
  EXPECT_FALSE(r.Overlaps(Rect(40, 20, 10, 10)));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
}

TEST(Bounds, ContainmentIntersectionAndGrowth) {
  // The arguments are the centre and the full size, so y runs from 1 - 1 = 0 to 1 + 1 = 2.
  Bounds b({0, 1, 0}, {2, 2, 4});
  EXPECT_EQ(b.Min(), Vector3(-1, 0, -2));
  EXPECT_EQ(b.Max(), Vector3(1, 2, 2));
  EXPECT_EQ(b.Size(), Vector3(2, 2, 4));
  EXPECT_TRUE(b.Contains({1, 2, 2}));
  EXPECT_FALSE(b.Contains({1.01f, 1, 0}));
  EXPECT_TRUE(b.Intersects(Bounds({2, 1, 0}, {2, 2, 2})));  // touching faces
  EXPECT_FALSE(b.Intersects(Bounds({2.1f, 1, 0}, {2, 2, 2})));

  b.Encapsulate(Vector3(3, -1, 0));
  EXPECT_EQ(b.Min(), Vector3(-1, -1, -2));
  EXPECT_EQ(b.Max(), Vector3(3, 2, 2));
  // This box spans z from 9.5 to 10.5 and lies within the others' x and y range, so only the
  // maximum z grows.
  b.Encapsulate(Bounds({0, 0, 10}, {1, 1, 1}));
  EXPECT_EQ(b.Max(), Vector3(3, 2, 10.5f));
  b.Encapsulate(Vector3(0, 0, 0));  // already inside: nothing changes
  EXPECT_EQ(b.Min(), Vector3(-1, -1, -2));
  EXPECT_EQ(Bounds::FromMinMax({0, 0, 0}, {2, 4, 6}).center, Vector3(1, 2, 3));
}

TEST(Bounds, ClosestPointAndDistance) {
  const Bounds b({0, 0, 0}, {2, 2, 2});
  struct Case {
    Vector3 p, closest;
    float sqrDistance;
  };
  // The last point is 1, 1 and 2 away along the axes, so the squared distance is 1 + 1 + 4 = 6.
  for (const Case& c : std::initializer_list<Case>{{{0.5f, 0, 0}, {0.5f, 0, 0}, 0},
                                                   {{3, 0, 0}, {1, 0, 0}, 4},
                                                   {{2, 2, -3}, {1, 1, -1}, 6}}) {
    EXPECT_EQ(b.ClosestPoint(c.p), c.closest);
    EXPECT_FLOAT_EQ(b.SqrDistance(c.p), c.sqrDistance);
  }
}

TEST(Bounds, IntersectRay) {
  const Bounds b({0, 0, 10}, {2, 2, 2});
  struct Case {
    Ray ray;
    bool hit;
    float distance;
  };
  // The box covers z from 9 to 11. A ray that starts inside hits at distance 0. The direction of
  // length 3 still gives 4, because distances are in world units, not multiples of the given
  // vector.
  for (const Case& c : std::initializer_list<Case>{
           {Ray({0, 0, 0}, Vector3::Forward()), true, 9},
           {Ray({0, 0, 0}, Vector3::Back()), false, 0},
           {Ray({0, 5, 0}, Vector3::Forward()), false, 0},
           {Ray({0, 0, 10}, Vector3::Up()), true, 0},
           {Ray({-5, 0, 10}, Vector3::Right() * 3), true, 4},
           {Ray({0, 0, 0}, {0.5f, 0, 10}), true, Vector3(0.45f, 0, 9).Magnitude()}}) {
    float distance = -1;
    EXPECT_EQ(b.IntersectRay(c.ray, distance), c.hit) << fmt::format("{}", c.ray.origin);
    if (c.hit) {
      EXPECT_NEAR(distance, c.distance, 1e-4f);
    }
  }
}

TEST(Plane, SidesAndRaycast) {
  // The order of the points decides the side: swapping the last two would turn the normal
  // downwards.
  const Plane ground = Plane::FromPoints({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  EXPECT_EQ(ground.normal, Vector3::Up());
  // The normal is scaled to length 1 before the distance is taken, which gives -2 rather than -10.
  const Plane raised(Vector3::Up() * 5, Vector3(0, 2, 0));
  EXPECT_FLOAT_EQ(raised.distance, -2);
  EXPECT_TRUE(raised.GetSide({0, 3, 0}));
  EXPECT_FALSE(raised.GetSide({7, 1, 7}));
  EXPECT_FLOAT_EQ(raised.GetDistanceToPoint({1, -1, 1}), -3);
  EXPECT_EQ(raised.ClosestPointOnPlane({4, 9, 4}), Vector3(4, 2, 4));
  EXPECT_FALSE(raised.Flipped().GetSide({0, 3, 0}));

  float enter = -1;
  EXPECT_TRUE(raised.Raycast(Ray({0, 10, 0}, Vector3::Down()), enter));
  EXPECT_FLOAT_EQ(enter, 8);
  // The plane lies behind this ray, so there is no hit, yet `enter` still receives the signed
  // distance. A parallel ray, as below, sets it to 0.
  EXPECT_FALSE(raised.Raycast(Ray({0, 10, 0}, Vector3::Up()), enter));
  EXPECT_FLOAT_EQ(enter, -8);
  EXPECT_FALSE(raised.Raycast(Ray({0, 10, 0}, Vector3::Right()), enter));
  EXPECT_EQ(enter, 0);
  // The ray's direction is normalised, so 2 units along it lead to z = 3, not 9.
  EXPECT_EQ(Ray({1, 1, 1}, {0, 0, 4}).GetPoint(2), Vector3(1, 1, 3));
}

}  // namespace wh
