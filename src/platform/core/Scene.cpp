// Root objects are derived from the engine's object list, so they can never go stale.
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"

namespace wh {

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (auto& object : Engine::Current().Objects()) {
    if (object && object->GetScene() == this && !object->transform->Parent() &&
        object->Life()->object) {
      roots.push_back(object.get());
    }
  }
  return roots;
}

}  // namespace wh
