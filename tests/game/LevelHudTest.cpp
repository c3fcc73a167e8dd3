// The running level's display: the road-cash count-up and multiplier, pause and resume, the
// horn and music bars, the banner layouts and the commercial break with its interplay with pause,
// failure and completion.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/ISoundManager.h"
#include "game/CompleteLevelPanelScript.h"
#include "game/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/IAdsManager.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

// Registers itself for as long as it lives, so a test gets a sound manager by declaring one as a
// local, and a test without it runs with none. Calls are kept in order for comparing whole
// sequences.
struct FakeSounds : ISoundManager {
  FakeSounds() { Register(this); }
  ~FakeSounds() override { Unregister(this); }
  void PlayCashCollectSound() override { ++cash; }
  void PlayCoinCollectSound() override { ++coins; }
  void PlayHorn(int num, AudioSource*) override { horns.push_back(num); }
  void HandleGpMusic(std::string_view command) override { music.emplace_back(command); }
  void AdjustMusicVolume(float value) override { volume = value; }
  float GetMusicVol() const override { return volume; }
  void UpdateVehicleSoundsState(bool play) override { vehicleSounds.push_back(play); }
  int cash = 0, coins = 0;
  float volume = 0.4f;
  std::vector<int> horns;
  std::vector<std::string> music;
  std::vector<bool> vehicleSounds;
};

// Registered for its lifetime like FakeSounds. `loaded` is only the answer given to
// CheckIfInterIsLoaded: ShowInterstitial counts a request even when it is false, so the tests can
// tell asking for an ad from having one ready.
struct FakeAds : IAdsManager {
  FakeAds() { Register(this); }
  ~FakeAds() override { Unregister(this); }
  void HideAllBanners() override { calls.push_back("HideAll"); }
  void ShowBannerTopLeft() override { calls.push_back("TopLeft"); }
  void ShowFullAdaptiveBannerTop() override { calls.push_back("TopFull"); }
  void ShowRectangleBannerBottomLeft() override { calls.push_back("BottomLeft"); }
  void ShowInterstitial() override { ++interstitials; }
  bool CheckIfInterIsLoaded() override { return loaded; }
  bool loaded = true;
  int interstitials = 0;
  std::vector<std::string> calls;
};

// The clips carry nothing but a name, because the tests ask an animator only which state it is in.
std::shared_ptr<AnimatorController> BarStates(const char* open, const char* close) {
  auto controller = std::make_shared<AnimatorController>();
  for (const char* state : {"Closed", open, close}) {
    controller->AddState(state, std::make_shared<AnimationClip>(state));
  }
  return controller;
}

