// A person standing at the menu terminal: idles, looks for someone within reach to talk to,
// turns to face them, and every two seconds changes to another idle (the livelier talking and
// gesturing ones only with a partner).
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class Animator;
class Collider;
class GameObject;

class MenuTerminalCivilianInteraction : public Behaviour {
 public:
  static constexpr float kPartnerSearchDelay = 2.0f;
  static constexpr float kPartnerSearchRadius = 2.0f;
  static constexpr float kAnimChangeInterval = 2.0f;
  static constexpr float kCrossFade = 0.2f;

  Ref<GameObject> partnerCivilian;
  Ref<Animator> anim;
  std::vector<Collider*> civilians;
  float timeToChangeAnim = 0.0f;

  void Update() override;

 protected:
  void OnEnable() override;

 private:
  void FindPartner();
  // Turns `who` about the vertical towards `other`.
  static void Face(GameObject* who, const GameObject* other);
  RoutineHandle partnerSearch_;
};

}  // namespace wh
