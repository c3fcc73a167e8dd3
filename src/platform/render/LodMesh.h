// A simpler stand-in for the mesh of the object's mesh filter: beyond `distance` metres from
// the camera (to the nearest point of the object's box) the renderer draws `far` instead.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace wh {

class Mesh;

class LodMesh : public Component {
 public:
  std::shared_ptr<Mesh> far;
  float distance = 100.0f;
  // The sun's shadow map draws `far` at every distance: right for stand-ins that keep the
  // object's outline (boxes around buildings), whose shadow then costs a few triangles.
  bool farCastsShadows = false;

  // The mesh to draw at `sqrDistance` (squared metres): `near` within the distance, else the
  // far one (or `near` when there is none).
  const std::shared_ptr<Mesh>& Pick(const std::shared_ptr<Mesh>& near, float sqrDistance) const;
  std::unique_ptr<Component> Clone() const override;
};

}  // namespace wh
