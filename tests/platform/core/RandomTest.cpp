/*
 * Checks the seeded generator on three sides: exact output against a published sequence, the
 * bounds of its integer and real ranges, and the shape and evenness of its geometric draws. The
 * statistical checks run on fixed seeds, so each run sees the same numbers and the tolerances
 * cannot fail by chance. Most work on a local Rng, while the last test drives the process-wide
 * Random and compares it with a local Rng of the same seed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "platform/core/Random.h"

namespace wh {

TEST(Rng, MatchesTheReferenceSequenceOfTheGenerator) {
  // The published first outputs of PCG32 seeded with state 42, stream 54.
  Rng rng;
  rng.Seed(42, 54);
  for (std::uint32_t expected :
       {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
    EXPECT_EQ(rng.NextUInt(), expected);
  }
}

TEST(Rng, SameSeedSameNumbers) {
  Rng a(1234), b(1234), c(1235);
  std::vector<float> fromA, fromB, fromC;
  for (int i = 0; i < 50; ++i) {
    // Each element mixes a real and an integer draw from one generator, so a difference in either
    // overload or in how far it advances the state shows up.
    fromA.push_back(a.Range(-5.0f, 5.0f) + static_cast<float>(a.Range(0, 1000)));
    fromB.push_back(b.Range(-5.0f, 5.0f) + static_cast<float>(b.Range(0, 1000)));
    fromC.push_back(c.Range(-5.0f, 5.0f) + static_cast<float>(c.Range(0, 1000)));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);

  // A saved state picks the sequence up where it was.
  const Rng::State saved = a.GetState();
  const std::uint32_t next = a.NextUInt();
  // This extra draw moves the state further on, so the comparison below passes only if SetState
  // really rewinds.
  a.NextUInt();
  a.SetState(saved);
  EXPECT_EQ(a.NextUInt(), next);
}

TEST(Rng, IntegerRangesExcludeTheUpperEnd) {
  struct Case {
    int min, max;
  };
  for (const Case& c : std::initializer_list<Case>{{0, 3}, {-3, 2}, {7, 8}, {0, 20000}}) {
    Rng rng(99);
    std::map<int, int> counts;
    // Narrow ranges get enough draws to compare counts; the wide one gets about 10 draws per
    // value, enough for both end values to turn up.
    const int draws = c.max - c.min <= 5 ? 6000 : 200000;
    for (int i = 0; i < draws; ++i) {
      const int v = rng.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++counts[v];
    }
    if (c.max - c.min <= 5) {
      // Every value turns up, each about equally often.
      EXPECT_EQ(static_cast<int>(counts.size()), c.max - c.min);
      for (const auto& [value, count] : counts) {
        // For {-3, 2}, 6000 draws over 5 values give 1200 each, and the count may be off by 120.
        EXPECT_NEAR(count, draws / (c.max - c.min), draws / (c.max - c.min) / 10) << value;
      }
    } else {
      EXPECT_EQ(counts.begin()->first, c.min);
      EXPECT_EQ(counts.rbegin()->first, c.max - 1);
    }
  }
}

TEST(Rng, EmptyOrReversedIntegerRangeGivesTheMinimum) {
  Rng rng(5);
  EXPECT_EQ(rng.Range(4, 4), 4);
  EXPECT_EQ(rng.Range(4, -10), 4);
  // The widest range does not overflow.
  for (int i = 0; i < 1000; ++i) ASSERT_LT(rng.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Rng, RealRangesIncludeBothEnds) {
  EXPECT_EQ(Rng::ToUnit(0), 0.0f);
  EXPECT_EQ(Rng::ToUnit(0xFFFFFFFFu), 1.0f);
  EXPECT_NEAR(Rng::ToUnit(0x80000000u), 0.5f, 1e-6f);

  Rng rng(7);
  // The starting values lie outside [-2, 3] on the wrong sides, so the first draw replaces both.
  float lowest = 10, highest = -10, sum = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    const float v = rng.Range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    sum += v;
    const float reversed = rng.Range(1.0f, 0.5f);
    ASSERT_GE(reversed, 0.5f);
    ASSERT_LE(reversed, 1.0f);
    const float unit = rng.Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
  EXPECT_LT(lowest, -1.99f);
  EXPECT_GT(highest, 2.99f);
  // The middle of [-2, 3] is 0.5, and the mean of 20000 even draws strays from it by only about
  // 0.01.
  EXPECT_NEAR(sum / draws, 0.5f, 0.05f);
  EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

TEST(Rng, GeometricDrawsStayInTheirShapes) {
  Rng rng(2024);
  // Evenly spread directions cancel out: 5000 unit vectors average to a length of roughly 0.014,
  // well under the 0.05 allowed below.
  Vector3 sphereSum, ballSum;
  for (int i = 0; i < 5000; ++i) {
    const Vector3 inside = rng.InsideUnitSphere();
    ASSERT_LE(inside.SqrMagnitude(), 1.0f);
    ballSum += inside;
    ASSERT_LE(rng.InsideUnitCircle().SqrMagnitude(), 1.0f);
    const Vector3 on = rng.OnUnitSphere();
    ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
    sphereSum += on;
    ASSERT_NEAR(rng.OnUnitCircle().Magnitude(), 1.0f, 1e-5f);
    const Quaternion q = rng.RotationUniform();
    // The dot product of a quaternion with itself is its squared length, so 1 means a valid
    // rotation.
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // No direction is favoured.
  EXPECT_LT((sphereSum / 5000).Magnitude(), 0.05f);
  EXPECT_LT((ballSum / 5000).Magnitude(), 0.05f);
}

TEST(Random, ProcessWideGeneratorRepeatsAfterInitState) {
  Random::InitState(77);
  const int first = Random::Range(0, 1 << 30);
  const float second = Random::Value();
  const Vector3 third = Random::OnUnitSphere();
  Random::InitState(77);
  EXPECT_EQ(Random::Range(0, 1 << 30), first);
  EXPECT_EQ(Random::Value(), second);
  EXPECT_EQ(Random::OnUnitSphere(), third);
  Rng same(77);
  // Only the first draw is compared, because the local generator has made no others; it shows that
  // InitState and the Rng constructor seed alike.
  EXPECT_EQ(same.Range(0, 1 << 30), first);
}

}  // namespace wh
