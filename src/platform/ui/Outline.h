// An outline drawn around the graphic on the same object, switched with the enabled flag.
#pragma once

#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace wh {

class Outline : public Component {
 public:
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  // Thickness in canvas units on each axis.
  Vector2 effectDistance{2.0f, 2.0f};

  std::unique_ptr<Component> Clone() const override;
};

}  // namespace wh
