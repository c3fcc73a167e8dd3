/*
 * Each frame compares the registry's indicator with the one last seen, restarts the blink clock on
 * a change, and colours the arrows to match.
 */
#include "content/vehicles/IndicatorButtonLamp.h"

#include <cmath>

namespace wh {

void IndicatorButtonLamp::Update() {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  const Torv_SceneManager::Indicator now =
      registry ? registry->indicator : Torv_SceneManager::Indicator::off;
  if (now != shown_) {
    shown_ = now;
    sinceChange_ = 0.0;
  } else {
    sinceChange_ += Time::DeltaTime();
  }
  const bool on = now == lightsOn;
  // Even half-second spans are lit: 0.3 s gives 0, lit; 0.7 s gives 1, dim.
  lit_ = on && static_cast<long long>(std::floor(sinceChange_ / kBlinkSeconds)) % 2 == 0;
  for (const Ref<Image>& arrow : arrows) {
    if (arrow) arrow->color = lit_ ? litColor : dimColor;
  }
}

}  // namespace wh
