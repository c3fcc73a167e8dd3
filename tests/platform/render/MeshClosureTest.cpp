// Which meshes may skip their back faces: the builder's solids are closed and wound outward,
// sheets and solids with a hole are open, a solid turned inside out is closed but inward, and a
// union of solids (a merged chunk) stays closed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshClosure.h"

namespace wh {
namespace {

std::shared_ptr<Mesh> WithTriangles(const Mesh& from, std::vector<uint32_t> triangles) {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(from.Vertices());
  mesh->SetTriangles(triangles);
  return mesh;
}

TEST(MeshClosureTest, TheBuildersSolidsAreClosedAndOutward) {
  const struct {
    const char* name;
    std::shared_ptr<Mesh> mesh;
  } solids[] = {
      {"box", MeshBuilder::Box({2, 1, 3})},
      {"rounded box", MeshBuilder::RoundedBox({1.8f, 1.4f, 4.2f}, 0.3f, 3)},
      {"cylinder", MeshBuilder::Cylinder(0.35f, 0.25f, 12)},
      {"sphere", MeshBuilder::Sphere(2.0f, 12, 8)},
  };
  for (const auto& s : solids) EXPECT_EQ(ClosureOf(*s.mesh), MeshClosure::Outward) << s.name;
  EXPECT_EQ(ClosureOf(*MeshBuilder::Plane(10, 10)), MeshClosure::Open);
}

TEST(MeshClosureTest, AHoleOrAFlippedTriangleOpensASolidAndReversingAllTurnsItInward) {
  auto box = MeshBuilder::Box({1, 1, 1});
  std::vector<uint32_t> t = box->Triangles();
  std::vector<uint32_t> holed(t.begin() + 3, t.end());
  EXPECT_EQ(ClosureOf(*WithTriangles(*box, holed)), MeshClosure::Open);
  std::vector<uint32_t> oneFlipped = t;
  std::swap(oneFlipped[1], oneFlipped[2]);
  EXPECT_EQ(ClosureOf(*WithTriangles(*box, oneFlipped)), MeshClosure::Open);
  std::vector<uint32_t> reversed = t;
  for (size_t i = 0; i < reversed.size(); i += 3) std::swap(reversed[i + 1], reversed[i + 2]);
  EXPECT_EQ(ClosureOf(*WithTriangles(*box, reversed)), MeshClosure::Inward);
}

TEST(MeshClosureTest, TwoSolidsInOneMeshStayClosed) {
  auto box = MeshBuilder::Box({1, 1, 1});
  std::vector<Vector3> v = box->Vertices();
  std::vector<uint32_t> t = box->Triangles();
  const uint32_t n = static_cast<uint32_t>(v.size());
  for (const Vector3& p : box->Vertices()) v.push_back(p + Vector3(300.0f, 0.0f, 0.5f));
  for (uint32_t i : box->Triangles()) t.push_back(i + n);
  Mesh merged;
  merged.SetVertices(v);
  merged.SetTriangles(t);
  EXPECT_EQ(ClosureOf(merged), MeshClosure::Outward);
}

}  // namespace
}  // namespace wh
