/*
 * Imitates the consent flow with a timed panel; the answer comes from a scene setting.
 */
#include "services/ConsentGateStandIn.h"

#include "platform/core/Log.h"

namespace wh {

void ConsentGateStandIn::GatherConsent(Completion onComplete) {
  RestartRoutine(gatherCo_, Gather(std::move(onComplete)));
}

Routine ConsentGateStandIn::Gather(Completion onComplete) {
  if (_consentPanel) _consentPanel->SetActive(true);
  co_await WaitForSecondsRealtime(delaySeconds);
  if (_consentPanel) _consentPanel->SetActive(false);
  // Stored before the completion runs, so a caller asking CanRequestAds from it gets the new
  // answer.
  canRequestAds_ = consentGiven;
  Log::Info(consentGiven ? "Consent given" : "Consent not given");
  // A refusal is not an error: the completion gets no message either way.
  if (onComplete) onComplete(std::nullopt);
}

}  // namespace wh
