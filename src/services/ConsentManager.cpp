/*
 * Passes the game's consent requests to the consent SDK and its answers back through completions.
 * Gathering updates the consent information first and goes on to the form only if that succeeded
 * and ads are still not allowed. No answer is kept here: CanRequestAds asks the SDK each time.
 * Analytics collection is refreshed before each completion runs.
 */
#include "services/ConsentManager.h"

#include "platform/sdk/ConsentSdk.h"
#include "services/AnalyticsInitializer.h"

namespace wh {
namespace {

using consent::ConsentSdk;
using consent::FormError;

// No value means success, in the form the completions expect.
std::optional<std::string> MessageOf(const std::optional<FormError>& error) {
  if (!error) return std::nullopt;
  return error->message;
}

}  // namespace

bool ConsentManager::CanRequestAds() const {
  return ConsentSdk::Get().CanRequestAds();
}

// The SDK's callbacks may come after this object is gone: they reach only the SDK and the
// caller's completion, which guards itself.
void ConsentManager::GatherConsent(Completion onComplete) {
  consent::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  ConsentSdk::Get().RequestConsentInfoUpdate(
      parameters, [onComplete = std::move(onComplete)](std::optional<FormError> updateError) {
        ConsentSdk& sdk = ConsentSdk::Get();
        // Both cases finish without a form: a failed update passes on its message, while
        // permission already given passes none.
        if (updateError || sdk.CanRequestAds()) {
          AnalyticsInitializer::FollowConsent();
          if (onComplete) onComplete(MessageOf(updateError));
          return;
        }
        sdk.LoadAndShowConsentFormIfRequired([onComplete](std::optional<FormError> formError) {
          AnalyticsInitializer::FollowConsent();
          if (onComplete) onComplete(MessageOf(formError));
        });
      });
}

void ConsentManager::ShowPrivacyOptionsForm(Completion onComplete) {
  ConsentSdk::Get().ShowPrivacyOptionsForm(
      [onComplete = std::move(onComplete)](std::optional<FormError> error) {
        // The choice may have changed in the form, so collection is brought in line even when an
        // error is reported.
        AnalyticsInitializer::FollowConsent();
        if (onComplete) onComplete(MessageOf(error));
      });
}

void ConsentManager::ResetConsentInformation() {
  ConsentSdk::Get().Reset();
}

}  // namespace wh
