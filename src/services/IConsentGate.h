// What the advertising manager and the settings panel ask of the consent flow: whether ads may
// be requested, gathering consent at start-up, the privacy options form and a reset. Each
// completion gets an error message, or none.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace wh {

class IConsentGate {
 public:
  using Completion = std::function<void(std::optional<std::string> error)>;
  virtual ~IConsentGate() = default;
  virtual bool CanRequestAds() const = 0;
  virtual void GatherConsent(Completion onComplete) = 0;
  virtual void ShowPrivacyOptionsForm(Completion onComplete) = 0;
  virtual void ResetConsentInformation() = 0;
};

}  // namespace wh
