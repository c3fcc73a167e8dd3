// The reward handler against a fake advertising manager and fake reward owners.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsInitializer.h"
#include "services/IAdsManager.h"
#include "services/RewardHandler.h"

namespace wh {
namespace {

using Type = MyRewardType::RewardType;
using Pos = MyRewardType::InfoPanelPosition;
using Reason = IAdsManager::RewardUnsuccessfulReason;

// Registers itself on construction and unregisters on destruction, so the handler finds it through
// the interface without being given a pointer. Tests steer it with `ready` and read `shown`; the
// banner and interstitial calls do nothing.
class FakeAds : public IAdsManager {
 public:
  FakeAds() { Register(this); }
  ~FakeAds() override { Unregister(this); }
  void HideAllBanners() override {}
  void ShowBannerTopLeft() override {}
  void ShowFullAdaptiveBannerTop() override {}
  void ShowRectangleBannerBottomLeft() override {}
  void ShowInterstitial() override {}
  bool CheckIfInterIsLoaded() override { return false; }
  bool CheckIfRewardInterRewardVidAdIsLoaded() override { return ready; }
  // Only counts. No result is reported back, so the test plays the ad's part itself by calling
  // GrantReward or RewardUnSuccessful.
  void ShowLoadedRewardInterRewardVidAds() override { ++shown; }
  bool ready = true;
  int shown = 0;
};

// Records what reached each owner; `present` says whether the owners are there.
class FakeTargets : public RewardTargets {
 public:
  bool InMainMenu() const override { return menu; }
  bool InLevel() const override { return level; }
  bool InParkingLevel() const override { return parking; }
  bool LevelCompletePanelOpen() const override { return completeOpen; }
  bool GaragePanelOpen() const override { return garageOpen; }
  // The break and the cash refresh return nothing and are recorded whatever `present` says; only
  // the calls that go through Note can report a missing owner.
  void RestartCommercialBreak() override { calls.push_back("break"); }
  void RefreshMenuCash(bool unlock) override { calls.push_back(unlock ? "cash+adpart" : "cash"); }
  bool RefillFuel() override { return Note("fuel"); }
  bool MultiplyReward(int x) override { return Note("x" + std::to_string(x)); }
  bool UnlockLevel() override { return Note("unlock"); }
  bool PlayLevelOnce() override { return Note("once"); }
  bool ContinueOnCrash() override { return Note("continue"); }
  void PlayInfoPanelSound() override { sounds.push_back("info"); }
  void PlaySuccessPanelSound() override { sounds.push_back("success"); }
  void PlayUiClick() override { sounds.push_back("click"); }

  // Returns false without recording when the owners are absent, which is how the handler learns
  // that a reward reached nobody.
  bool Note(const std::string& call) {
    if (present) calls.push_back(call);
    return present;
  }
  bool present = true, menu = false, level = false, parking = false;
  bool completeOpen = false, garageOpen = false;
  std::vector<std::string> calls, sounds;
};

class RewardHandlerTest : public ::testing::Test {
 protected:
  // Builds the handler with its panels and texts, then runs 1.6 s to get past its delayed
  // registration. The RewardHandlerInstance test shows that there is no instance before that.
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    handler = GameObject::Create("RewardHandler")->AddComponent<RewardHandler>();
    auto panel = [](const char* name) {
      GameObject* o = GameObject::Create(name);
      // Panels start hidden, so Shown() is empty until the handler opens one.
      o->SetActive(false);
      return o;
    };
    auto text = [](const char* name) { return GameObject::Create(name)->AddComponent<Text>(); };
    handler->_rewardSuccessPanelCentre = panel("SuccessCentre");
    handler->_infoPanelCentre = panel("InfoCentre");
    handler->_rewardSuccessPanelBottomRight = panel("SuccessBottomRight");
    handler->_infoPanelBottomRight = panel("InfoBottomRight");
    handler->_rewardTextCentre = text("SuccessTextCentre");
    handler->_rewardTextBottomRight = text("SuccessTextBottomRight");
    handler->_infoPanelCentreTitleTxt = text("InfoTitleCentre");
    handler->_infoPanelCentreDescTxt = text("InfoDescCentre");
    handler->_infoPanelBottomRightTitleTxt = text("InfoTitleBottomRight");
    handler->_infoPanelBottomRightDescTxt = text("InfoDescBottomRight");
    // The handler shares this object with the test, so the tests reset it by assigning to
    // *targets; a new pointer would leave the handler on the old object.
    handler->targets = targets;
    engine.RunFor(1.6);
  }

