/*
 * Builds trees and bushes from a seed as meshes coloured per vertex, with a detailed set and a
 * much simpler far set. Build seeds one random generator, draws the palette from it and passes
 * both to the builder for the kind. The builder fills separate FacetedMesh collectors with trunks,
 * lumps and cones, and ToMesh turns each into a mesh. The generator is passed by reference all the
 * way down, so an added, removed or reordered draw changes everything drawn after it for the same
 * seed.
 */
#include "content/look/TreeMeshes.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/render/Mesh.h"

namespace wh {
namespace {

// Triangles with their own vertices and face normals: trees read better faceted, and a few
// hundred triangles per shape cost nothing when the shape is drawn as instances.
class FacetedMesh {
 public:
  // `inside` is a point within the shape: the normal is turned to face away from it, so callers
  // need not care which way round the corners go for lighting. Only the normal turns; the indices
  // keep the order given.
  void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside,
                const Color& color) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // A triangle without area has no normal. This happens in the top row of a lump, where a quad's
    // first two corners are the same pole point.
    if (n.SqrMagnitude() < 1e-12f) return;
    n = n.Normalized();
    if (Vector3::Dot(n, (a + b + c) * (1.0f / 3.0f) - inside) < 0.0f) n = n * -1.0f;
    for (const Vector3& p : {a, b, c}) {
      const auto index = static_cast<uint32_t>(vertices_.size());
      vertices_.push_back(p);
      normals_.push_back(n);
      colors_.push_back(color);
      // Grain only: the noise texture is spread over the shape, seams do not show.
      uvs_.push_back({(p.x + p.z) * 0.5f, p.y * 0.5f});
      // Corners are not shared, so each gets a new index; sharing them would blend the face
      // normals and colours.
      triangles_.push_back(index);
    }
  }

  // Corners must run around the edge, as the split is along a–c. The halves get their own normals,
  // so a bent quad shows a crease there.
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
            const Vector3& inside, const Color& color) {
    Triangle(a, b, c, inside, color);
    Triangle(a, c, d, inside, color);
  }

  std::shared_ptr<Mesh> ToMesh(std::string name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->SetVertices(vertices_);
    mesh->SetNormals(normals_);
    mesh->SetColors(colors_);
    mesh->SetUVs(uvs_);
    mesh->SetTriangles(triangles_);
    mesh->RecalculateBounds();
    return mesh;
  }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  std::vector<Vector2> uvs_;
  std::vector<uint32_t> triangles_;
};

// Factors above 1 brighten; alpha is always set to 1, whatever the input had.
Color Shade(const Color& c, float f) {
  return Color(c.r * f, c.g * f, c.b * f, 1.0f);
}

// A tapered pole standing on y = 0, open at both ends (the foot is in the ground, the top in
// the crown).
void AddTrunk(FacetedMesh& m, float footRadius, float topRadius, float height, int segments,
              const Color& color) {
  // Halfway up the axis, so the side faces get normals pointing outwards.
  const Vector3 inside(0.0f, height * 0.5f, 0.0f);
  for (int i = 0; i < segments; ++i) {
    const float a0 = Mathf::kPi * 2.0f * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = Mathf::kPi * 2.0f * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vector3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
    const Vector3 up(0.0f, height, 0.0f);
    // Alternate sides are a tenth darker, to show the facets. With an odd count the first and last
    // sides meet in the same full shade.
    m.Quad(d0 * footRadius, d1 * footRadius, d1 * topRadius + up, d0 * topRadius + up, inside,
           Shade(color, i % 2 == 0 ? 1.0f : 0.9f));
  }
}

