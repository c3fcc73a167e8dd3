// The city's meshes keep their shape with the fewest triangles: level ground and straight
// streets lose their inner samples, hills and bends keep them.
#include <gtest/gtest.h>

#include <cmath>

#include "content/world/city/CityMeshKit.h"
#include "content/world/city/CityTerrain.h"
#include "platform/render/Mesh.h"

namespace wh {
namespace {

const CityTerrain kFlat({});
// A hill of 10 m around (100, 0) with a radius of 60 m.
const CityTerrain kHilly({CityHill{"Hill", 100.0f, 0.0f, 60.0f, 10.0f}});

TEST(CityMeshKitTest, PatchesAreOneQuadOnlyWhereTheGroundIsLevel) {
  struct Case {
    const char* what;
    const CityTerrain& terrain;
    float minX, maxX;
    size_t triangles;
  };
  const Case cases[] = {
      {"level ground", kFlat, 0.0f, 40.0f, 2},
      {"beside the hill", kHilly, -200.0f, -160.0f, 2},
      {"over the hill", kHilly, 80.0f, 120.0f, 4 * 4 * 2},
  };
  for (const Case& c : cases) {
    CityMeshKit kit(c.terrain);
    kit.AddPatch(c.minX, c.maxX, -20.0f, 20.0f, 0.1f, 1.0f, 10.0f);
    EXPECT_EQ(kit.TriangleCount(), c.triangles) << c.what;
    // Whatever the cells, the patch covers its rectangle and lies on the ground.
    const std::shared_ptr<Mesh> mesh = kit.ToMesh();
    const Bounds b = mesh->GetBounds();
    EXPECT_FLOAT_EQ(b.center.x - b.extents.x, c.minX) << c.what;
    EXPECT_FLOAT_EQ(b.center.x + b.extents.x, c.maxX) << c.what;
    for (const Vector3& v : mesh->Vertices())
      EXPECT_NEAR(v.y, c.terrain.HeightAt(v.x, v.z) + 0.1f, 1e-4f) << c.what;
  }
}

TEST(CityMeshKitTest, RibbonsAndKerbsKeepOnlyTheSamplesThatBendOrClimb) {
  const std::vector<Vector3> straight{{-200.0f, 0.0f, 0.0f}, {-160.0f, 0.0f, 0.0f}};
  const std::vector<Vector3> corner{
      {-200.0f, 0.0f, 0.0f}, {-160.0f, 0.0f, 0.0f}, {-160.0f, 0.0f, 40.0f}};
  const std::vector<Vector3> overHill{{60.0f, 0.0f, 0.0f}, {140.0f, 0.0f, 0.0f}};
  struct Case {
    const char* what;
    const std::vector<Vector3>& path;
    size_t atMost, atLeast;  // quads
  };
  const Case cases[] = {
      {"a straight level street", straight, 1, 1},
      {"a corner", corner, 4, 2},
      {"a street over the hill", overHill, 20, 10},
  };
  for (const Case& c : cases) {
    CityMeshKit ribbon(kHilly), kerb(kHilly);
    ribbon.AddRibbon(c.path, -3.0f, 3.0f, 0.05f, 1.0f);
    kerb.AddKerb(c.path, 3.0f, 0.0f, 0.15f, false);
    for (const CityMeshKit* kit : {&ribbon, &kerb}) {
      EXPECT_LE(kit->TriangleCount(), 2 * c.atMost) << c.what;
      EXPECT_GE(kit->TriangleCount(), 2 * c.atLeast) << c.what;
    }
    // The ribbon still reaches both ends of its path.
    const Bounds b = ribbon.ToMesh()->GetBounds();
    EXPECT_FLOAT_EQ(b.center.x - b.extents.x, c.path.front().x) << c.what;
  }
}

}  // namespace
}  // namespace wh