  // Reads the saved total from the store, so a reward counts only once it has been written there.
  int Cash() { return static_cast<int>(engine.Store().GetInt("TotalCash", 0)); }
  // Which of the four panels show, as one string: S/I centre, s/i bottom right.
  std::string Shown() {
    // Letters are added in a fixed order, so one comparison covers all four panels: "S" means the
    // centre success panel and no other, "" means none.
    std::string s;
    if (handler->_rewardSuccessPanelCentre->ActiveSelf()) s += 'S';
    if (handler->_infoPanelCentre->ActiveSelf()) s += 'I';
    if (handler->_rewardSuccessPanelBottomRight->ActiveSelf()) s += 's';
    if (handler->_infoPanelBottomRight->ActiveSelf()) s += 'i';
    return s;
  }

  // Declared first, so it is built before the fake manager and the targets and destroyed after
  // them.
  Engine engine;
  FakeAds ads;
  std::shared_ptr<FakeTargets> targets = std::make_shared<FakeTargets>();
  RewardHandler* handler = nullptr;
};

TEST_F(RewardHandlerTest, EachRewardWatchedReachesItsOwnerWithItsText) {
  // `amount` is cash for the cash types and the multiplier for XReward, where 3 gives the call
  // "x3". `cashAdded` is what the saved total must grow by.
  struct Case {
    Type type;
    int amount;
    bool menu, level, parking;
    int cashAdded;
    std::vector<std::string> calls;
    std::string panels;
    std::string text;
  };
  // Cash is written with a thousands separator, 1500 as "1,500$". In a level the cash is paid but
  // the menu is not refreshed. "break" comes before the owner's call because the offer restarts
  // the break and the grant follows later. The last two rows show no panel, and DoubleReward
  // reaches no owner.
  const Case cases[] = {
      {Type::GetCash,
       1500,
       true,
       false,
       false,
       1500,
       {"cash"},
       "S",
       "YOU HAVE BEEN REWARDED WITH <color=#FFBC36>1,500$ </color> SUCCESSFULLY"},
      {Type::GetCashAdPart,
       250,
       true,
       false,
       false,
       250,
       {"cash+adpart"},
       "S",
       "YOU HAVE BEEN REWARDED WITH <color=#FFBC36>250$ </color> SUCCESSFULLY"},
      {Type::GetCash,
       100,
       false,
       true,
       false,
       100,
       {},
       "S",
       "YOU HAVE BEEN REWARDED WITH <color=#FFBC36>100$ </color> SUCCESSFULLY"},
      {Type::RefillFuel,
       0,
       false,
       true,
       false,
       0,
       {"break", "fuel"},
       "S",
       "YOUR BUS's FUEL TANK HAS BEEN <color=#FFBC36>REFILLED</color> SUCCESSFULLY"},
      {Type::UnlockLevel,
       0,
       true,
       false,
       false,
       0,
       {"unlock"},
       "S",
       "YOUR SELECTED LEVEL HAS BEEN <color=#FFBC36>UNLOCKED</color> SUCCESSFULLY"},
      {Type::PlayLevelOnce,
       0,
       true,
       false,
       false,
       0,
       {"once"},
       "S",
       "YOUR SELECTED LEVEL IS READY TO BE PLAYED <color=#FFBC36>ONCE</color>"},
      {Type::XReward,
       3,
       false,
       true,
       false,
       0,
       {"break", "x3"},
       "S",
       "YOU HAVE <color=#FFBC36>3X'ed</color> YOUR REWARD SUCCESSFULLY"},
      {Type::ContinueOnCrash, 0, false, true, true, 0, {"continue"}, "", ""},
      {Type::DoubleReward, 5, false, true, false, 0, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MyRewardType::Name(c.type));
    // The total starts at 1000 each time, so the first row must end at 2500 and rows that add no
    // cash at 1000.
    engine.Store().SetInt("TotalCash", 1000);
    *targets = FakeTargets{};
    targets->menu = c.menu;
    targets->level = c.level;
    targets->parking = c.parking;
    // Closes the panel left by the previous case; the sounds are cleared afterwards, so that any
    // made by closing it do not count.
    handler->HidePanels();
    targets->sounds.clear();
    handler->HandleReward(c.type, c.amount, false, Pos::Centre);
    EXPECT_EQ(ads.shown, 1);
    EXPECT_TRUE(handler->_rewardInProgress);
    // Stands in for the advertising manager reporting an ad watched to the end.
    handler->GrantReward();
    EXPECT_EQ(Cash(), 1000 + c.cashAdded);
    EXPECT_EQ(targets->calls, c.calls);
    EXPECT_EQ(Shown(), c.panels);
    // An empty text marks a row without a panel; the text field then still holds an earlier row's
    // words and is not compared.
    if (!c.text.empty()) {
      EXPECT_EQ(handler->_rewardTextCentre->text, c.text);
    }
    // The success sound plays even in the rows that open no panel.
    EXPECT_EQ(targets->sounds, std::vector<std::string>{"success"});
    // Granting ends the offer at once, even with the success panel still open. After a failure the
    // flag stays up until HidePanels, as the next test checks.
    EXPECT_FALSE(handler->_rewardInProgress);
    ads.shown = 0;
  }
}

TEST_F(RewardHandlerTest, ClosedEarlyFailedOrUnavailablePaysNothingAndSaysWhy) {
  // `ready` is what the manager answers when asked for an ad; `closedEarly` matters only when it
  // is true, because otherwise no ad is shown that could be closed.
  struct Case {
    const char* what;
    bool ready;
    bool closedEarly;
    Pos pos;
    std::string panels, title, desc;
  };
  const std::string notAvailDesc =
      "REWARDED ADS ARE NOT AVAILABLE IN YOUR REGION CURRENTLY!\nPLEASE TRY AGAIN LATER...!";
  // Only UserClosedAd gives the cancelled text. A failed ad and no ad at all share the other
  // message, and the position picks which info panel opens.
  const Case cases[] = {
      {"closed early", true, true, Pos::Centre, "I", "REWARD CANCELLED !",
       "YOU HAVE CANCELLED THE REWARD...!"},
      {"failed to show", true, false, Pos::BottomRight, "i", "ADS NOT AVAILABLE !", notAvailDesc},
      {"none ready", false, false, Pos::BottomRight, "i", "ADS NOT AVAILABLE !", notAvailDesc},
  };
  // Seven types by three outcomes give 21 runs, since an unpaid offer must look the same whatever
  // it was for.
  for (const Type type : {Type::GetCash, Type::RefillFuel, Type::UnlockLevel, Type::PlayLevelOnce,
                          Type::GetCashAdPart, Type::XReward, Type::ContinueOnCrash}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(MyRewardType::Name(type)) + ", " + c.what);
      engine.Store().SetInt("TotalCash", 1000);
      *targets = FakeTargets{};
      // All places are switched on, so that a reward missing here is due to the ad's outcome and
      // not to the player being elsewhere.
      targets->menu = targets->level = targets->parking = true;
      ads.ready = c.ready;
      handler->HandleReward(type, 700, false, c.pos);
      // With no ad ready, HandleReward opens the info panel by itself, so the failure is reported
      // by hand only when an ad was available.
      if (c.ready)
        handler->RewardUnSuccessful(c.closedEarly ? Reason::UserClosedAd : Reason::AdFailedToShow);
      EXPECT_EQ(Shown(), c.panels);
      // Each position has its own title and description, so the texts are read from the panel this
      // case opens.
      const bool centre = c.pos == Pos::Centre;
      EXPECT_EQ(
          (centre ? handler->_infoPanelCentreTitleTxt : handler->_infoPanelBottomRightTitleTxt)
              ->text,
          c.title);
      EXPECT_EQ(
          (centre ? handler->_infoPanelCentreDescTxt : handler->_infoPanelBottomRightDescTxt)->text,
          c.desc);
      EXPECT_EQ(Cash(), 1000);
      // The break restarts when the offer is made, before the outcome is known, so it is the one
      // call allowed here; an owner's call would mean an unpaid reward was given.
      for (const std::string& call : targets->calls) EXPECT_EQ(call, "break");
      EXPECT_EQ(targets->sounds, std::vector<std::string>{"info"});
      // The offer holds until the panel is closed.
      EXPECT_TRUE(handler->_rewardInProgress);
      handler->HidePanels();
      EXPECT_EQ(Shown(), "");
      EXPECT_FALSE(handler->_rewardInProgress);
    }
  }
}

