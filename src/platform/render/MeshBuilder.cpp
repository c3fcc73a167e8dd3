// The shapes are built into plain arrays, then copied into a Mesh once.
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Mesh.h"

namespace wh {
namespace {

constexpr float kPi = 3.14159265358979f;

// v, n and uv grow together through Add, so one index is valid in all three; t holds such indices
// in threes.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;

  uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& texture) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(texture);
    return static_cast<uint32_t>(v.size() - 1);
  }
  // A triangle facing along the normals of its vertices (front faces wind clockwise).
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    // Callers need not care about winding, but the vertex normals must already be right. For
    // (0,0,0), (1,0,0), (0,0,1) with up normals the cross product is (0,-1,0), the dot is -3, and
    // b and c are swapped. A zero-area triangle gives 0 and is kept as it came.
    const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
    t.insert(t.end(), {a, b, c});
  }
  // A grid of (cols + 1) x (rows + 1) vertices added from `first`, row by row.
  void Grid(uint32_t first, int cols, int rows) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        // With first 0 and 2 columns a row holds 3 vertices, so the cell at r = 0, c = 1 has
        // corners 1, 2, 4 and 5 and yields triangles (1, 2, 5) and (1, 5, 4).
        const uint32_t i0 = first + static_cast<uint32_t>(r * (cols + 1) + c);
        const uint32_t i1 = i0 + 1, i2 = i0 + static_cast<uint32_t>(cols + 1), i3 = i2 + 1;
        Triangle(i0, i1, i3);
        Triangle(i0, i3, i2);
      }
    }
  }
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetUVs(uv);
    mesh->SetTriangles(t);
    // Has to follow SetVertices, whose positions it reads. An empty builder gives a mesh with the
    // default box.
    mesh->RecalculateBounds();
    return mesh;
  }
};

// Face frames of a cube: normal, u axis, v axis.
struct Face {
  Vector3 normal, u, w;
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

Vector3 Mul(const Vector3& a, const Vector3& b) {
  return Vector3::Scale(a, b);
}

// Rings of a sphere-like surface of revolution: rings + 1 rows of segments + 1 vertices.
void Revolve(Builder& b, float radius, int segments, int rings, float lowerOffset,
             float upperOffset, float vScale) {
  const uint32_t first = static_cast<uint32_t>(b.v.size());
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * r / rings;  // 0 at the top
    const float y = std::cos(phi), ring = std::sin(phi);
    // The middle row of an even ring count goes with the lower half: with 8 rings, rows 0 to 3
    // take upperOffset and rows 4 to 8 take lowerOffset.
    const float offset = (2 * r < rings) ? upperOffset : lowerOffset;
    for (int s = 0; s <= segments; ++s) {
      // The last column repeats the first one's position, so that texture u can run on to 1 there
      // instead of jumping back to 0 within a cell.
      const float theta = 2.0f * kPi * s / segments;
      const Vector3 normal(ring * std::cos(theta), y, ring * std::sin(theta));
      b.Add(normal * radius + Vector3(0, offset, 0), normal,
            {static_cast<float>(s) / segments, (1.0f - static_cast<float>(r) / rings) * vScale});
    }
  }
  // At the poles a whole row shares one position, so one triangle of each cell there has
  // practically no area. ClosureOf skips such triangles once their corners are welded.
  b.Grid(first, segments, rings);
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size) {
  Builder b;
  const Vector3 h = size * 0.5f;
  for (const Face& f : kFaces) {
    // The four corners are added anew for each face, because a shared corner could hold just one
    // normal and the edges would shade as if round.
    const uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int r = 0; r <= 1; ++r)
      for (int c = 0; c <= 1; ++c) {
        // c and r of 0 or 1 become -1 or +1 along the face's axes, and Mul then stretches the unit
        // cube to the half size. For size (2, 4, 6), the first corner of the +x face is (1, -1,
        // -1), which becomes (1, -2, -3).
        const Vector3 p = f.normal + f.u * (c * 2.0f - 1.0f) + f.w * (r * 2.0f - 1.0f);
        b.Add(Mul(p, h), f.normal, {static_cast<float>(c), static_cast<float>(r)});
      }
    b.Grid(first, 1, 1);
  }
  return b.Finish("Box");
}

