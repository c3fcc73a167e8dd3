// Tyre-mark strips: how strong a mark is, how close marks may be, how the rings wrap (an
// overwritten mark cannot be joined), and how the oldest quads fade.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"
#include "vehicle/TireMarksRenderer.h"

namespace wh {
namespace {

using Mode = TireMarksRenderer::Mode;

struct Marks {
  Engine engine;
  TireMarksRenderer* marks;

  explicit Marks(int maxMarks = 10, Mode mode = Mode::PressureOnly) {
    GameObject* go = GameObject::Create("Marks");
    go->SetActive(false);
    marks = go->AddComponent<TireMarksRenderer>();
    marks->maxMarks = maxMarks;
    marks->mode = mode;
    marks->groundOffset = 0.0f;
    go->SetActive(true);
  }
  // A full-strength mark of width 2 at z on flat ground.
  int At(float z, int last, float x = 0.0f) {
    return marks->AddMark({x, 0.0f, z}, Vector3::Up(), 1.0f, 1.0f, 2.0f, last);
  }
  // One strip of `count` marks a metre apart from z0; returns its last index.
  int Strip(int count, float z0 = 0.0f, float x = 0.0f) {
    int last = -1;
    for (int i = 0; i < count; ++i) last = At(z0 + static_cast<float>(i), last, x);
    return last;
  }
  const std::vector<Vector3>& Vertices() { return marks->MarksMesh()->Vertices(); }
  float Alpha(size_t vertex) { return marks->MarksMesh()->Colors()[vertex].a; }
};

TEST(TireMarksRendererTest, StrengthComesFromPressureAndSkidByMode) {
  const struct {
    Mode mode;
    float pressure, skid, boost;
    float intensity;  // -1: no mark
  } cases[] = {
      {Mode::PressureAndSkid, 1.0f, 0.5f, 0.0f, 0.5f},
      {Mode::PressureAndSkid, 1.0f, 0.0f, 0.0f, -1.0f},  // rolling without a skid
      {Mode::PressureOnly, 1.0f, 0.0f, 0.0f, 1.0f},
      {Mode::PressureOnly, 0.5f, 0.0f, 0.0f, 0.5f},
      {Mode::PressureOnly, 0.5f, 0.0f, 0.5f, 0.75f},    // boosted: 1 - (1 - 0.5)^2
      {Mode::PressureOnly, 0.0f, 1.0f, 0.0f, -1.0f},    // a wheel carrying nothing
      {Mode::PressureAndSkid, 2.0f, 3.0f, 0.0f, 1.0f},  // clamped
  };
  for (const auto& c : cases) {
    Marks m(10, c.mode);
    m.marks->pressureBoost = c.boost;
    const int index = m.marks->AddMark({0, 0, 0}, Vector3::Up(), c.pressure, c.skid, 0.3f, -1);
    if (c.intensity < 0.0f) {
      EXPECT_EQ(index, -1) << c.pressure << " " << c.skid;
      EXPECT_EQ(m.marks->MarkCount(), 0);
    } else {
      ASSERT_EQ(index, 0);
      EXPECT_NEAR(m.marks->Mark(0).intensity, c.intensity, 1e-5f) << c.pressure << " " << c.skid;
    }
  }
  // Switched off, or never enabled: no marks.
  Marks off;
  off.marks->SetEnabled(false);
  EXPECT_EQ(off.At(0.0f, -1), -1);
}

TEST(TireMarksRendererTest, AMarkCloserThanMinDistanceKeepsTheStripsEnd) {
  const struct {
    float step;
    bool added;
  } cases[] = {{0.0f, false}, {0.05f, false}, {0.099f, false}, {0.1f, true}, {0.4f, true}};
  for (const auto& c : cases) {
    Marks m;
    m.marks->minDistance = 0.1f;
    const int first = m.At(0.0f, -1);
    const int next = m.At(c.step, first);
    EXPECT_EQ(next == first, !c.added) << c.step;
    EXPECT_EQ(m.marks->MarkCount(), c.added ? 2 : 1) << c.step;
    EXPECT_EQ(m.marks->SegmentCount(), c.added ? 1 : 0) << c.step;
  }
}

TEST(TireMarksRendererTest, ASegmentJoinsTwoMarksEdgesInAFrameOfItsOwnAndTheRestStaysCollapsed) {
  Marks m;
  m.marks->groundOffset = 0.02f;
  const int first = m.At(0.0f, -1);
  m.engine.RunFrame();
  // The mesh is rewritten only in frames that added a quad.
  const uint64_t idle = m.marks->MarksMesh()->Version();
  m.engine.RunFrame();
  EXPECT_EQ(m.marks->MarksMesh()->Version(), idle);
  m.At(1.0f, first);
  m.engine.RunFrame();
  EXPECT_GT(m.marks->MarksMesh()->Version(), idle);
  // Driving along +z, the left edge lies at -x; marks sit groundOffset above the ground.
  const std::vector<Vector3>& v = m.Vertices();
  const Vector3 expected[] = {{-1, 0.02f, 0}, {1, 0.02f, 0}, {-1, 0.02f, 1}, {1, 0.02f, 1}};
  for (int i = 0; i < 4; ++i) EXPECT_LT(Vector3::Distance(v[i], expected[i]), 1e-5f) << i;
  for (size_t i = 4; i < v.size(); ++i) ASSERT_EQ(v[i], v[0]) << i;
  const Bounds box = m.marks->MarksMesh()->GetBounds();
  EXPECT_NEAR(box.Size().x, 2.0f, 1e-5f);
  EXPECT_NEAR(box.Size().z, 1.0f, 1e-5f);
}

TEST(TireMarksRendererTest, TheSegmentRingOverwritesItsOldestQuad) {
  Marks m(10);
  ASSERT_EQ(m.marks->SegmentRingSize(), 10);
  // 12 segments, a frame each: the 11th and 12th take slots 0 and 1. The mesh's box holds
  // every quad all along.
  int last = -1;
  for (int i = 0; i < 13; ++i) {
    last = m.At(static_cast<float>(i), last);
    m.engine.RunFrame();
    Bounds box = m.marks->MarksMesh()->GetBounds();
    box.Expand(1e-4f);
    for (const Vector3& v : m.Vertices()) ASSERT_TRUE(box.Contains(v)) << i;
  }
  EXPECT_EQ(m.marks->SegmentCount(), 12);
  const std::vector<Vector3>& v = m.Vertices();
  EXPECT_NEAR(v[0].z, 10.0f, 1e-5f);  // slot 0: marks 10 to 11
  EXPECT_NEAR(v[2].z, 11.0f, 1e-5f);
  EXPECT_NEAR(v[4].z, 11.0f, 1e-5f);  // slot 1: marks 11 to 12
  EXPECT_NEAR(v[8].z, 2.0f, 1e-5f);   // slot 2 still holds marks 2 to 3
}

TEST(TireMarksRendererTest, AStripWhoseLastMarkWasOverwrittenStartsAgain) {
  Marks m(10);  // a ring of 20 marks
  const int kept = m.At(0.0f, -1);
  m.Strip(20, 100.0f, 50.0f);  // another wheel's strip overwrites every slot
  const int segments = m.marks->SegmentCount();
  const int restart = m.At(1.0f, kept);
  EXPECT_EQ(m.marks->SegmentCount(), segments) << "no quad back to an overwritten mark";
  EXPECT_EQ(m.marks->Mark(restart).lastIndex, -1);
  m.At(2.0f, restart);
  m.engine.RunFrame();
  // The new quad runs from the restarted mark's own edges.
  const size_t quad = static_cast<size_t>(segments % m.marks->SegmentRingSize()) * 4;
  EXPECT_LT(Vector3::Distance(m.Vertices()[quad], {-1, 0, 1}), 1e-5f);
  EXPECT_LT(Vector3::Distance(m.Vertices()[quad + 1], {1, 0, 1}), 1e-5f);
}

TEST(TireMarksRendererTest, TheOldestSegmentsFadeOverFadeOutRangeOfTheRing) {
  // Ring of 10, fadeOutRange 0.5: the 5 oldest positions ramp; a ring not yet full counts as
  // full, so its few segments sit at the new end and do not fade.
  const struct {
    int segments;
    std::vector<std::pair<float, float>> slotAlphas;  // older and newer end of slots 0..
  } cases[] = {
      {3, {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}}},
      {7, {{0.6f, 0.8f}, {0.8f, 1.0f}, {1.0f, 1.0f}}},
      {10, {{0.0f, 0.2f}, {0.2f, 0.4f}, {0.4f, 0.6f}, {0.6f, 0.8f}, {0.8f, 1.0f}, {1.0f, 1.0f}}},
  };
  for (const auto& c : cases) {
    Marks m(10);
    m.marks->fadeOutRange = 0.5f;
    m.Strip(c.segments + 1);
    m.engine.RunFrame();
    for (size_t slot = 0; slot < c.slotAlphas.size(); ++slot) {
      EXPECT_NEAR(m.Alpha(slot * 4), c.slotAlphas[slot].first, 1e-5f) << c.segments << " " << slot;
      EXPECT_NEAR(m.Alpha(slot * 4 + 1), c.slotAlphas[slot].first, 1e-5f);
      EXPECT_NEAR(m.Alpha(slot * 4 + 3), c.slotAlphas[slot].second, 1e-5f);
    }
  }
  // No fade range: every quad keeps its marks' strength.
  Marks m(10);
  m.marks->fadeOutRange = 0.0f;
  m.Strip(11);
  m.engine.RunFrame();
  EXPECT_EQ(m.Alpha(0), 1.0f);
}

}  // namespace
}  // namespace wh