TEST_F(RewardHandlerTest, AMissingOwnerDropsTheRewardButEndsTheOffer) {
  // From here on the owners' calls return false, as they would with nobody there to take the
  // reward.
  targets->present = false;
  for (const Type type :
       {Type::RefillFuel, Type::UnlockLevel, Type::PlayLevelOnce, Type::XReward}) {
    SCOPED_TRACE(MyRewardType::Name(type));
    targets->sounds.clear();
    handler->HandleReward(type, 2, false, Pos::Centre);
    handler->GrantReward();
    // The success panel depends on the owner's answer while the sound does not, hence no panel but
    // one sound.
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(targets->sounds, std::vector<std::string>{"success"});
    EXPECT_FALSE(handler->_rewardInProgress);
  }
  // Outside the parking level the continue is not asked for and the clock stays stopped.
  handler->HandleReward(Type::ContinueOnCrash, 0, true, Pos::Centre);
  handler->GrantReward();
  // The offer was made with the pause on and SetUp leaves `parking` false, so the grant passes
  // without starting the clock again.
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  // Absent owners record nothing, and with `level` false the offers did not restart the break
  // either.
  EXPECT_TRUE(targets->calls.empty());
}

TEST_F(RewardHandlerTest, ASecondOfferWhileOneRunsIsIgnoredAndLogsNothing) {
  // The SDK is reached through a global accessor, so the test empties its event list first, and
  // clears it and turns collection off again at the end.
  AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(true);
  AnalyticsSdk::Get().Clear();
  auto* analytics = GameObject::Create("Analytics")->AddComponent<AnalyticsInitializer>();
  engine.RunFor(1.6);
  // Set by hand, so that the event check does not depend on how the dependency check turned out.
  analytics->analyticsInitialized = true;
  targets->level = true;
  handler->HandleReward(Type::XReward, 3, false, Pos::Centre);
  // Differs from the first offer in type, pause and position, so whatever leaked through would
  // show: a second ad, GetCash as the type, a stopped clock or a second event.
  handler->HandleReward(Type::GetCash, 500, true, Pos::BottomRight);
  EXPECT_EQ(ads.shown, 1);
  EXPECT_EQ(handler->_rewardType, Type::XReward);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(AnalyticsSdk::Get().Events(), std::vector<std::string>{"Clicked_For_XRward_GP_3"});
  AnalyticsSdk::Get().Clear();
  AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(false);
}

