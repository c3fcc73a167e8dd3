// Canvas scale and registration with the interface system.
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiSystem.h"

namespace wh {

float Canvas::ScaleFactor() const {
  const Canvas* root = this;
  // A nested canvas takes its scale from the nearest canvas above, and so on up to the root; a
  // CanvasScaler on a nested canvas has no effect.
  if (!IsRootCanvas()) {
    if (GameObject* parent = gameObject->ParentObject()) {
      if (Canvas* outer = parent->GetComponentInParent<Canvas>()) return outer->ScaleFactor();
    }
  }
  const InputState& input = Engine::Current().GetInput();
  if (auto* scaler = root->GetComponent<CanvasScaler>()) {
    return scaler->ScaleFactorFor(static_cast<float>(input.ScreenWidth()),
                                  static_cast<float>(input.ScreenHeight()));
  }
  return 1.0f;
}

Vector2 Canvas::Size() const {
  const InputState& input = Engine::Current().GetInput();
  // A 3840 by 2160 screen at scale 2 is 1920 by 1080 units. A nested canvas reports the whole
  // screen too.
  float k = ScaleFactor();
  return {static_cast<float>(input.ScreenWidth()) / k,
          static_cast<float>(input.ScreenHeight()) / k};
}

bool Canvas::IsRootCanvas() const {
  // The search starts at the parent, since this object would find its own canvas.
  GameObject* parent = gameObject->ParentObject();
  return !parent || !parent->GetComponentInParent<Canvas>();
}

void Canvas::OnEnable() {
  UiSystem::Get().Register(this);
}

void Canvas::OnDisable() {
  // Find may return null, and then there is nothing to unregister from.
  if (UiSystem* system = UiSystem::Find()) system->Unregister(this);
}

}  // namespace wh
