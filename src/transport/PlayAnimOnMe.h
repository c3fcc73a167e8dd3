// Starts a named animation state whenever its object is shown: the menu terminal's sitters and
// walkers are placed inactive and get their state the moment they appear.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class Animator;

class PlayAnimOnMe : public Behaviour {
 public:
  std::string _animName;
  // Playback speed given to the animator; 0 leaves the animator's own speed.
  float _animSpeed = 0.0f;

  void SetAnimValues(std::string_view name, float animSpeed);

 protected:
  void OnEnable() override;

 private:
  Ref<Animator> _myAnimator;
};

}  // namespace wh
