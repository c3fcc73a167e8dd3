// Holds the mesh that the mesh renderer on the same object draws.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace wh {

class Mesh;

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  std::unique_ptr<Component> Clone() const override;
};

}  // namespace wh
