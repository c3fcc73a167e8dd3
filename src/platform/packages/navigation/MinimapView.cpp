// Moves the minimap camera, the arrow and the marker, and copies the route into the line.
#include "platform/packages/navigation/MinimapView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/navigation/RoadNavigator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

namespace wh {

// Each frame LateUpdate takes the player's position and yaw and lays the camera, arrow, marker and
// route line out from them. The player is looked up first, since without one nothing else moves.
// PlaceOnScreen runs only when the camera draws straight to the screen; otherwise the camera is
// switched on and off to save frames. The route and target are read from the navigator's keeper
// and never changed here.
void MinimapView::PlaceOnScreen() {
  const InputState& input = Engine::Current().GetInput();
  const float w = static_cast<float>(std::max(1, input.ScreenWidth()));
  const float h = static_cast<float>(std::max(1, input.ScreenHeight()));
  float scale = 1.0f;
  if (referenceScreen.x > 0.0f && referenceScreen.y > 0.0f) {
    // The geometric mean of the two ratios: a 960x1080 window against a 1920x1080 reference gives
    // sqrt(0.5 * 1), about 0.71.
    scale = std::sqrt((w / referenceScreen.x) * (h / referenceScreen.y));
  }
  // Never more than a third of the shorter side.
  const float side = std::min(screenPixels * scale, std::min(w, h) / 3.0f);
  // Anchor 1 puts the square flush with the far edge: with w 1000, side 200, offset -20 and scale
  // 1, x is 780 and the square ends at 980.
  const float x = screenAnchor.x * (w - side) + screenOffset.x * scale;
  const float y = screenAnchor.y * (h - side) + screenOffset.y * scale;
  minimapCamera->rect = {x / w, y / h, side / w, side / h};
}

void MinimapView::LateUpdate() {
  if (!player && findPlayer) {
    player = findPlayer();
    if (player && navigator) navigator->vehicle = player;
  }
  if (!player) return;
  Vector3 p = player->Position();
  float yaw = player->EulerAngles().y;
  if (minimapCamera) {
    if (screenPixels > 0) {
      PlaceOnScreen();
    } else {
      // With drawEveryFrames at 2 the camera is enabled on frames 0, 2, 4. At 1 or less the test
      // stops early, which also avoids a modulo by zero.
      minimapCamera->SetEnabled(drawEveryFrames <= 1 || frame_++ % drawEveryFrames == 0);
    }
    Transform* t = minimapCamera->transform;
    t->SetPositionAndRotation({p.x, t->Position().y, p.z},
                              Quaternion::Euler(90.0f, headingUp ? yaw : 0.0f, 0.0f));
  }
  if (arrow)
    arrow->SetPositionAndRotation({p.x, arrow->Position().y, p.z}, Quaternion::Euler(0, yaw, 0));
  const RouteKeeper* keeper = navigator ? navigator->Keeper() : nullptr;
  bool routed = keeper && keeper->HasTarget();
  if (targetMarker) {
    targetMarker->gameObject->SetActive(routed);
    if (routed) {
      Vector3 at = keeper->Target();
      targetMarker->SetPosition({at.x, targetMarker->Position().y, at.z});
    }
  }
  if (routeLine) {
    line_.clear();
    if (routed) {
      float lift = routeLine->transform->Position().y;
      for (const Vector3& q : keeper->Remaining()) line_.push_back({q.x, lift, q.z});
    }
    // Sent even when empty, so that the old line disappears once there is no target.
    routeLine->SetPositions(line_);
  }
}

}  // namespace wh
