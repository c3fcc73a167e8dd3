// The consent SDK stand-in: callbacks on later frames, the choice kept in the data directory
// across runs, the run presets, damaged files, and the form errors.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/sdk/ConsentSdk.h"
#include "support/ScriptedConsentForm.h"
#include "support/TempDir.h"

namespace wh::consent {
namespace {

using FakeView = test::ScriptedConsentForm;

// Tells "called without an error" apart from "not called yet". The callback keeps a pointer to
// this object, so the object must stay in place until the callback has run.
struct Outcome {
  bool called = false;
  std::optional<FormError> error;
  FormCallback Callback() {
    return [this](std::optional<FormError> e) {
      called = true;
      error = std::move(e);
    };
  }
};

class ConsentSdkTest : public ::testing::Test {
 public:
  // One run of the game against the same data directory.
  ConsentSdk& Run(RunConsent run = RunConsent::Stored) {
    // A new SDK object reads the choice from disk again, as a restart would. The view is shared by
    // all runs, so its count of opened forms carries over.
    sdk = std::make_unique<ConsentSdk>(dir / ConsentSdk::kFileName, run);
    sdk->SetFormView(&view);
    return *sdk;
  }
  // Checks for every caller that the answer comes with the next BeginFrame and not inside the
  // call. Returning the outcome by value is fine, since the callback has already run by then.
  Outcome Update() {
    Outcome out;
    sdk->RequestConsentInfoUpdate({}, out.Callback());
    EXPECT_FALSE(out.called) << "a callback came back within the call";
    sdk->BeginFrame();
    EXPECT_TRUE(out.called);
    return out;
  }

  Engine engine;
  test::TempDir dir;
  FakeView view;
  // Declared last so that it is destroyed first, while the view it points to, the folder and the
  // engine still exist.
  std::unique_ptr<ConsentSdk> sdk;
};

TEST_F(ConsentSdkTest, TheFormAsksOnceAndTheAnswerHoldsForLaterRuns) {
  Run();
  EXPECT_FALSE(sdk->CanRequestAds());
  EXPECT_FALSE(Update().error);
  EXPECT_EQ(sdk->Status(), ConsentStatus::Required);
  Outcome form;
  sdk->LoadAndShowConsentFormIfRequired(form.Callback());
  ASSERT_EQ(view.opened, 1);
  EXPECT_EQ(view.kind, ConsentFormView::Kind::Consent);
  // The first value is the choice for ads and the second for analytics, so ads become allowed and
  // analytics stay off.
  view.Say({true, false});
  EXPECT_FALSE(form.called) << "the answer reaches the game on the next frame";
  sdk->BeginFrame();
  EXPECT_TRUE(form.called);
  EXPECT_FALSE(form.error);
  EXPECT_TRUE(sdk->CanRequestAds());
  EXPECT_FALSE(sdk->AnalyticsAllowed());

  // The second run gets its answer from the file alone, so ads are allowed even before an update.
  Run();
  EXPECT_TRUE(sdk->CanRequestAds()) << "known before the update completes";
  Update();
  EXPECT_EQ(sdk->Status(), ConsentStatus::Obtained);
  Outcome again;
  // With an answer stored the callback still comes, but no form opens and the view's count stays
  // at one.
  sdk->LoadAndShowConsentFormIfRequired(again.Callback());
  sdk->BeginFrame();
  EXPECT_TRUE(again.called);
  EXPECT_EQ(view.opened, 1) << "the form showed a second time";
  EXPECT_EQ(sdk->Choice(), (ConsentChoice{true, false}));
}

TEST_F(ConsentSdkTest, RunPresetsLeaveTheStoredChoiceAloneAndAskForgetsIt) {
  test::WriteFile(dir / ConsentSdk::kFileName, R"({"ads": true, "analytics": true})");
  struct Case {
    RunConsent run;
    std::optional<ConsentChoice> choice;
    bool fileKept;
  };
  // Ask must come last, because it deletes the file that the other runs expect to find.
  const Case cases[] = {
      {RunConsent::Denied, ConsentChoice{false, false}, true},
      {RunConsent::Granted, ConsentChoice{true, true}, true},
      {RunConsent::Stored, ConsentChoice{true, true}, true},
      {RunConsent::Ask, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.run));
    Run(c.run);
    EXPECT_EQ(sdk->Choice(), c.choice);
    EXPECT_EQ(std::filesystem::exists(dir / ConsentSdk::kFileName), c.fileKept);
  }
  // A preset run's answer to the privacy options is not written either.
  test::WriteFile(dir / ConsentSdk::kFileName, R"({"ads": true, "analytics": true})");
  // The file is written again first, since the Ask run removed it.
  Run(RunConsent::Denied);
  Update();
  sdk->ShowPrivacyOptionsForm({});
  view.Say({true, false});
  // The form was answered with analytics refused, yet the text on disk must stay exactly as it
  // was.
  EXPECT_EQ(test::ReadFile(dir / ConsentSdk::kFileName), R"({"ads": true, "analytics": true})");
}

TEST_F(ConsentSdkTest, AnUnreadableChoiceIsKeptAsideNamedInTheLogAndAskedAgain) {
  // Four kinds of damage: text that is not JSON, a root that is not an object, a value of the
  // wrong type and a missing field.
  const char* contents[] = {"not json {", "[true]", R"({"ads": "yes", "analytics": true})",
                            R"({"ads": true})"};
  for (const char* bad : contents) {
    SCOPED_TRACE(bad);
    // Clears the copy set aside by the previous round, so that the count below can be exactly one.
    std::filesystem::remove_all(dir.Path());
    test::WriteFile(dir / ConsentSdk::kFileName, bad);
    std::vector<std::string> errors;
    // Attached before Run, because the file is read while the SDK is constructed. It writes into a
    // local vector, so it has to be removed before the round ends.
    const int sink = Log::AddSink([&](const LogLine& line) {
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    });
    Run();
    Log::RemoveSink(sink);
    EXPECT_FALSE(sdk->Choice());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(ConsentSdk::kFileName), std::string::npos) << errors[0];
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      if (entry.path().filename().string().starts_with("consent.json.corrupt-")) {
        ++aside;
        // The damaged text must survive unchanged under the new name, so nothing the player had
        // stored is lost.
        EXPECT_EQ(test::ReadFile(entry.path()), bad);
      }
    }
    EXPECT_EQ(aside, 1);
    // After the update the status is Required, so the player will be asked again.
    Update();
    EXPECT_EQ(sdk->Status(), ConsentStatus::Required);
  }
}

