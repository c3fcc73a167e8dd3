// What a pedestrian's ground check asks of the pedestrian manager, which lives in a folder
// above this one: the marker below the ground and the removal of a pedestrian.
#pragma once

namespace wh {

class GameObject;
class Transform;

class PedestrianGroundKeeper {
 public:
  static PedestrianGroundKeeper* Instance() { return instance_; }
  static void Install(PedestrianGroundKeeper* keeper) { instance_ = keeper; }
  static void Uninstall(PedestrianGroundKeeper* keeper) {
    if (instance_ == keeper) instance_ = nullptr;
  }

  // The marker below the ground; null when the manager has none.
  virtual Transform* belowGroundObj() = 0;
  virtual void DestroyPedestrian(GameObject* pedestrian) = 0;

 protected:
  ~PedestrianGroundKeeper() = default;

 private:
  static inline PedestrianGroundKeeper* instance_ = nullptr;
};

}  // namespace wh