// A level manager with the display's objects, built in code; the level starts with a break
// every 10 s of play.
class LevelHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    MainMenuManager::ResetSelection();
    MainMenuManager::SelectedMode = UiModeSelection::Modes::CityFreeDrive;
    Engine::WakeDeferral building(engine);
    root = GameObject::Create("Level");
    manager = root->AddComponent<GamePlayManager>();
    // The break tests count from this value: 11 s of play is one second into the countdown, and
    // 15.2 s is just past its end.
    manager->CommercialBrakeTime = 10.0f;
    LevelHud& h = manager->hud;
    h._freeRoamCashBar = Panel("CashBar");
    h._freeRoamCashTotalTxt = TextIn("Total", h._freeRoamCashBar.Get());
    h._freeRoamCashCollect = Panel("CashCollect");
    h._freeRoamCashCollectTxt = TextIn("Amount", h._freeRoamCashCollect.Get());
    h._gpRewardDoubleBtn = Panel("DoubleButton");
    manager->_pausePanel = Panel("PausePanel");
    h._levelPauseCashTxt = TextIn("PauseCash", manager->_pausePanel.Get());
    h._hornBtn = Bar("HornBar", "GPHornBtn", "GPHornBtnReverse");
    h._musicBtn = Bar("MusicBar", "GPMusicBtn", "GPMusicBtnReverse");
    h._musicPlayPauseBtn = Switch("PausePlay");
    h._musicRepeatBtn = Switch("Repeat");
    h._topLeftStandardSafetyBanner = Panel("TopLeft");
    h._topFullAdaptiveSafetyBanner = Panel("TopFull");
    h._bottomLeftRectangleSafetyBanner = Panel("BottomLeft");
    CommercialBrake& b = manager->commercialBrake;
    b._commercialBrakePopUp = Panel("BreakPopUp");
    b._commercialBrakeCountTxt = TextIn("Count", b._commercialBrakePopUp.Get());
    b._commercialBrakeTimerOutline =
        GameObject::Create("Outline", b._commercialBrakePopUp->transform)->AddComponent<Image>();
    b._circleScreenCover = Panel("Cover");
    manager->_failPanel = Panel("FailPanel");
    manager->_completePanel = Panel("CompletePanel");
    // The script sits on the panel itself, where the multiplier test fetches it with GetComponent.
    manager->_completePanel->AddComponent<CompleteLevelPanelScript>();
  }
  // Console output and the selected mode are static state that outlives the fixture, so both are
  // put back for the next test.
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    MainMenuManager::ResetSelection();
  }

  // Starts hidden, so a panel found showing later was opened by the level's code and not by the
  // setup.
  GameObject* Panel(const char* name) {
    GameObject* o = GameObject::Create(name, root->transform);
    o->SetActive(false);
    return o;
  }
  Text* TextIn(const char* name, GameObject* parent) {
    return GameObject::Create(name, parent->transform)->AddComponent<Text>();
  }
  // Unlike a Panel, a bar stays active throughout; whether it is open or closed is read from the
  // animator's state name.
  Animator* Bar(const char* name, const char* open, const char* close) {
    auto* animator = GameObject::Create(name, root->transform)->AddComponent<Animator>();
    animator->controller = BarStates(open, close);
    return animator;
  }
  // Two icons, the second shown, as the music starts playing.
  GameObject* Switch(const char* name) {
    GameObject* button = GameObject::Create(name, root->transform);
    GameObject::Create("First", button->transform)->SetActive(false);
    GameObject::Create("Second", button->transform);
    return button;
  }
  // Reads the object's own switch only, so the answer does not depend on whether a parent is
  // showing.
  bool Shown(const Ref<GameObject>& o) const { return o->ActiveSelf(); }
  std::string Total() const { return manager->hud._freeRoamCashTotalTxt->text; }
  std::string HornState() const { return std::string(manager->hud._hornBtn->CurrentStateName()); }
  bool BreakShown() const { return Shown(manager->commercialBrake._commercialBrakePopUp); }
  KeyValueStore& store() { return engine.Store(); }
  // Runs frames until `condition` holds (at most a minute of real time); returns the real time
  // that took.
  double RunUntil(const std::function<bool()>& condition) {
    const double start = Time::UnscaledSinceStart();
    // 3600 frames are a minute at 60 frames a second. The condition is checked before each frame,
    // so one that already holds returns 0. Reaching the limit is no failure here: about 60 s comes
    // back, and the caller's EXPECT_NEAR rejects it.
    for (int frame = 0; frame < 3600 && !condition(); ++frame) engine.RunFrame();
    return Time::UnscaledSinceStart() - start;
  }
  // Whether the break's pop-up shows at any frame of the next `seconds` of real time.
  bool BreakShownWithin(double seconds) {
    // Measured in real time, since a break stops the game clock and a game-time limit would then
    // not be reached.
    const double end = Time::UnscaledSinceStart() + seconds;
    bool shown = false;
    while (Time::UnscaledSinceStart() < end) {
      engine.RunFrame();
      // Remembers a sighting but does not leave the loop, so the full span has passed whatever
      // happens and callers can go on adding up times from there.
      shown = shown || BreakShown();
    }
    return shown;
  }

  Engine engine;
  GameObject* root = nullptr;
  GamePlayManager* manager = nullptr;
};

TEST_F(LevelHudTest, APickupCountsUpToTheExactTotalWithCoinSoundsAndIsSavedAtOnce) {
  FakeSounds sounds;
  engine.RunFrame();
  EXPECT_TRUE(Shown(manager->hud._freeRoamCashBar));
  EXPECT_EQ(Total(), "0$");
  // A starting balance keeps the two sums apart: the store must reach 2250 while the level's own
  // count is 1250.
  store().SetInt("TotalCash", 1000);
  manager->UpdateFreeRoamCashText(1250);
  // Checked before any frame runs: the money is booked with the pickup, and the count-up is
  // display only.
  EXPECT_EQ(store().GetInt("TotalCash"), 2250);
  EXPECT_EQ(manager->hud._freeRoamCashCollectTxt->text, "1,250$");
  EXPECT_TRUE(Shown(manager->hud._freeRoamCashCollect));
  EXPECT_TRUE(Shown(manager->hud._gpRewardDoubleBtn));
  EXPECT_EQ(sounds.cash, 1);
  engine.RunFor(1.0);
  EXPECT_NE(Total(), "0$");
  EXPECT_NE(Total(), "1,250$");  // still counting half-way
  // 2.2 s in all, just past the two seconds the count-up takes.
  engine.RunFor(1.2);
  EXPECT_EQ(Total(), "1,250$");
  // One coin sound every 0.12 s of the two seconds, the first at once: 0, 0.12, ..., 1.92.
  EXPECT_EQ(sounds.coins, 17);
  EXPECT_EQ(manager->InGameCollectedCash(), 1250);
}

