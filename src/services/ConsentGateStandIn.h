// Stands in for the consent flow until it is built: after a short real-time delay it reports
// consent given (or, with `consentGiven` off, refused) and shows its panel meanwhile.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "services/IConsentGate.h"

namespace wh {

class ConsentGateStandIn : public Behaviour, public IConsentGate {
 public:
  // Set in the scene.
  double delaySeconds = 0.5;  // real time
  bool consentGiven = true;
  Ref<GameObject> _consentPanel;

  bool CanRequestAds() const override { return canRequestAds_; }
  void GatherConsent(Completion onComplete) override;

 private:
  Routine Gather(Completion onComplete);

  bool canRequestAds_ = false;
  RoutineHandle gatherCo_;
};

}  // namespace wh
