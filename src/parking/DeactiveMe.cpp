/*
 * Each time the object is enabled, a delayed call is scheduled to switch it off.
 */
#include "parking/DeactiveMe.h"

#include "platform/core/GameObject.h"

namespace wh {

void DeactiveMe::OnEnable() {
  Invoke([this] { Deactive(); }, _timeToDeactive);
}

void DeactiveMe::Deactive() {
  gameObject->SetActive(false);
}

}  // namespace wh
