// An object's place in its hierarchy, "LevelCanvas/HUD/PauseButton", for lines that must say
// exactly which object they mean.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace wh {

inline std::string ObjectPath(const GameObject& object) {
  std::string path = object.name;
  for (const Transform* t = object.transform->Parent(); t; t = t->Parent()) {
    path = t->gameObject->name + "/" + path;
  }
  return path;
}

}  // namespace wh
