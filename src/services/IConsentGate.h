// What the advertising manager asks of the consent flow before it starts the ads SDK: whether
// ads may be requested, and gathering consent with a completion (an error message, or none).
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
};

}  // namespace wh