TEST_F(ConsentSdkTest, FormsThatCannotShowReportWhyOnTheNextFrame) {
  // `arrange` brings about the obstacle after a normal update, and `call` then opens the form that
  // has to fail with `code`.
  struct Case {
    const char* why;
    std::function<void(ConsentSdkTest&)> arrange;
    std::function<void(ConsentSdk&, FormCallback)> call;
    int code;
  };
  auto consentForm = [](ConsentSdk& s, FormCallback cb) {
    s.LoadAndShowConsentFormIfRequired(std::move(cb));
  };
  auto privacyForm = [](ConsentSdk& s, FormCallback cb) {
    s.ShowPrivacyOptionsForm(std::move(cb));
  };
  // For "one is up already" the arrangement opens a form itself and leaves it unanswered. Reset
  // returns the SDK to its state before any update, which is what the third case needs.
  const Case cases[] = {
      {"nothing can draw it", [](ConsentSdkTest& t) { t.sdk->SetFormView(nullptr); }, consentForm,
       ConsentSdk::kFormUnavailable},
      {"one is up already", [](ConsentSdkTest& t) { t.sdk->LoadAndShowConsentFormIfRequired({}); },
       consentForm, ConsentSdk::kFormShowing},
      {"privacy options before any update", [](ConsentSdkTest& t) { t.sdk->Reset(); }, privacyForm,
       ConsentSdk::kNotUpdated},
      {"offline",
       [](ConsentSdkTest& t) {
         t.engine.App().SetInternetReachability(NetworkReachability::NotReachable);
       },
       privacyForm, ConsentSdk::kNetworkError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Goes online again in every round, because the Update below needs the network and the offline
    // case switches it off only afterwards.
    engine.App().SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Starts without a stored choice, so the consent form is really required and cannot be
    // skipped.
    Run(RunConsent::Ask);
    Update();
    c.arrange(*this);
    Outcome out;
    c.call(*sdk, out.Callback());
    EXPECT_FALSE(out.called);
    sdk->BeginFrame();
    ASSERT_TRUE(out.called);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->code, c.code);
    EXPECT_FALSE(out.error->message.empty());
  }
}

TEST_F(ConsentSdkTest, AnUpdateWithoutNetworkFailsAndKeepsWhatWasKnown) {
  test::WriteFile(dir / ConsentSdk::kFileName, R"({"ads": false, "analytics": true})");
  Run();
  engine.App().SetInternetReachability(NetworkReachability::NotReachable);
  Outcome out = Update();
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->code, ConsentSdk::kNetworkError);
  // The status stays Unknown because no update has completed in this run, while the choice read
  // from disk is kept.
  EXPECT_EQ(sdk->Status(), ConsentStatus::Unknown);
  EXPECT_EQ(sdk->Choice(), (ConsentChoice{false, true}));
}

TEST_F(ConsentSdkTest, PrivacyOptionsShowTheChoiceAndResetForgetsIt) {
  Run();
  Update();
  sdk->LoadAndShowConsentFormIfRequired({});
  view.Say({true, true});
  // Opened straight after the answer, with no frame between: the first form no longer counts as
  // showing once it is answered.
  sdk->ShowPrivacyOptionsForm({});
  EXPECT_EQ(view.kind, ConsentFormView::Kind::PrivacyOptions);
  EXPECT_EQ(view.shown, (ConsentChoice{true, true}));
  view.Say({false, true});
  // The new choice counts at once. Only the callback to the game waits for the next frame.
  EXPECT_FALSE(sdk->CanRequestAds());
  Run();
  EXPECT_EQ(sdk->Choice(), (ConsentChoice{false, true}));
  // Forgets the choice in memory, the status and the file together, so a later run would find
  // nothing to restore.
  sdk->Reset();
  EXPECT_FALSE(sdk->Choice());
  EXPECT_EQ(sdk->Status(), ConsentStatus::Unknown);
  EXPECT_FALSE(std::filesystem::exists(dir / ConsentSdk::kFileName));
}

}  // namespace
}  // namespace wh::consent
