// The minimap: a top-down orthographic camera over the vehicle rendering the "Minimap" layer
// (a plain copy of the roads, the vehicle's arrow, the target, the route line) into a texture
// that the interface shows; north-up or turning with the vehicle.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"

namespace wh {

class Camera;
class LineRenderer;
class RoadNavigator;

class MinimapView : public Behaviour {
 public:
  Camera* minimapCamera = nullptr;
  Transform* player = nullptr;
  // Asked each frame while there is no player (a level's bus appears after the map is built);
  // the vehicle found is handed to the navigator too.
  std::function<Transform*()> findPlayer;
  Transform* arrow = nullptr;         // the vehicle's arrow, on the minimap layer
  Transform* targetMarker = nullptr;  // shown at the navigator's target
  LineRenderer* routeLine = nullptr;
  RoadNavigator* navigator = nullptr;
  bool headingUp = false;
  // The map is drawn every this many frames and shown as it was in between: at a few hundred
  // metres across, a frame's travel is a fraction of a pixel. Only for a camera drawing into a
  // texture; one drawing straight into a corner of the screen draws every frame.
  int drawEveryFrames = 2;
  // Above 0: the camera draws straight into a square of this many pixels on the screen, kept
  // square as the window changes; `screenAnchor` (0..1 from the bottom left) is the point of
  // the screen and of the square that meet, moved by `screenOffset` pixels. A software renderer
  // pays a fixed price for every switch of render target, which this saves.
  int screenPixels = 0;
  Vector2 screenAnchor{1.0f, 1.0f};
  Vector2 screenOffset{-20.0f, -20.0f};
  // Above 0: `screenPixels` and `screenOffset` are pixels of a screen this high and wide, scaled
  // with the window as a canvas matching width and height half and half scales its interface, so
  // the square keeps its place between the interface's buttons at every window size.
  Vector2 referenceScreen{0.0f, 0.0f};

  void LateUpdate() override;

 private:
  void PlaceOnScreen();

  std::vector<Vector3> line_;
  int frame_ = 0;
};

}  // namespace wh
