// Line points and their bounds.
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace wh {

// Going from 2 points to 5 adds three copies of the second, so the new stretch has no length until
// the points are set. A negative count empties the line.
void LineRenderer::SetPositionCount(int count) {
  count = std::max(0, count);
  const Vector3 fill = positions_.empty() ? Vector3::Zero() : positions_.back();
  positions_.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= PositionCount()) return;
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return Vector3::Zero();
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
  positions_.assign(positions.begin(), positions.end());
}

// An index out of range is treated as point zero, which in local space means the object's own
// origin.
Vector3 LineRenderer::WorldPosition(int index) const {
  const Vector3 p = GetPosition(index);
  return useWorldSpace ? p : transform->TransformPoint(p);
}

Bounds LineRenderer::WorldBounds() const {
  // An empty line still needs a box, so it gets one without size at the object.
  if (positions_.empty()) return Bounds(transform->Position(), Vector3::Zero());
  Vector3 lo = WorldPosition(0), hi = lo;
  for (int i = 1; i < PositionCount(); ++i) {
    // Points are transformed before the minimum and maximum are taken, so the box fits a rotated
    // object too.
    lo = Vector3::Min(lo, WorldPosition(i));
    hi = Vector3::Max(hi, WorldPosition(i));
  }
  Bounds b = Bounds::FromMinMax(lo, hi);
  // The points alone give a box without the ribbon's thickness, so it grows by the wider of the
  // two ends.
  b.Expand(std::max(startWidth, endWidth));
  return b;
}

// Fields are copied one by one, so a new field must be added here or clones will have its default.
// The points are the clone's own copy, while the material list comes from SharedMaterials.
std::unique_ptr<Component> LineRenderer::Clone() const {
  auto copy = std::make_unique<LineRenderer>();
  copy->SetSharedMaterials(SharedMaterials());
  copy->startWidth = startWidth;
  copy->endWidth = endWidth;
  copy->startColor = startColor;
  copy->endColor = endColor;
  copy->useWorldSpace = useWorldSpace;
  copy->loop = loop;
  copy->positions_ = positions_;
  copy->SetEnabled(IsEnabled());
  return copy;
}

}  // namespace wh
