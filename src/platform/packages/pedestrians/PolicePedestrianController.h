// Marks a pedestrian as police and holds the player's bus it watches; the game hands it the
// bus when it places the pedestrian on the navigation mesh.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace wh {

class GameObject;

class PolicePedestrianController : public Component {
 public:
  void SetPlayer(GameObject* player) { player_ = player; }
  GameObject* Player() const { return player_.Get(); }

 private:
  Ref<GameObject> player_;
};

}  // namespace wh