TEST_F(LevelHudTest, ASecondPickupMidCountGoesOnFromTheFirstTargetAndNeverBack) {
  manager->UpdateFreeRoamCashText(250);
  engine.RunFor(0.5);
  // stoi stops at the first character that is no digit, here the "$". A total of 1,000 or more
  // would be read as 1 because of its comma, so this test keeps its amounts at 350 and below.
  const int shownBefore = std::stoi(Total());
  EXPECT_LT(shownBefore, 250);
  manager->UpdateFreeRoamCashText(100);
  EXPECT_EQ(Total(), "250$");  // the text jumps up to the first target first
  EXPECT_EQ(store().GetInt("TotalCash"), 350);
  int last = 250;
  // 150 frames are 2.5 s, enough for the second count-up from 250 to 350 to finish. Checking each
  // frame catches a single step back that the final text would not show.
  for (int frame = 0; frame < 150; ++frame) {
    engine.RunFrame();
    const int shown = std::stoi(Total());
    ASSERT_GE(shown, last) << "frame " << frame;
    last = shown;
  }
  EXPECT_EQ(Total(), "350$");
}

TEST_F(LevelHudTest, TheMultiplierAddsToTheLastPickupOrDoublesTheLevelRewardOnTheCompletePanel) {
  store().SetInt("TotalCash", 0);
  manager->UpdateFreeRoamCashText(250);
  engine.RunFor(0.5);
  // The pickup's 250 is already booked, so a factor of 3 adds 2 x 250 and both the store and the
  // level's count end at 750.
  manager->UpdateCashXAsReward(3);
  EXPECT_EQ(Total(), "750$");  // no count-up
  EXPECT_EQ(store().GetInt("TotalCash"), 750);
  EXPECT_EQ(manager->InGameCollectedCash(), 750);
  EXPECT_FALSE(Shown(manager->hud._gpRewardDoubleBtn));
  // The count-up towards 250 would have ended at 2.0 s; this runs to 2.5 s, so a leftover one
  // would have overwritten the text by now.
  engine.RunFor(2.0);
  EXPECT_EQ(Total(), "750$");  // the stopped count-up does not write its old target

  auto* script = manager->_completePanel->GetComponent<CompleteLevelPanelScript>();
  // The last amount is the reward the multiplier uses: 2999 - 49 = 2950.
  script->LevelCompleted({2999, -49, 0, 0, 2950}, {"A", "B", "C", "D", "PROFIT"}, 0);
  manager->_completePanel->SetActive(true);
  // With the complete panel open the same call takes another path: the factor 3 is not applied to
  // the pickup, the level's count stays at 750, and the store goes from 750 to 3700.
  manager->UpdateCashXAsReward(3);
  EXPECT_EQ(manager->InGameCollectedCash(), 750);
  EXPECT_EQ(store().GetInt("TotalCash"), 750 + 2950);  // the level reward once more
}

