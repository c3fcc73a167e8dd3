// The drawn ground is the ground driven on: its chunks hold the collider's heights at every
// sample and cut each cell along the collider's diagonal; far stand-ins are coarser.
#include <gtest/gtest.h>

#include <cmath>

#include "content/world/offroad/TerrainChunks.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/TerrainHeights.h"
#include "platform/render/LodMesh.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace wh {
namespace {

TEST(TerrainChunksTest, ChunksHoldTheHeightsAndCutCellsAsTheColliderDoes) {
  Engine engine;
  TerrainHeights h(9, 5, 2.0f);
  Rng rng(5);
  for (float& v : h.heights) v = rng.Range(0.0f, 6.0f);
  GameObject* root = GameObject::Create("Ground");
  const Vector3 origin(-8.0f, 1.0f, -4.0f);
  TerrainChunkOptions options;
  options.cellsPerChunk = 4;
  options.farStep = 2;
  EXPECT_EQ(TerrainChunks::Build(root->transform, h, origin, options), 2);
  int triangles = 0;
  for (int c = 0; c < root->transform->ChildCount(); ++c) {
    GameObject* chunk = root->transform->GetChild(c)->gameObject;
    const Mesh& mesh = *chunk->GetComponent<MeshFilter>()->mesh;
    const auto& v = mesh.Vertices();
    for (const Vector3& p : v) {
      const float x = (p.x - origin.x) / h.cellSize, z = (p.z - origin.z) / h.cellSize;
      ASSERT_NEAR(x, std::round(x), 1e-4f);
      ASSERT_NEAR(z, std::round(z), 1e-4f);
      EXPECT_NEAR(p.y,
                  origin.y + h.At(static_cast<int>(std::round(x)), static_cast<int>(std::round(z))),
                  1e-4f);
    }
    // Each triangle spans one cell and never joins the cell's (x, z) and (x + 1, z + 1) corners.
    const auto& t = mesh.Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
      float minX = 1e9f, minZ = 1e9f;
      for (int k = 0; k < 3; ++k) {
        minX = std::min(minX, v[t[i + k]].x);
        minZ = std::min(minZ, v[t[i + k]].z);
      }
      bool low = false, high = false;
      for (int k = 0; k < 3; ++k) {
        const Vector3& p = v[t[i + k]];
        low = low || (p.x == minX && p.z == minZ);
        high = high || (p.x > minX && p.z > minZ);
      }
      EXPECT_FALSE(low && high) << "triangle " << i / 3 << " cuts along the other diagonal";
      ++triangles;
    }
    auto* lod = chunk->GetComponent<LodMesh>();
    ASSERT_NE(lod, nullptr);
    EXPECT_LT(lod->far->Triangles().size(), t.size());
  }
  EXPECT_EQ(triangles, 8 * 4 * 2);  // two per cell
}

}  // namespace
}  // namespace wh
