// Local stand-in for the consent SDK: consent information updates, the consent form when one
// is required, the privacy options form, can-request-ads and reset. The player's choice is kept
// in a small JSON file of the data directory so the form shows once across runs; every callback
// reaches the game at the start of a later frame, on the main thread. Nothing leaves the machine.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace wh::consent {

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

struct FormError {
  int code = 0;
  std::string message;
};
using FormCallback = std::function<void(std::optional<FormError> error)>;

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

// What the player allowed.
struct ConsentChoice {
  bool ads = false;
  bool analytics = false;
  bool operator==(const ConsentChoice&) const = default;
};

// The game draws the forms in its own interface style; the SDK asks it through this.
class ConsentFormView {
 public:
  enum class Kind { Consent, PrivacyOptions };
  virtual ~ConsentFormView() = default;
  // Puts the form on screen; `answer` is called once with the player's choice.
  virtual void Open(Kind kind, const ConsentChoice& current,
                    std::function<void(ConsentChoice)> answer) = 0;
};

// How a run starts, from the command line: the stored choice (the form shows when there is
// none), the stored choice cleared first, or a choice preset for this run only (neither read
// from nor written to the data directory).
enum class RunConsent { Stored, Ask, Granted, Denied };
std::optional<RunConsent> ParseRunConsent(const std::string& name);

class ConsentSdk : public EngineSystem {
 public:
  static constexpr const char* kFileName = "consent.json";
  // Error codes of FormError.
  enum ErrorCode { kNetworkError = 1, kFormUnavailable = 2, kFormShowing = 3, kNotUpdated = 4 };

  static void SetRunOptions(RunConsent run);
  static RunConsent GetRunOptions();
  // The current engine's SDK, made on first use: the choice lives in <data dir>/consent.json
  // when the engine keeps its progress on disk, in memory otherwise.
  static ConsentSdk& Get();
  static ConsentSdk* Find();

  // `file` empty: the choice lives in memory only.
  ConsentSdk(std::filesystem::path file, RunConsent run);

  int Order() const override { return -50; }
  void BeginFrame() override;

  // The SDK's calls.
  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                FormCallback onComplete);
  bool CanRequestAds() const { return choice_ && choice_->ads; }
  ConsentStatus Status() const { return status_; }
  void LoadAndShowConsentFormIfRequired(FormCallback onComplete);
  void ShowPrivacyOptionsForm(FormCallback onComplete);
  void Reset();

  // The choice as made, or nothing before the player answered.
  const std::optional<ConsentChoice>& Choice() const { return choice_; }
  // Analytics may collect unless the player said no.
  bool AnalyticsAllowed() const { return !choice_ || choice_->analytics; }
  const std::optional<ConsentRequestParameters>& LastParameters() const { return parameters_; }
  bool FormShowing() const { return formShowing_; }
  const std::filesystem::path& File() const { return file_; }
  void SetFormView(ConsentFormView* view) { view_ = view; }
  ConsentFormView* FormView() const { return view_; }

 private:
  void Deliver(FormCallback callback, std::optional<FormError> error);
  void OpenForm(ConsentFormView::Kind kind, FormCallback onComplete);
  void Answer(ConsentChoice choice);
  void LoadStored();
  void SaveStored();
  void ForgetStored();

  std::filesystem::path file_;
  bool keepOnDisk_ = false;
  ConsentStatus status_ = ConsentStatus::Unknown;
  std::optional<ConsentChoice> choice_;
  std::optional<ConsentRequestParameters> parameters_;
  ConsentFormView* view_ = nullptr;
  bool formShowing_ = false;
  // Callbacks raised during a frame wait for the start of the next one.
  std::vector<std::function<void()>> queued_;
};

}  // namespace wh::consent
