// A glow drawn additively at the object's position: indicator, brake and head lamps. Its
// brightness scales both size and intensity; 0 draws nothing.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace wh {

class LensFlare : public Component {
 public:
  float brightness = 1.0f;
  Color color = Color::White();
  // Radius of the glow at brightness 1, metres.
  float size = 0.5f;

  std::unique_ptr<Component> Clone() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace wh