// A rough ball: a low sphere whose points are pushed in and out by `roughness`.
void AddLump(FacetedMesh& m, Rng& rng, const Vector3& centre, const Vector3& radii, int segments,
             int rings, float roughness, const Color& color) {
  // Each ring has a full row of points, the poles too, so the faces below can use one index
  // formula: r * segments + s.
  std::vector<Vector3> points(static_cast<size_t>((rings + 1) * segments));
  for (int r = 0; r <= rings; ++r) {
    const float theta = Mathf::kPi * static_cast<float>(r) / static_cast<float>(rings);
    // One jitter per pole so the pole stays a point.
    const float poleJitter = 1.0f + rng.Range(-roughness, roughness);
    for (int s = 0; s < segments; ++s) {
      const float phi = Mathf::kPi * 2.0f * static_cast<float>(s) / static_cast<float>(segments);
      const bool pole = r == 0 || r == rings;
      const float k = pole ? poleJitter : 1.0f + rng.Range(-roughness, roughness);
      const Vector3 unit(std::sin(theta) * std::cos(phi), std::cos(theta),
                         std::sin(theta) * std::sin(phi));
      points[static_cast<size_t>(r * segments + s)] =
          centre + Vector3(unit.x * radii.x, unit.y * radii.y, unit.z * radii.z) * k;
    }
  }
  for (int r = 0; r < rings; ++r) {
    // Lower faces are a little darker: self-shadow under the crown.
    const float light = 0.78f + 0.22f * (1.0f - static_cast<float>(r) / static_cast<float>(rings));
    for (int s = 0; s < segments; ++s) {
      // The last segment joins back to the first point, which closes the ring without a doubled
      // column.
      const int s1 = (s + 1) % segments;
      const Vector3& a = points[static_cast<size_t>(r * segments + s)];
      const Vector3& b = points[static_cast<size_t>(r * segments + s1)];
      const Vector3& c = points[static_cast<size_t>((r + 1) * segments + s1)];
      const Vector3& d = points[static_cast<size_t>((r + 1) * segments + s)];
      m.Quad(a, b, c, d, centre, Shade(color, light * rng.Range(0.93f, 1.05f)));
    }
  }
}

// A cone from a ring of `radius` at `baseY` to a point `height` above, with a flat underside;
// the ring sags and wobbles a little so stacked cones look like boughs.
void AddCone(FacetedMesh& m, Rng& rng, float baseY, float radius, float height, int segments,
             const Color& color) {
  const Vector3 apex(0.0f, baseY + height, 0.0f);
  // The underside rises to this hub, a quarter of the height up. `inside` must stay between hub
  // and apex: above the hub it turns the underside's normals down, below the apex it turns the
  // slopes' normals out.
  const Vector3 hub(0.0f, baseY + height * 0.25f, 0.0f);
  const Vector3 inside(0.0f, baseY + height * 0.3f, 0.0f);
  std::vector<Vector3> ring(static_cast<size_t>(segments));
  for (int s = 0; s < segments; ++s) {
    const float phi = Mathf::kPi * 2.0f * static_cast<float>(s) / static_cast<float>(segments);
    const float r = radius * rng.Range(0.85f, 1.1f);
    ring[static_cast<size_t>(s)] =
        Vector3(std::cos(phi) * r, baseY - rng.Range(0.0f, 0.12f) * height, std::sin(phi) * r);
  }
  for (int s = 0; s < segments; ++s) {
    const Vector3& a = ring[static_cast<size_t>(s)];
    const Vector3& b = ring[static_cast<size_t>((s + 1) % segments)];
    m.Triangle(a, b, apex, inside, Shade(color, rng.Range(0.9f, 1.06f)));
    m.Triangle(a, b, hub, inside, Shade(color, 0.7f));
  }
}

struct Palette {
  Color bark;
  Color leaves;
};

