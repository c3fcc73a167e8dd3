// The lamp of a turn-indicator button on the driving panel: its arrows blink while the bus's
// indicator it stands for is on, in step with the driving display's arrow (both turn lit the
// moment the indicator changes and swap every half second), and stay dim otherwise.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {

class IndicatorButtonLamp : public Behaviour {
 public:
  static constexpr double kBlinkSeconds = 0.5;

  Torv_SceneManager::Indicator lightsOn = Torv_SceneManager::Indicator::left;
  std::vector<Ref<Image>> arrows;
  Color litColor{1.0f, 0.72f, 0.15f, 1.0f};
  Color dimColor{0.45f, 0.45f, 0.48f, 0.9f};

  bool IsLit() const { return lit_; }

 protected:
  void Update() override;

 private:
  Torv_SceneManager::Indicator shown_ = Torv_SceneManager::Indicator::off;
  double sinceChange_ = 0.0;
  bool lit_ = false;
};

}  // namespace wh
