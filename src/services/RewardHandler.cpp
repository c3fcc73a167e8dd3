#include "services/RewardHandler.h"

namespace wh {

void RewardHandler::Awake() {
  Invoke([this] { instance_ = this; }, kRegistrationDelay);
}

void RewardHandler::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace wh
