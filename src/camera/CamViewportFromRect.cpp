/*
 * Divides the element's screen rectangle by the screen size, giving the camera a viewport in
 * fractions: x = 960 on a screen 1920 wide becomes 0.5.
 */
#include "camera/CamViewportFromRect.h"

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace wh {

void CamViewportFromRect::Follow() {
  auto* camera = gameObject->GetComponent<Camera>();
  RectTransform* rect = frame.Get();
  const InputState& input = Engine::Current().GetInput();
  const float width = static_cast<float>(input.ScreenWidth());
  const float height = static_cast<float>(input.ScreenHeight());
  // Also keeps a zero screen size out of the divisions below.
  if (!camera || !rect || width <= 0.0f || height <= 0.0f) return;
  const Rect screen = rect->ScreenRect();
  camera->rect = {screen.x / width, screen.y / height, screen.width / width,
                  screen.height / height};
}

}  // namespace wh