Palette PaletteFor(TreeKind kind, Rng& rng) {
  // Drawn for every kind before the switch; broadleaves then take one more draw for their hue.
  const float vary = rng.Range(0.88f, 1.1f);
  switch (kind) {
    case TreeKind::Conifer:
      return {{0.3f, 0.22f, 0.16f}, Shade({0.13f, 0.3f, 0.15f}, vary)};
    case TreeKind::Bush:
      return {{0.3f, 0.24f, 0.17f}, Shade({0.26f, 0.44f, 0.16f}, vary)};
    case TreeKind::Broadleaf:
      break;
  }
  // Broadleaves range from deep green to a yellower green.
  const Color deep(0.2f, 0.4f, 0.13f), yellow(0.36f, 0.48f, 0.14f);
  return {{0.36f, 0.27f, 0.2f}, Shade(Color::Lerp(deep, yellow, rng.Range(0.0f, 0.6f)), vary)};
}

// A layer's own tint of the leaf colour, so a crown is not one flat green.
Color LayerTint(const Color& leaves, Rng& rng) {
  const float g = rng.Range(0.9f, 1.12f);
  return Color(leaves.r * rng.Range(0.9f, 1.1f), leaves.g * g, leaves.b * rng.Range(0.9f, 1.1f));
}

TreeMeshes BuildBroadleaf(Rng& rng, const Palette& p) {
  TreeMeshes t;
  t.trunkHeight = rng.Range(2.6f, 3.6f);
  t.trunkRadius = rng.Range(0.22f, 0.32f);
  FacetedMesh trunk, crown, trunkFar, crownFar;
  // The trunk mesh stands one metre taller than the reported trunkHeight so that its top ends
  // inside the crown.
  AddTrunk(trunk, t.trunkRadius, t.trunkRadius * 0.6f, t.trunkHeight + 1.0f, 7, p.bark);
  AddTrunk(trunkFar, t.trunkRadius, t.trunkRadius * 0.6f, t.trunkHeight + 1.0f, 3, p.bark);
  const float spread = rng.Range(2.0f, 2.8f);
  // With a trunkHeight of 3 and a spread of 2 this is 4.2; the central lump is centred at 4.9 and
  // reaches down to about 2.9, well below the trunk's top at 4.0.
  const float crownBase = t.trunkHeight + spread * 0.6f;
  // A central lump and a ring of smaller ones, lower and higher: a crown in layers.
  AddLump(crown, rng, {0.0f, crownBase + spread * 0.35f, 0.0f}, Vector3::One() * spread, 8, 5,
          0.12f, LayerTint(p.leaves, rng));
  const int around = rng.Range(3, 6);
  for (int i = 0; i < around; ++i) {
    // The shift is at most half a step, so the lumps keep their order around the trunk: with four
    // of them, up to 45 of the 90 degrees.
    const float phi = Mathf::kPi * 2.0f * (static_cast<float>(i) + rng.Range(0.0f, 0.5f)) /
                      static_cast<float>(around);
    const float size = spread * rng.Range(0.5f, 0.7f);
    const Vector3 at(std::cos(phi) * spread * 0.75f, crownBase + rng.Range(-0.3f, 0.9f) * spread,
                     std::sin(phi) * spread * 0.75f);
    AddLump(crown, rng, at, {size, size * 0.85f, size}, 7, 4, 0.15f, LayerTint(p.leaves, rng));
  }
  // Matches the farthest reach of the ring before roughness: centres at 0.75 of the spread plus a
  // largest size of 0.7. The single far lump thus keeps the outline's width.
  const float farRadius = spread * 1.45f;
  AddLump(crownFar, rng, {0.0f, crownBase + spread * 0.35f, 0.0f},
          {farRadius, farRadius * 0.85f, farRadius}, 5, 3, 0.0f, Shade(p.leaves, 0.95f));
  t.trunk = trunk.ToMesh("Broadleaf trunk");
  t.trunkFar = trunkFar.ToMesh("Broadleaf trunk far");
  t.crown = crown.ToMesh("Broadleaf crown");
  t.crownFar = crownFar.ToMesh("Broadleaf crown far");
  return t;
}

