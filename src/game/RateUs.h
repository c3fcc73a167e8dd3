// The rating prompt: the player picks one to five stars; four or five lead to an invitation to
// rate the game on its store page, fewer to an invitation to send feedback by mail.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/ExternalLinks.h"
#include "platform/core/Ref.h"

namespace wh {

class RateUs : public Behaviour {
 public:
  static constexpr const char* kEmailSubject = "Wheelhaven";

  Ref<GameObject> _miniPanel;      // the star choice
  Ref<GameObject> _rateusPanel;    // invitation to rate in the store
  Ref<GameObject> _feedbackPanel;  // invitation to send feedback
  // Chosen for each build (content/resources/ExternalLinks.json).
  std::string _feedbackEmail = ExternalLinks::kDefaultFeedbackAddress;
  std::string _storePageUrl = ExternalLinks::kDefaultStorePage;

  // The star buttons, 1 to 5.
  void RatingStarClick(int num);
  // "Later", "Feedback" or "RateNow"; each closes the prompt.
  void GetRateUsPanelClick(std::string_view name);
  void SendEmail(std::string_view toEmail, std::string_view emailSubject);
  void OpenLinkWithUrl(std::string_view url);

 protected:
  void OnEnable() override;
};

}  // namespace wh