TEST_F(LevelHudTest, PauseFreezesGameTimeShowsTheCashAndResumeGivesEverythingBack) {
  FakeSounds sounds;
  FakeAds ads;
  // Nothing is loaded, so the pause leaves the break's timer where it is. The pause still asks for
  // its interstitial, hence the count of 1 below.
  ads.loaded = false;
  engine.RunFrame();
  // A count-up and an open horn bar are both under way when the pause comes, so there is something
  // for it to freeze.
  manager->UpdateFreeRoamCashText(500);
  manager->UIClick("Horn");
  engine.RunFor(0.5);
  const std::string counting = Total();
  manager->UIClick("Pause");
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Shown(manager->_pausePanel));
  // The pause panel shows the full amount collected, although the bar's text is still on its way
  // there.
  EXPECT_EQ(manager->hud._levelPauseCashTxt->text, "500$");
  EXPECT_EQ(sounds.vehicleSounds.back(), false);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"HideAll", "TopFull", "BottomLeft"}));
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_TRUE(Shown(manager->hud._topFullAdaptiveSafetyBanner));
  EXPECT_FALSE(Shown(manager->hud._topLeftStandardSafetyBanner));
  engine.RunFor(30.0);  // a long pause: neither the count-up, the bar's close nor a break moves
  EXPECT_EQ(Total(), counting);
  EXPECT_TRUE(manager->hud.IsHornBarOn());
  EXPECT_FALSE(BreakShown());

  ads.calls.clear();
  manager->UIClick("Resume");
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Shown(manager->_pausePanel));
  EXPECT_EQ(sounds.vehicleSounds.back(), true);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"HideAll", "TopLeft"}));
  EXPECT_TRUE(Shown(manager->hud._topLeftStandardSafetyBanner));
  EXPECT_FALSE(Shown(manager->hud._bottomLeftRectangleSafetyBanner));
  // Adding the 0.5 s before the pause, the count-up has now had 2.5 s of its 2. After the next 3 s
  // the horn bar has been open for 5.5 s, past its five.
  engine.RunFor(2.0);
  EXPECT_EQ(Total(), "500$");
  engine.RunFor(3.0);
  EXPECT_FALSE(manager->hud.IsHornBarOn());
}

TEST_F(LevelHudTest, EscapeOpensThePauseInPlayAndClosesItButNotWhileLoadingOrAfterTheEnd) {
  manager->_loadingScreen = Panel("Loading");
  engine.RunFrame();  // the level starts behind its loading screen
  // Press and release get a frame each, so every tap begins with the key up and counts as a new
  // press.
  auto tapEscape = [&] {
    engine.GetInput().PressKey(Key::Escape);
    engine.RunFrame();
    engine.GetInput().ReleaseKey(Key::Escape);
    engine.RunFrame();
  };
  tapEscape();
  EXPECT_FALSE(manager->IsPaused());
  // Ends the loading phase; the same tap that did nothing before it now opens the pause.
  manager->GamplayIsReady();
  tapEscape();
  EXPECT_TRUE(manager->IsPaused());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  tapEscape();
  EXPECT_FALSE(manager->IsPaused());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  // From here on the level is over, and Escape must not open a pause on top of the ending.
  manager->LevelFailed(GamePlayManager::LevelFailedReason::OutOfFuel);
  tapEscape();
  EXPECT_FALSE(manager->IsPaused());
}

TEST_F(LevelHudTest, ABarClosesFiveSecondsAfterItsLastUse) {
  FakeSounds sounds;
  manager->UIClick("Horn");
  EXPECT_EQ(HornState(), "GPHornBtn");
  engine.RunFor(3.0);
  manager->PlayHorn(2);  // a bus without a horn source plays nothing but keeps the bar open
  EXPECT_TRUE(sounds.horns.empty());
  // The horn at 3.0 s moved the close from 5.0 to 8.0 s, so the bar is still open at 7.5 s and
  // closed at 8.1 s.
  engine.RunFor(4.5);
  EXPECT_TRUE(manager->hud.IsHornBarOn());
  engine.RunFor(0.6);
  EXPECT_FALSE(manager->hud.IsHornBarOn());
  EXPECT_EQ(HornState(), "GPHornBtnReverse");
  // A click on an open bar closes it at once; the music bar works the same way.
  manager->UIClick("Music");
  EXPECT_TRUE(manager->hud.IsMusicBarOn());
  manager->UIClick("Music");
  EXPECT_FALSE(manager->hud.IsMusicBarOn());
  EXPECT_EQ(manager->hud._musicBtn->CurrentStateName(), "GPMusicBtnReverse");
}

