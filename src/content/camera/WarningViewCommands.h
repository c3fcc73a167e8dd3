// Console commands for the collision-warning camera: attach one to the player's bus in any
// level, and check that its inset view keeps clear of the interface at a given window size.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace wh {

class Console;
class GameObject;

struct WarningViewClash {
  std::string path;  // the interface element the inset view covers
  Rect drawn;        // its screen rectangle
};

// The player bus's warning camera, or null.
GameObject* PlayerBusWarningCam();
// The visible interface elements (drawn images and texts of every canvas but the inset view's
// own) that the inset view's frame would cover at `width` x `height` pixels; `frame` receives
// the frame's rectangle there.
std::vector<WarningViewClash> WarningViewClashes(GameObject& warningCam, int width, int height,
                                                 Rect& frame);

// "camera.warning-cam [cone-behind]" and "camera.warning-layout W H".
void RegisterWarningViewCommands(Console& console);

}  // namespace wh
