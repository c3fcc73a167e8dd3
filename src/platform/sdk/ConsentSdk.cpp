/*
 * Keeps the player's consent choice, decides whether a form is needed and answers the game through
 * queued callbacks. A run starts from the stored file, a cleared one or a preset.
 * RequestConsentInfoUpdate then turns the presence of a choice into a status, which the two form
 * calls read before opening anything. The form's answer updates the choice and status and is
 * saved, and BeginFrame later runs the callbacks that were queued.
 */
#include "platform/sdk/ConsentSdk.h"

#include <fmt/chrono.h>

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace wh::consent {
namespace {

using nlohmann::json;

// A function-local static, so the option can be set before an engine exists.
RunConsent& RunOptionsStorage() {
  static RunConsent run = RunConsent::Stored;
  return run;
}

// Without a running engine this counts as online.
bool Offline() {
  Engine* engine = Engine::CurrentOrNull();
  return engine && engine->App().InternetReachability() == NetworkReachability::NotReachable;
}

// A file we cannot read is kept beside itself under a dated name, never deleted.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
  // Returns the new path, or an empty one when the rename failed, which tells LoadStored to leave
  // the file alone.
  const std::time_t now = std::time(nullptr);
  std::filesystem::path aside = file;
  aside += fmt::format(".corrupt-{:%Y%m%d-%H%M%S}", fmt::gmtime(now));
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  return ec ? std::filesystem::path() : aside;
}

// The choice as the file holds it, or the reason it cannot be read.
std::optional<ConsentChoice> ParseChoice(std::ifstream& in, std::string* error) {
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    *error = "it is not JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    *error = "it is not a JSON object";
    return std::nullopt;
  }
  ConsentChoice choice;
  for (auto [key, field] : {std::pair{"ads", &choice.ads}, {"analytics", &choice.analytics}}) {
    auto it = doc.find(key);
    // Both keys are required: {"ads": true} alone is rejected for its missing analytics instead of
    // being read as a refusal.
    if (it == doc.end() || !it->is_boolean()) {
      *error = fmt::format("\"{}\" is missing or not true/false", key);
      return std::nullopt;
    }
    *field = it->get<bool>();
  }
  return choice;
}

}  // namespace

std::optional<RunConsent> ParseRunConsent(const std::string& name) {
  if (name == "stored") return RunConsent::Stored;
  if (name == "ask") return RunConsent::Ask;
  if (name == "granted") return RunConsent::Granted;
  if (name == "denied") return RunConsent::Denied;
  return std::nullopt;
}

void ConsentSdk::SetRunOptions(RunConsent run) {
  RunOptionsStorage() = run;
}
RunConsent ConsentSdk::GetRunOptions() {
  return RunOptionsStorage();
}

ConsentSdk& ConsentSdk::Get() {
  Engine& engine = Engine::Current();
  if (auto* sdk = engine.GetSystem<ConsentSdk>()) return *sdk;
  std::filesystem::path file;
  if (engine.Options().persistentStore) {
    const auto& dir = engine.Options().dataDir;
    file = (dir.empty() ? KeyValueStore::DefaultDataDir() : dir) / kFileName;
  }
  // The run option is read when the SDK is made, so SetRunOptions must come before the first Get
  // of an engine to affect it.
  return engine.AddSystem(std::make_unique<ConsentSdk>(std::move(file), GetRunOptions()));
}

ConsentSdk* ConsentSdk::Find() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<ConsentSdk>() : nullptr;
}

ConsentSdk::ConsentSdk(std::filesystem::path file, RunConsent run) : file_(std::move(file)) {
  // The presets leave keepOnDisk_ false, which turns loading, saving and forgetting into no-ops
  // and keeps a stored file untouched. The status stays Unknown in every case until an information
  // update.
  switch (run) {
    case RunConsent::Granted:
      choice_ = ConsentChoice{true, true};
      break;
    case RunConsent::Denied:
      choice_ = ConsentChoice{false, false};
      break;
    case RunConsent::Ask:
      keepOnDisk_ = !file_.empty();
      ForgetStored();
      break;
    case RunConsent::Stored:
      keepOnDisk_ = !file_.empty();
      LoadStored();
      break;
  }
}

void ConsentSdk::BeginFrame() {
  if (queued_.empty()) return;
  // A callback may ask again; what it queues waits for the next frame.
  std::vector<std::function<void()>> due;
  // Looping over queued_ itself would let a callback's push_back invalidate the loop's iterators.
  due.swap(queued_);
  for (auto& call : due) call();
}

void ConsentSdk::Deliver(FormCallback callback, std::optional<FormError> error) {
  // Empty callbacks are dropped here, so callers pass theirs on unchecked.
  if (!callback) return;
  queued_.push_back(
      [callback = std::move(callback), error = std::move(error)] { callback(error); });
}

void ConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          FormCallback onComplete) {
  parameters_ = parameters;
  // A failed update leaves status_ as it was; if none has succeeded yet, it stays Unknown and the
  // privacy form stays unavailable.
  if (Offline()) {
    Log::Info("Consent: information update failed (no network)");
    Deliver(std::move(onComplete),
            FormError{kNetworkError, "Consent information update failed: no network connection"});
    return;
  }
  status_ = choice_ ? ConsentStatus::Obtained : ConsentStatus::Required;
  Log::Info("Consent: information updated, {}",
            choice_ ? "the player's choice is known" : "the consent form is required");
  Deliver(std::move(onComplete), std::nullopt);
}

void ConsentSdk::LoadAndShowConsentFormIfRequired(FormCallback onComplete) {
  // Unknown also ends here: asked before an update, the call completes without an error and
  // without a form.
  if (status_ != ConsentStatus::Required) {
    Deliver(std::move(onComplete), std::nullopt);
    return;
  }
  OpenForm(ConsentFormView::Kind::Consent, std::move(onComplete));
}

void ConsentSdk::ShowPrivacyOptionsForm(FormCallback onComplete) {
  // Any status but Unknown will do, so a player who has already answered can change the choice
  // through this form.
  if (status_ == ConsentStatus::Unknown) {
    Deliver(std::move(onComplete),
            FormError{kNotUpdated,
                      "Privacy options form unavailable: consent information was not updated"});
    return;
  }
  OpenForm(ConsentFormView::Kind::PrivacyOptions, std::move(onComplete));
}

void ConsentSdk::OpenForm(ConsentFormView::Kind kind, FormCallback onComplete) {
  std::optional<FormError> error;
  if (formShowing_) {
    error = FormError{kFormShowing, "A consent form is already showing"};
  } else if (!view_) {
    error = FormError{kFormUnavailable, "Consent form unavailable: nothing can show it"};
  } else if (Offline()) {
    error = FormError{kNetworkError, "Consent form could not be loaded: no network connection"};
  }
  if (error) {
    Deliver(std::move(onComplete), std::move(error));
    return;
  }
  // Raised before Open, because a view that answered inside the call would otherwise leave the
  // flag stuck on.
  formShowing_ = true;
  // With no earlier choice the form opens with both permissions off.
  const ConsentChoice current = choice_.value_or(ConsentChoice{});
  // The answer holds a plain pointer to this object, so it must arrive while the SDK is alive.
  view_->Open(kind, current, [this, onComplete = std::move(onComplete)](ConsentChoice choice) {
    Answer(choice);
    Deliver(onComplete, std::nullopt);
  });
}

void ConsentSdk::Answer(ConsentChoice choice) {
  formShowing_ = false;
  choice_ = choice;
  status_ = ConsentStatus::Obtained;
  Log::Info("Consent: ads {}, analytics {}", choice.ads ? "allowed" : "refused",
            choice.analytics ? "allowed" : "refused");
  SaveStored();
}

// Back to Unknown, so another information update is needed before a form can open. Callbacks
// already queued still run.
void ConsentSdk::Reset() {
  choice_.reset();
  status_ = ConsentStatus::Unknown;
  ForgetStored();
}

void ConsentSdk::LoadStored() {
  if (!keepOnDisk_) return;
  std::error_code ec;
  // No file is the normal first run: the choice stays empty and nothing is moved aside.
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_);
  std::string error = "it cannot be opened";
  if (in) choice_ = ParseChoice(in, &error);
  if (choice_) return;
  // Closed before the rename, which some platforms refuse for an open file.
  in.close();
  const std::filesystem::path aside = MoveAside(file_);
  Log::Error("Consent: the stored choice {:?} is unreadable ({}); {} and the form will ask again",
             file_.string(), error,
             aside.empty() ? "it is left in place" : fmt::format("kept as {:?}", aside.string()));
  // A file we could not move aside is never overwritten: the answer then lasts this run.
  if (aside.empty()) keepOnDisk_ = false;
}

void ConsentSdk::SaveStored() {
  if (!keepOnDisk_ || !choice_) return;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // For consent.json this is consent.json.new in the same directory, since a rename cannot cross
  // file systems.
  const std::filesystem::path temporary = file_.string() + ".new";
  {
    // The inner scope closes the stream, so buffered text is written out before the rename.
    std::ofstream out(temporary, std::ios::trunc);
    out << json{{"ads", choice_->ads}, {"analytics", choice_->analytics}}.dump() << '\n';
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  // Written beside and renamed over, so a crash never leaves half a file.
  if (!ec) std::filesystem::rename(temporary, file_, ec);
  if (ec) {
    Log::Error("Consent: cannot save the choice to {:?} ({}); it holds for this run only",
               file_.string(), ec.message());
  }
}

void ConsentSdk::ForgetStored() {
  if (!keepOnDisk_) return;
  std::error_code ec;
  // Removing a file that does not exist is not an error, so this may be repeated.
  std::filesystem::remove(file_, ec);
  if (ec) Log::Error("Consent: cannot clear {:?} ({})", file_.string(), ec.message());
}

}  // namespace wh::consent
