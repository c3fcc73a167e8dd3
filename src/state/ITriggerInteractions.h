// What an object does when the bus drives into or out of its trigger volume (stops, guidance
// triggers of the stop approach, cash pickups). The bus's collision checks call it for
// colliders tagged "Interactable", handing over the bus's node.
#pragma once

namespace wh {

class Transform;

class ITriggerInteractions {
 public:
  static constexpr const char* kTag = "Interactable";

  virtual ~ITriggerInteractions() = default;
  virtual void InteractWithMeOnEnter(Transform* interactingTransform) = 0;
  virtual void InteractWithMeOnExit(Transform* interactingTransform) = 0;
};

}  // namespace wh
