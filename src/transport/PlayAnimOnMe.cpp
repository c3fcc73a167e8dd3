/*
 * Looks up the animator when first needed and plays the stored state on every enable, so values
 * set while enabled wait for the next one.
 */
#include "transport/PlayAnimOnMe.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace wh {

void PlayAnimOnMe::SetAnimValues(std::string_view name, float animSpeed) {
  _animName = name;
  _animSpeed = animSpeed;
}

void PlayAnimOnMe::OnEnable() {
  if (!_myAnimator) _myAnimator = gameObject->GetComponent<Animator>();
  if (_animName.empty() || !_myAnimator) return;
  _myAnimator->Play(_animName);
  if (_animSpeed != 0.0f) _myAnimator->speed = _animSpeed;
}

}  // namespace wh