std::shared_ptr<Mesh> MeshBuilder::RoundedBox(const Vector3& size, float radius, int segments) {
  Builder b;
  const Vector3 h = size * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  const Vector3 inner = h - Vector3::One() * radius;
  // The default of 4 segments gives 9 cells along each side of a face, so 10 x 10 vertices per
  // face.
  const int n = std::max(1, segments) * 2 + 1;
  for (const Face& f : kFaces) {
    const uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int r = 0; r <= n; ++r) {
      for (int c = 0; c <= n; ++c) {
        const float su = c * 2.0f / n - 1.0f, sw = r * 2.0f / n - 1.0f;
        const Vector3 onCube = Mul(f.normal + f.u * su + f.w * sw, h);
        // Pull each cube point onto the rounded shell around the inner box.
        const Vector3 core = Vector3::Max(-inner, Vector3::Min(inner, onCube));
        // For a cube of side 2 and radius 0.25 the inner box reaches 0.75. An edge point (1, 1, z)
        // with z inside that range has its core at (0.75, 0.75, z) and lands at about (0.927,
        // 0.927, z).
        Vector3 dir = onCube - core;
        // With radius 0 the inner box is the full box and dir is zero; the face normal then keeps
        // the box sharp.
        dir = dir.SqrMagnitude() > 1e-12f ? dir.Normalized() : f.normal;
        b.Add(core + dir * radius, dir, {(su + 1) * 0.5f, (sw + 1) * 0.5f});
      }
    }
    b.Grid(first, n, n);
  }
  return b.Finish("RoundedBox");
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
  Builder b;
  segments = std::max(3, segments);
  const float hy = height * 0.5f;
  const uint32_t side = static_cast<uint32_t>(b.v.size());
  for (int r = 0; r <= 1; ++r)
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * s / segments;
      const Vector3 normal(std::cos(a), 0.0f, std::sin(a));
      b.Add(normal * radius + Vector3(0, r ? hy : -hy, 0), normal,
            {static_cast<float>(s) / segments, static_cast<float>(r)});
    }
  b.Grid(side, segments, 1);
  // The caps get rim vertices of their own, since their normals point along y while those of the
  // side point outwards.
  for (int cap = 0; cap <= 1; ++cap) {
    const Vector3 normal(0, cap ? 1.0f : -1.0f, 0);
    const uint32_t centre = b.Add(normal * hy, normal, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * s / segments;
      b.Add(Vector3(std::cos(a) * radius, normal.y * hy, std::sin(a) * radius), normal,
            {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The rim follows the centre directly, with its first point repeated at the end, so the fan
    // closes without wrapping the index. Both caps go round the same way; Triangle turns the
    // winding where needed.
    for (int s = 0; s < segments; ++s) b.Triangle(centre, centre + 1 + s, centre + 2 + s);
  }
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int subdivisions, float tiles) {
  Builder b;
  // At least one cell, which also keeps the divisions below from dividing by zero.
  subdivisions = std::max(1, subdivisions);
  for (int r = 0; r <= subdivisions; ++r)
    for (int c = 0; c <= subdivisions; ++c) {
      const float u = static_cast<float>(c) / subdivisions,
                  w = static_cast<float>(r) / subdivisions;
      b.Add({(u - 0.5f) * width, 0.0f, (w - 0.5f) * depth}, Vector3::Up(), {u * tiles, w * tiles});
    }
  b.Grid(0, subdivisions, subdivisions);
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
  Builder b;
  // Equal offsets keep the two halves together. Two rings are the least that leave a row between
  // the poles.
  Revolve(b, radius, std::max(3, segments), std::max(2, rings), 0.0f, 0.0f, 1.0f);
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
  Builder b;
  // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below the
  // diameter gives 0, so the shape is a sphere of the full radius, taller than asked.
  const float straight = std::max(0.0f, height * 0.5f - radius);
  // An even ring count puts a ring on the equator, where the two halves split apart.
  const int r = std::max(2, rings + (rings % 2));
  Revolve(b, radius, std::max(3, segments), r, -straight, straight, 1.0f);
  // Bridge the equator: the ring there was placed on the lower half; add the upper copy.
  const int cols = std::max(3, segments);
  const uint32_t equator = static_cast<uint32_t>((r / 2) * (cols + 1));
  const uint32_t upper = static_cast<uint32_t>(b.v.size());
  for (int s = 0; s <= cols; ++s) {
    const Vector3 p = b.v[equator + s];
    b.Add(p + Vector3(0, 2.0f * straight, 0), b.n[equator + s], b.uv[equator + s]);
  }
  for (int s = 0; s < cols; ++s) {
    b.Triangle(equator + s, equator + s + 1, upper + s + 1);
    b.Triangle(equator + s, upper + s + 1, upper + s);
  }
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> MeshBuilder::RoadStrip(const std::vector<Vector3>& path, float width,
                                             float vPerMetre, float lift) {
  Builder b;
  // Too few points give a mesh without vertices or triangles, not null.
  if (path.size() < 2) return b.Finish("RoadStrip");
  float along = 0.0f;
  for (size_t i = 0; i < path.size(); ++i) {
    // The direction at an inner point runs from its previous to its next neighbour, so the strips
    // on both sides of a bend share one pair of edge points. The end points use their single
    // neighbour.
    const Vector3 prev = path[i == 0 ? 0 : i - 1], next = path[i + 1 < path.size() ? i + 1 : i];
    Vector3 dir = next - prev;
    // Dropping the slope keeps the strip level from left to right on a climb.
    dir.y = 0.0f;
    // Coinciding neighbours, or one straight above the other, leave no heading, so forward stands
    // in.
    dir = dir.SqrMagnitude() > 1e-12f ? dir.Normalized() : Vector3::Forward();
    const Vector3 right = Vector3::Cross(Vector3::Up(), dir).Normalized() * (width * 0.5f);
    // Measured in 3D along the path itself, climbs included. At 0.1 per metre, points 10 metres
    // apart are 1 apart in v.
    if (i > 0) along += Vector3::Distance(path[i], path[i - 1]);
    const Vector3 centre = path[i] + Vector3(0, lift, 0);
    // Left then right makes each path point a row of two vertices, the layout the one-column Grid
    // below expects.
    b.Add(centre - right, Vector3::Up(), {0.0f, along * vPerMetre});
    b.Add(centre + right, Vector3::Up(), {1.0f, along * vPerMetre});
  }
  b.Grid(0, 1, static_cast<int>(path.size()) - 1);
  return b.Finish("RoadStrip");
}

}  // namespace wh
