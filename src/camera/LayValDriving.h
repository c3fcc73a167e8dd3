// A holder of one table of per-layer draw distances, set up once in the gameplay host scene;
// the level manager copies it into the player camera's SingLay when it spawns the bus.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace wh {

class SingLay;

class LayValDriving : public Component {
 public:
  struct LayInfo {
    std::string LayerName;
    bool UseDefaultCullDistance = true;
    float CullDistance = 0.0f;
    bool ShowGizmo = false;
    Color GizmoColor = Color::Cyan();
  };

  LayValDriving();

  std::vector<LayInfo> LayInfoArray;
  Ref<SingLay> singLay;

  // Captures a tuned SingLay on the same object into the table.
  void Click();
  void UpdateLayerNames();
};

}  // namespace wh