TEST_F(LevelHudTest, TheMusicButtonsFlipTheirIconsAndDriveThePlayer) {
  // Without a sound manager nothing changes.
  manager->MusicControllerClick("PausePlay");
  EXPECT_FALSE(manager->hud._musicPlayPauseBtn->transform->GetChild(0)->gameObject->ActiveSelf());
  FakeSounds sounds;
  manager->UIClick("Music");
  // Eight presses give seven commands, as the unknown "Shuffle" sends nothing. The list begins
  // with "Pause" because the press made without a sound manager flipped no icon. The third
  // "PausePlay" leaves the music paused, so the skips after it have an icon to change back.
  for (const char* name : {"PausePlay", "PausePlay", "Repeat", "Repeat", "PausePlay", "Forward",
                           "Reverse", "Shuffle"}) {
    manager->MusicControllerClick(name);
  }
  EXPECT_EQ(sounds.music, (std::vector<std::string>{"Pause", "Play", "RepeatOn", "RepeatOff",
                                                    "Pause", "Forward", "Reverse"}));
  // Skipping a track plays it: the second (playing) icon shows.
  Transform* playPause = manager->hud._musicPlayPauseBtn->transform;
  EXPECT_FALSE(playPause->GetChild(0)->gameObject->ActiveSelf());
  EXPECT_TRUE(playPause->GetChild(1)->gameObject->ActiveSelf());
  manager->MusicVolumeGP(0.25f);
  EXPECT_FLOAT_EQ(sounds.volume, 0.25f);
  engine.RunFor(4.9);  // every press, the unknown name too, pushed the close on
  EXPECT_TRUE(manager->hud.IsMusicBarOn());
  engine.RunFor(0.2);
  EXPECT_FALSE(manager->hud.IsMusicBarOn());
}

TEST_F(LevelHudTest, ABreakFollowsAnIntervalOfPlayCountsDownAndFreezesTheGameForTheInterstitial) {
  FakeAds ads;
  ads.loaded = false;
  engine.RunFrame();
  // 6 of the 10 s are used up. The 20 s of pause do not count, so the break is due 4 s after the
  // resume.
  engine.RunFor(6.0);
  manager->UIClick("Pause");  // nothing loaded: the break is not restarted, only frozen
  engine.RunFor(20.0);
  manager->UIClick("Resume");
  ads.loaded = true;
  EXPECT_NEAR(RunUntil([&] { return BreakShown(); }), 4.0, 0.05);
  // App-open ads stay locked from the pop-up until the game runs again after the interstitial.
  EXPECT_TRUE(ads.LockAppOpenAd);
  auto& outline = *manager->commercialBrake._commercialBrakeTimerOutline;
  Ref<GameObject> cover = manager->commercialBrake._circleScreenCover;
  // One of the countdown's five seconds is gone: the outline is at 4/5 = 0.8 and the text at 4.
  engine.RunFor(1.0);
  EXPECT_NEAR(outline.FillAmount(), 0.8f, 0.01f);
  EXPECT_EQ(manager->commercialBrake._commercialBrakeCountTxt->text, "4");
  // The remaining 4 s of the countdown; at its end the cover goes up and the game clock stops.
  EXPECT_NEAR(RunUntil([&] { return Shown(cover); }), 4.0, 0.05);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_FLOAT_EQ(outline.FillAmount(), 0.0f);
  EXPECT_EQ(manager->commercialBrake._commercialBrakeCountTxt->text, "0");
  // Real time goes on while the game stands still.
  const int shown = ads.interstitials;  // the pause's own
  // The interstitial comes 1.5 s after the cover, and the cover goes 1 s after that. Both waits
  // have to run on real time, because game time is stopped and would never finish them.
  EXPECT_NEAR(RunUntil([&] { return ads.interstitials == shown + 1; }), 1.5, 0.05);
  EXPECT_NEAR(RunUntil([&] { return !Shown(cover); }), 1.0, 0.05);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(BreakShown());
  EXPECT_FALSE(ads.LockAppOpenAd);
  // And the next interval begins.
  EXPECT_NEAR(RunUntil([&] { return BreakShown(); }), 10.0, 0.05);
}

TEST_F(LevelHudTest, NoBreakWhileOfflineAndNoneUntilAnInterstitialIsReady) {
  FakeAds ads;
  engine.App().SetInternetReachability(NetworkReachability::NotReachable);
  // Intervals end at 10 and 20 s in this span. An interstitial is loaded all the while, so being
  // offline is the only thing that holds the break back.
  EXPECT_FALSE(BreakShownWithin(25.0));
  engine.App().SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  ads.loaded = false;
  engine.RunFor(10.0);  // the interval at 30 s finds no interstitial: polled every 2 s
  EXPECT_FALSE(BreakShown());
  ads.loaded = true;
  // Slightly more than one polling step of 2 s, so the next poll is sure to fall inside it, and
  // short enough that the 5 s countdown is still showing.
  engine.RunFor(2.1);
  EXPECT_TRUE(BreakShown());
}