TEST_F(RewardHandlerTest, OfferEventNamesFollowWhereTheOfferWasMade) {
  AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(true);
  auto* analytics = GameObject::Create("Analytics")->AddComponent<AnalyticsInitializer>();
  engine.RunFor(1.6);
  analytics->analyticsInitialized = true;
  // `garage` is set with the menu and `complete` with the level, each refining the event name for
  // one type.
  struct Case {
    Type type;
    bool menu, garage, level, complete, ready;
    const char* event;
  };
  // Cash has its own names in the menu and the garage, XReward in a level, where the amount 4 ends
  // the name unless the complete panel is open. Elsewhere the name is built from the type. `ready`
  // varies to show that the event is logged whether or not an ad is available.
  const Case cases[] = {
      {Type::GetCash, true, false, false, false, true, "Clicked_For_Cash_MM"},
      {Type::GetCash, true, true, false, false, false, "Clicked_For_Cash_Garage"},
      {Type::GetCash, false, false, true, false, true, "Clicked_For_Reward_GetCash"},
      {Type::XReward, false, false, true, true, true, "Clicked_For_XRward_Level_Comp"},
      {Type::XReward, false, false, true, false, false, "Clicked_For_XRward_GP_4"},
      {Type::XReward, true, false, false, false, true, "Clicked_For_Reward_XReward"},
      {Type::RefillFuel, false, false, true, false, true, "Clicked_For_Reward_RefillFuel"},
      {Type::PlayLevelOnce, true, false, false, false, true, "Clicked_For_Reward_PlayLevelOnce"},
  };
  for (const Case& c : cases) {
    AnalyticsSdk::Get().Clear();
    targets->menu = c.menu;
    targets->garageOpen = c.garage;
    targets->level = c.level;
    targets->completeOpen = c.complete;
    ads.ready = c.ready;
    handler->HandleReward(c.type, 4, false, Pos::Centre);
    EXPECT_EQ(AnalyticsSdk::Get().Events(), std::vector<std::string>{c.event});
    // Ends the offer even where no panel was opened; without it the next case would be ignored as
    // a second offer.
    handler->HidePanels();
  }
  // The break restarts only for a level whose complete panel is closed.
  targets->calls.clear();
  targets->level = true;
  targets->completeOpen = true;
  handler->HandleReward(Type::XReward, 2, false, Pos::Centre);
  // The same offer with the complete panel closed does record "break", as the XReward row of the
  // first table shows.
  EXPECT_TRUE(targets->calls.empty());
  AnalyticsSdk::Get().Clear();
  AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(false);
}