TreeMeshes BuildConifer(Rng& rng, const Palette& p) {
  TreeMeshes t;
  const float height = rng.Range(9.0f, 14.0f);
  t.trunkHeight = height * 0.3f;
  t.trunkRadius = rng.Range(0.2f, 0.3f);
  FacetedMesh trunk, crown, trunkFar, crownFar;
  AddTrunk(trunk, t.trunkRadius, t.trunkRadius * 0.4f, height * 0.85f, 6, p.bark);
  // Half the height is enough here: the far cone's underside peaks at about 0.41 of the height, so
  // the trunk still ends inside it.
  AddTrunk(trunkFar, t.trunkRadius, t.trunkRadius * 0.4f, height * 0.5f, 3, p.bark);
  const int layers = rng.Range(3, 6);
  const float width = rng.Range(2.2f, 3.2f);
  // The crown starts at 0.7 of trunkHeight, and the span is what remains up to the full height.
  const float span = height - t.trunkHeight * 0.7f;
  for (int i = 0; i < layers; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(layers);
    const float baseY = t.trunkHeight * 0.7f + span * f * 0.8f;
    const float radius = width * (1.0f - f * 0.75f);
    // Cones overlap so that no trunk shows between them. For height 10, width 2.8 and four layers,
    // the first runs from 2.1 to about 7.6, while the second already starts at 3.68.
    AddCone(crown, rng, baseY, radius, (height - baseY) * 0.55f + radius * 0.4f, 9,
            LayerTint(Shade(p.leaves, 0.92f + 0.1f * f), rng));
  }
  AddCone(crownFar, rng, t.trunkHeight * 0.7f, width * 1.05f, height - t.trunkHeight * 0.7f, 5,
          p.leaves);
  t.trunk = trunk.ToMesh("Conifer trunk");
  t.trunkFar = trunkFar.ToMesh("Conifer trunk far");
  t.crown = crown.ToMesh("Conifer crown");
  t.crownFar = crownFar.ToMesh("Conifer crown far");
  return t;
}

// Bushes have no trunk: the trunk fields of the result are left as TreeMeshes sets them up.
TreeMeshes BuildBush(Rng& rng, const Palette& p) {
  TreeMeshes t;
  FacetedMesh crown, crownFar;
  const float size = rng.Range(0.7f, 1.2f);
  const int lumps = rng.Range(2, 5);
  for (int i = 0; i < lumps; ++i) {
    const float phi = Mathf::kPi * 2.0f * static_cast<float>(i) / static_cast<float>(lumps);
    const float r = size * rng.Range(0.6f, 0.9f);
    // The centre sits at 0.6 r and the lump reaches 0.8 r down, so it dips into the ground; even
    // with the strongest inward jitter, 0.8 × 0.85 = 0.68 r, no gap opens below.
    const Vector3 at(std::cos(phi) * size * 0.5f, r * 0.6f, std::sin(phi) * size * 0.5f);
    AddLump(crown, rng, at, {r, r * 0.8f, r}, 6, 4, 0.15f, LayerTint(p.leaves, rng));
  }
  AddLump(crownFar, rng, {0.0f, size * 0.55f, 0.0f}, {size * 1.3f, size * 0.8f, size * 1.3f}, 4, 2,
          0.0f, p.leaves);
  t.crown = crown.ToMesh("Bush");
  t.crownFar = crownFar.ToMesh("Bush far");
  return t;
}

}  // namespace

TreeMeshes TreeMeshes::Build(TreeKind kind, uint64_t seed) {
  Rng rng;
  // The kind goes into the seeding too, so one seed does not give every kind the same run of
  // draws.
  rng.Seed(seed, static_cast<uint64_t>(kind) + 1);
  const Palette palette = PaletteFor(kind, rng);
  switch (kind) {
    case TreeKind::Conifer:
      return BuildConifer(rng, palette);
    case TreeKind::Bush:
      return BuildBush(rng, palette);
    case TreeKind::Broadleaf:
      break;
  }
  // Broadleaf leaves the switch to get here, so a value without a case of its own is also built as
  // a broadleaf.
  return BuildBroadleaf(rng, palette);
}

}  // namespace wh