TEST_F(LevelHudTest, PausingWithALoadedInterstitialPushesTheNextBreakAFullIntervalAway) {
  FakeAds ads;
  engine.RunFrame();
  engine.RunFor(11.0);
  ASSERT_TRUE(BreakShown());  // counting down
  // With an interstitial loaded, the pause drops the running break and its interval starts anew,
  // unlike the pause with nothing loaded, which only freezes it.
  manager->UIClick("Pause");
  EXPECT_FALSE(BreakShown());
  EXPECT_EQ(ads.interstitials, 1);  // the pause's own
  manager->UIClick("Resume");
  // 9.8 s after the resume is just short of a full interval, and the next step makes it 10.1 s.
  engine.RunFor(9.8);
  EXPECT_FALSE(BreakShown());
  engine.RunFor(0.3);
  EXPECT_TRUE(BreakShown());
}

TEST_F(LevelHudTest, ResetStopsTheBreakOrRestartsItWithTheGivenWait) {
  FakeAds ads;
  engine.RunFrame();
  engine.RunFor(11.0);
  ASSERT_TRUE(BreakShown());
  // True stops the break for good, whatever wait is passed with it.
  manager->ResetComercialBrakePopup(true, 0.0);
  EXPECT_FALSE(BreakShown());
  engine.RunFor(30.0);
  EXPECT_FALSE(BreakShown());
  // The pop-up is looked at only at the end of the 30 s; a break that came and went in between
  // would have left an interstitial in this count.
  EXPECT_EQ(ads.interstitials, 0);
  // The given 3 s replace the usual interval for this wait: no break at 2.9 s, one at 3.1 s.
  manager->ResetComercialBrakePopup(false, 3.0);
  engine.RunFor(2.9);
  EXPECT_FALSE(BreakShown());
  engine.RunFor(0.2);
  EXPECT_TRUE(BreakShown());
}

TEST_F(LevelHudTest, FailingDuringTheFrozenPartOfABreakGivesTheClockBackForTheFailPanel) {
  FakeAds ads;
  engine.RunFrame();
  // The cover has been up for 0.2 s and the break's interstitial is due only 1.5 s after it, so
  // the failure arrives before that ad is shown.
  engine.RunFor(15.2);  // 10 s of play, 5 s of countdown: the cover is up
  ASSERT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  manager->LevelFailed(GamePlayManager::LevelFailedReason::OutOfFuel);
  // Stopping a break in its frozen part has to undo what it did: the clock runs, the lock is off,
  // and cover and pop-up are gone.
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(ads.LockAppOpenAd);
  EXPECT_FALSE(Shown(manager->commercialBrake._circleScreenCover));
  EXPECT_FALSE(BreakShown());
  engine.RunFor(5.1);
  EXPECT_TRUE(Shown(manager->_failPanel));
  EXPECT_EQ(ads.interstitials, 1);  // the fail panel's, none of the stopped break
  EXPECT_FALSE(BreakShownWithin(20.0));
  // A restart asked for after the end finds the level finished.
  manager->ResetComercialBrakePopup(false, 1.0);
  EXPECT_FALSE(BreakShownWithin(5.0));
}

TEST_F(LevelHudTest, CompletingDuringACountdownEndsWithTheCompletePanelAndNoFurtherBreak) {
  FakeAds ads;
  engine.RunFrame();
  // 2 s into the countdown, with 3 s of it left.
  engine.RunFor(12.0);
  ASSERT_TRUE(BreakShown());
  manager->LevelCompleted();
  // Completing does not cut the running break short. These 15 s have room for the rest of the
  // countdown, its 2.5 s under the cover and the completion sequence.
  engine.RunFor(15.0);
  EXPECT_TRUE(manager->GetCompletePanelActiveState());
  // This stop belongs to the complete panel, not to the break, whose pop-up is gone by now.
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_FALSE(BreakShown());
  // The running break shows its interstitial, the completion sequence its own; then no more.
  EXPECT_EQ(ads.interstitials, 2);
  engine.RunFor(30.0);
  EXPECT_EQ(ads.interstitials, 2);
}

}  // namespace
}  // namespace wh
