#include "services/RewardHandler.h"

namespace wh {

void RewardHandler::Awake() {
  Invoke([this] { instance_ = this; }, kRegistrationDelay);
}

void RewardHandler::ShowRateUsPanelBottomRight() {
  if (_rateusPanelBottomRight) _rateusPanelBottomRight->SetActive(true);
}

void RewardHandler::ShowRateUsPanelCentre() {
  if (_rateusPanelCentre) _rateusPanelCentre->SetActive(true);
}

void RewardHandler::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace wh
