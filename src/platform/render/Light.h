// A light source: directional (sun or moon), point (street lamps) or spot (headlights).
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace wh {

class Light : public Component {
 public:
  enum class Type { Directional, Point, Spot };

  Type type = Type::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  // Point and spot lights reach this far (metres) and fade to nothing there.
  float range = 10.0f;
  // Full cone angle of a spot light, degrees.
  float spotAngle = 30.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace wh
