// Tyre-mark strips: the ring of marks, the ring of quads, and the fade of the oldest quads.
#include "vehicle/TireMarksRenderer.h"

#include <algorithm>

#include "platform/core/MathUtil.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {

void TireMarksRenderer::OnEnable() {
  // Marks are kept in world coordinates, so the mesh is drawn untransformed.
  transform->SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
  auto* filter = GetComponent<MeshFilter>();
  if (!filter) filter = gameObject->AddComponent<MeshFilter>();
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = gameObject->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(material);
  // Marks lie on the ground: they would only darken the shadow map.
  renderer->castShadows = false;
  if (!m_mesh) {
    m_mesh = std::make_shared<Mesh>();
    m_mesh->name = "Tire Marks";
    m_mesh->MarkDynamic();
  }
  filter->mesh = m_mesh;
  CreateRings();
}

void TireMarksRenderer::CreateRings() {
  maxMarks = std::max(maxMarks, 10);
  m_markArraySize = 2 * maxMarks;
  m_markPoints.assign(static_cast<size_t>(m_markArraySize), MarkPoint{});
  m_markCount = 0;
  m_segmentArraySize = maxMarks;
  m_segmentCount = 0;
  m_segmentsUpdated = false;
  const size_t quads = static_cast<size_t>(m_segmentArraySize);
  std::vector<Vector2> uvs(quads * 4);
  std::vector<uint32_t> triangles(quads * 6);
  m_values.assign(quads, Vector2(0.0f, 0.0f));
  const float v0 = textureOffsetY, v1 = 1.0f - textureOffsetY;
  for (size_t q = 0; q < quads; ++q) {
    const uint32_t b = static_cast<uint32_t>(q * 4);
    // Older end's left and right, then newer end's left and right.
    uvs[b] = {0.0f, v0};
    uvs[b + 1] = {1.0f, v0};
    uvs[b + 2] = {0.0f, v1};
    uvs[b + 3] = {1.0f, v1};
    const uint32_t tri[6] = {b, b + 2, b + 1, b + 2, b + 3, b + 1};
    std::copy(tri, tri + 6, triangles.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  // The mesh's own arrays are the segment ring's: segments are written into them in place.
  m_mesh->Clear();
  m_mesh->SetVertices(std::vector<Vector3>(quads * 4, Vector3::Zero()));
  m_mesh->SetNormals(std::vector<Vector3>(quads * 4, Vector3::Up()));
  m_mesh->SetTangents(std::vector<Vector4>(quads * 4, Vector4(1.0f, 0.0f, 0.0f, 1.0f)));
  m_mesh->SetColors(std::vector<Color>(quads * 4, Color(1.0f, 1.0f, 1.0f, 0.0f)));
  m_mesh->SetUVs(uvs);
  m_mesh->SetTriangles(triangles);
  m_mesh->RecalculateBounds();
}

const TireMarksRenderer::MarkPoint& TireMarksRenderer::Mark(int index) const {
  return m_markPoints[static_cast<size_t>(index % m_markArraySize)];
}

int TireMarksRenderer::AddMark(const Vector3& pos, const Vector3& normal, float pressureRatio,
                               float skidRatio, float width, int lastIndex) {
  if (!IsActiveAndEnabled() || m_markArraySize == 0) return -1;
  float i = CommonTools::BiasedLerp(pressureRatio, 0.5f + 0.5f * pressureBoost, m_biasCtx);
  if (mode == Mode::PressureAndSkid) i *= skidRatio;
  i = Mathf::Clamp01(i);
  if (!(i > 0.0f)) return -1;

  const Vector3 at = pos + normal * groundOffset;
  if (lastIndex >= 0 &&
      Vector3::Distance(at, m_markPoints[static_cast<size_t>(lastIndex % m_markArraySize)].pos) <
          minDistance) {
    return lastIndex;
  }
  // A previous mark the ring has already overwritten cannot be joined: the strip starts again.
  const bool joins = lastIndex >= 0 && lastIndex > m_markCount - m_markArraySize;
  MarkPoint& mark = m_markPoints[static_cast<size_t>(m_markCount % m_markArraySize)];
  mark.pos = at;
  mark.normal = normal;
  mark.intensity = std::min(i, 1.0f);
  mark.lastIndex = joins ? lastIndex : -1;
  if (joins) {
    MarkPoint& previous = m_markPoints[static_cast<size_t>(lastIndex % m_markArraySize)];
    const Vector3 dir = Vector3::Cross(at - previous.pos, normal).Normalized();
    const Vector3 side = dir * (width * 0.5f);
    mark.posl = at + side;
    mark.posr = at - side;
    mark.tangent = Vector4(dir, 1.0f);
    if (previous.lastIndex < 0) {
      previous.tangent = mark.tangent;
      previous.posl = previous.pos + side;
      previous.posr = previous.pos - side;
    }
    AddSegment(previous, mark);
  }
  return m_markCount++;
}

void TireMarksRenderer::AddSegment(const MarkPoint& previous, const MarkPoint& next) {
  const size_t slot = static_cast<size_t>(m_segmentCount % m_segmentArraySize);
  const size_t b = slot * 4;
  std::vector<Vector3>& vertices = m_mesh->EditVertices();
  std::vector<Vector3>& normals = m_mesh->EditNormals();
  std::vector<Vector4>& tangents = m_mesh->EditTangents();
  std::vector<Color>& colors = m_mesh->EditColors();
  if (m_segmentCount == 0) {
    // Quads not yet written collapse onto one point, so they stay invisible and out of the box.
    std::fill(vertices.begin() + 1, vertices.end(), previous.posl);
  }
  vertices[b] = previous.posl;
  vertices[b + 1] = previous.posr;
  vertices[b + 2] = next.posl;
  vertices[b + 3] = next.posr;
  normals[b] = normals[b + 1] = previous.normal;
  normals[b + 2] = normals[b + 3] = next.normal;
  tangents[b] = tangents[b + 1] = previous.tangent;
  tangents[b + 2] = tangents[b + 3] = next.tangent;
  colors[b] = colors[b + 1] = Color(1.0f, 1.0f, 1.0f, previous.intensity);
  colors[b + 2] = colors[b + 3] = Color(1.0f, 1.0f, 1.0f, next.intensity);
  m_values[slot] = Vector2(previous.intensity, next.intensity);
  // The box grows with each quad and is found afresh each time the ring comes round, so it
  // holds every quad drawn and never more than one ring's worth of old ones.
  if (m_segmentCount == 0 || slot == 0) {
    m_boundsStale = true;
  } else if (!m_boundsStale) {
    for (size_t v = b; v < b + 4; ++v) m_bounds.Encapsulate(vertices[v]);
  }
  ++m_segmentCount;
  m_segmentsUpdated = true;
}

void TireMarksRenderer::LateUpdate() {
  if (!m_segmentsUpdated) return;
  m_segmentsUpdated = false;
  FadeOldestSegments();
  m_mesh->Touched();
  if (m_boundsStale) {
    m_mesh->RecalculateBounds();
    m_bounds = m_mesh->GetBounds();
    m_boundsStale = false;
  } else {
    m_mesh->SetBounds(m_bounds);
  }
}

// Positions count from the slot overwritten next (k = 0), as if the ring were full; the oldest
// n positions ramp their alpha from 0 up to the marks' own intensity.
void TireMarksRenderer::FadeOldestSegments() {
  const int n = static_cast<int>(fadeOutRange * static_cast<float>(m_segmentArraySize));
  if (n < 1) return;
  const int next = m_segmentCount % m_segmentArraySize;
  const bool full = m_segmentCount >= m_segmentArraySize;
  std::vector<Color>& colors = m_mesh->EditColors();
  for (int k = 0; k < n; ++k) {
    const int slot = (next + k) % m_segmentArraySize;
    if (!full && slot >= m_segmentCount) continue;  // never written
    const Vector2 ends = m_values[static_cast<size_t>(slot)];
    const float older = ends.x * static_cast<float>(k) / static_cast<float>(n);
    const float newer = ends.y * static_cast<float>(k + 1) / static_cast<float>(n);
    const size_t b = static_cast<size_t>(slot) * 4;
    colors[b].a = colors[b + 1].a = older;
    colors[b + 2].a = colors[b + 3].a = newer;
  }
}

}  // namespace wh
