/*
 * Decides whether a mesh is a closed solid and which way its faces point. Vertices are first
 * welded into ids by rounded position; the triangles then add their edges to a balance per pair of
 * ids and their share to a signed volume. Balances that are all zero mean closed, and the volume's
 * sign tells outward from inward.
 */
#include "platform/render/MeshClosure.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"

namespace wh {
namespace {

// Positions closer than a tenth of a millimetre are one vertex (seams of builders that compute
// the same corner twice).
constexpr float kWeldMetres = 1e-4f;

struct PositionKey {
  long long x, y, z;
  explicit PositionKey(const Vector3& p)
      : x(std::llround(p.x / kWeldMetres)),
        y(std::llround(p.y / kWeldMetres)),
        z(std::llround(p.z / kWeldMetres)) {}
  bool operator==(const PositionKey&) const = default;
};

struct PositionHash {
  size_t operator()(const PositionKey& k) const {
    const uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull ^
                       static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full ^
                       static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

}  // namespace

MeshClosure ClosureOf(const Mesh& mesh) {
  const std::vector<Vector3>& v = mesh.Vertices();
  const std::vector<uint32_t>& t = mesh.Triangles();
  // Open is the cautious answer for unusable index lists, as open meshes keep their back faces.
  if (t.empty() || t.size() % 3 != 0) return MeshClosure::Open;
  std::unordered_map<PositionKey, uint32_t, PositionHash> welded;
  welded.reserve(v.size());
  std::vector<uint32_t> id(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    id[i] =
        welded.try_emplace(PositionKey(v[i]), static_cast<uint32_t>(welded.size())).first->second;

  // Each undirected edge's balance: +1 for a walk from the lower id, -1 for the other way.
  std::unordered_map<uint64_t, int> balance;
  balance.reserve(t.size());
  double volume = 0.0;
  for (size_t k = 0; k < t.size(); k += 3) {
    if (t[k] >= v.size() || t[k + 1] >= v.size() || t[k + 2] >= v.size()) return MeshClosure::Open;
    const uint32_t ids[3] = {id[t[k]], id[t[k + 1]], id[t[k + 2]]};
    // Triangles collapsed by welding, as at a sphere's poles, must not count: the edge from an id
    // to itself would stay at -1 and make the mesh Open.
    if (ids[0] == ids[1] || ids[1] == ids[2] || ids[0] == ids[2]) continue;
    for (int e = 0; e < 3; ++e) {
      const uint32_t a = ids[e], b = ids[(e + 1) % 3];
      // The lower id goes in the high half, so both directions share a key: 7 to 3 adds -1 to edge
      // (3, 7), and a neighbour's 3 to 7 cancels it.
      const uint64_t key = a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
      balance[key] += a < b ? 1 : -1;
    }
    const Vector3 &p = v[t[k]], &q = v[t[k + 1]], &r = v[t[k + 2]];
    // This sums six times the volume; the factor is left in because just the sign matters.
    volume += Vector3::Dot(p, Vector3::Cross(q, r));
  }
  for (const auto& [edge, count] : balance)
    if (count != 0) return MeshClosure::Open;
  if (volume == 0.0) return MeshClosure::Open;
  return volume > 0.0 ? MeshClosure::Outward : MeshClosure::Inward;
}

}  // namespace wh
