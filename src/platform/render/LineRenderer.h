// A polyline drawn as a flat ribbon facing the camera, with widths and colours blended from
// start to end (the minimap's route).
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/render/Renderer.h"

namespace wh {

class LineRenderer : public Renderer {
 public:
  float startWidth = 0.5f;
  float endWidth = 0.5f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  // Points are in world space; otherwise in the object's local space.
  bool useWorldSpace = true;
  bool loop = false;

  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with copies of the last point (or the origin), or drops points from the end.
  void SetPositionCount(int count);
  // Ignored outside 0..PositionCount()-1.
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& positions);
  const std::vector<Vector3>& Positions() const { return positions_; }
  // The point in world space.
  Vector3 WorldPosition(int index) const;

  Bounds WorldBounds() const override;
  std::unique_ptr<Component> Clone() const override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace wh
