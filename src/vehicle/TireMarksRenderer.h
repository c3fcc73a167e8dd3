// Tyre marks of one kind of ground for the whole scene: a fixed ring of mark points joined into
// strips, drawn as one mesh of quads whose oldest part fades out. Wheels add marks through
// their ground material; the mesh is rewritten only in frames that added a segment.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/core/Geometry.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"
#include "vehicle/CommonTools.h"

namespace wh {

class Material;
class Mesh;

class TireMarksRenderer : public Behaviour {
 public:
  enum class Mode { PressureAndSkid = 0, PressureOnly = 1 };

  struct MarkPoint {
    Vector3 pos;
    Vector3 normal;
    Vector4 tangent;
    // The strip's left and right edge points at this mark.
    Vector3 posl;
    Vector3 posr;
    float intensity = 0.0f;
    // The previous mark of the same strip, or -1 when this mark starts one.
    int lastIndex = -1;
  };

  Mode mode = Mode::PressureAndSkid;
  float pressureBoost = 0.0f;
  int maxMarks = 1024;
  float minDistance = 0.1f;
  float groundOffset = 0.02f;
  float textureOffsetY = 0.05f;
  // Share of the segment ring, oldest first, over which the marks fade out.
  float fadeOutRange = 0.5f;
  std::shared_ptr<Material> material;

  // Adds a mark continuing the strip whose last mark is `lastIndex` (-1 starts a strip).
  // Returns the index of the mark now ending the strip, or -1 when the strip ends.
  int AddMark(const Vector3& pos, const Vector3& normal, float pressureRatio, float skidRatio,
              float width, int lastIndex);

  int MarkCount() const { return m_markCount; }
  int SegmentCount() const { return m_segmentCount; }
  int SegmentRingSize() const { return m_segmentArraySize; }
  const MarkPoint& Mark(int index) const;
  const Mesh* MarksMesh() const { return m_mesh.get(); }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void CreateRings();
  void AddSegment(const MarkPoint& previous, const MarkPoint& next);
  void FadeOldestSegments();

  int m_markCount = 0;
  int m_markArraySize = 0;
  std::vector<MarkPoint> m_markPoints;
  BiasLerpContext m_biasCtx;
  bool m_segmentsUpdated = false;
  int m_segmentCount = 0;
  int m_segmentArraySize = 0;
  // Its vertex, normal, tangent and colour arrays hold the segment ring, four vertices a quad.
  std::shared_ptr<Mesh> m_mesh;
  Bounds m_bounds;
  bool m_boundsStale = true;
  // Per segment, the intensities of its older and newer end.
  std::vector<Vector2> m_values;
};

}  // namespace wh