TEST_F(RewardHandlerTest, TheClockStopsForTheOfferAndComesBackAsItWas) {
  // `during` is the time scale while the offer is open, `after` the one once it has ended, by a
  // grant for the continue and by closing the panel otherwise.
  struct Case {
    float before;
    bool pause;
    bool viaContinue;
    float during, after;
  };
  // The rows starting at 0 check that the earlier value is restored and not simply set to 1; the
  // third row makes an offer without a pause, so the clock must not move at all.
  const Case cases[] = {
      {1.0f, true, false, 0.0f, 1.0f},  {0.0f, true, false, 0.0f, 0.0f},
      {1.0f, false, false, 1.0f, 1.0f}, {1.0f, true, true, 0.0f, 1.0f},
      {0.0f, true, true, 0.0f, 0.0f},
  };
  // Needed by the continue rows: outside the parking level the clock would stay stopped after the
  // grant.
  targets->parking = true;
  for (const Case& c : cases) {
    // Set before the offer, because this is the value the handler has to remember.
    Time::SetTimeScale(c.before);
    // Without an ad the cash offers go straight to the info panel and end with HidePanels; the
    // continue needs one ready so that it can be granted.
    ads.ready = !c.viaContinue ? false : true;
    handler->HandleReward(c.viaContinue ? Type::ContinueOnCrash : Type::GetCash, 10, c.pause,
                          Pos::Centre);
    EXPECT_EQ(Time::TimeScale(), c.during);
    if (c.viaContinue)
      handler->GrantReward();
    else
      handler->HidePanels();
    EXPECT_EQ(Time::TimeScale(), c.after)
        << "before " << c.before << ", continue " << c.viaContinue;
    EXPECT_FALSE(handler->_rewardInProgress);
  }
  // The time scale is global and the last row leaves it at 0, so it is put back for the tests that
  // follow.
  Time::SetTimeScale(1.0f);
}

// A plain TEST with its own engine, because the fixture's SetUp would already have registered a
// handler.
TEST(RewardHandlerInstance, ANewerHandlerRemovesItselfWhileAnOlderOneLives) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  auto* older = GameObject::Create("Older")->AddComponent<RewardHandler>();
  EXPECT_EQ(RewardHandler::Instance(), nullptr);
  engine.RunFor(1.6);
  ASSERT_EQ(RewardHandler::Instance(), older);
  auto* newer = GameObject::Create("Newer")->AddComponent<RewardHandler>();
  // Kept beforehand because `newer` must not be used once the component has removed itself. Only
  // the component goes; its game object stays and can still be asked for it.
  GameObject* newerObject = newer->gameObject;
  engine.RunFor(1.6);
  EXPECT_EQ(RewardHandler::Instance(), older);
  EXPECT_EQ(newerObject->GetComponent<RewardHandler>(), nullptr);
  // Once the older one is gone, a handler made later registers.
  engine.Destroy(older->gameObject);
  // Gives the destruction a frame to take effect before the instance is expected to be null.
  engine.RunFrames(1);
  EXPECT_EQ(RewardHandler::Instance(), nullptr);
  // A third handler proves that the removal of `newer` came from the older one living, not from a
  // rule of one handler per run.
  auto* third = GameObject::Create("Third")->AddComponent<RewardHandler>();
  engine.RunFor(1.6);
  EXPECT_EQ(RewardHandler::Instance(), third);
}

}  // namespace
}  // namespace wh
