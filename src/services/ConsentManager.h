// Wraps the consent SDK for the advertising manager: refreshes the player's consent
// information, shows the consent form when the SDK says one is required, answers whether ads
// may be requested, and opens the privacy options form from the settings.
#pragma once

#include "platform/core/Behaviour.h"
#include "services/IConsentGate.h"

namespace wh {

class ConsentManager : public Behaviour, public IConsentGate {
 public:
  bool CanRequestAds() const override;
  void GatherConsent(Completion onComplete) override;
  void ShowPrivacyOptionsForm(Completion onComplete) override;
  void ResetConsentInformation() override;
};

}  // namespace wh
