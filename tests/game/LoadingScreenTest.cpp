// The loading screen over loads driven by hand: the two halves of entering a level read as one
// bar that never goes back, the one interstitial per screen, the app-open lock, the labels of
// leaving a level, and a scene that does not exist.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/LoadingScreen.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "services/IAdsManager.h"
#include "state/GameScenes.h"

namespace wh {
namespace {

// Counts interstitials; the lock is read by the test frame by frame.
class CountingAds : public IAdsManager {
 public:
  void HideAllBanners() override {}
  void ShowBannerTopLeft() override {}
  void ShowFullAdaptiveBannerTop() override {}
  void ShowRectangleBannerBottomLeft() override {}
  void ShowInterstitial() override { ++interstitials; }
  bool CheckIfInterIsLoaded() override { return true; }
  int interstitials = 0;
};

// A seed whose first whole number from 20 to 29 is `value`, so a test can pick `_randVal`.
uint64_t SeedDrawing(int value) {
  for (uint64_t seed = 1; seed < 10000; ++seed) {
    Random::InitState(seed);
    if (Random::Range(20, 30) == value) return seed;
  }
  ADD_FAILURE() << "no seed draws " << value;
  return 0;
}

class LoadingScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override {
    IAdsManager::Unregister(&ads);
    Log::SetConsoleEnabled(true);
  }

  // A screen whose loads are stand-ins that the test drives; each started load is kept.
  LoadingScreen* MakeScreen() {
    GameObject* root = GameObject::Create("Loading");
    auto* screen = root->AddComponent<LoadingScreen>();
    for (int i = 0; i < 3; ++i) {
      labels.push_back(GameObject::Create("Label", root->transform));
      screen->_loadingLabels.push_back(labels.back());
    }
    percentage = GameObject::Create("Percentage", root->transform)->AddComponent<Text>();
    screen->_percentageText = percentage;
    screen->startLoad = [this](const std::string& name, LoadSceneMode) {
      loadedNames.push_back(name);
      loads.push_back(AsyncOperation::Manual());
      return loads.back();
    };
    engine.RunFrame();
    return screen;
  }
  std::array<bool, 3> Labels() const {
    return {labels[labels.size() - 3]->ActiveSelf(), labels[labels.size() - 2]->ActiveSelf(),
            labels[labels.size() - 1]->ActiveSelf()};
  }
  // Runs frames until the step phase has handed over to the load.
  void RunUntilLoading(size_t loadCount, std::vector<float>* fills, LoadingScreen* screen) {
    for (int i = 0; i < 100 && loads.size() < loadCount; ++i) {
      engine.RunFrame();
      fills->push_back(screen->BarFill());
    }
    ASSERT_EQ(loads.size(), loadCount);
  }

  Engine engine;
  CountingAds ads;
  std::vector<Ref<GameObject>> labels;
  Ref<Text> percentage;
  std::vector<std::string> loadedNames;
  std::vector<std::shared_ptr<AsyncOperation>> loads;
};

TEST_F(LoadingScreenTest, TheTwoHalvesOfEnteringALevelReadAsOneBarThatNeverGoesBack) {
  const uint64_t seed = SeedDrawing(25);
  std::vector<float> fills;
  // The main menu's screen: steps of 1 % to 25 %, then the host scene's load (which here
  // dips once, and the bar must not follow it down). The steps wait in real time, so they climb
  // under a stopped clock too, as after "Next" on the level-complete panel.
  LoadingScreen* menu = MakeScreen();
  Time::SetTimeScale(0.0f);
  Random::InitState(seed);
  menu->LoadScene(GameScenes::kGamePlayScenesManager, LoadSceneMode::Single, true);
  RunUntilLoading(1, &fills, menu);
  EXPECT_EQ(Labels(), (std::array<bool, 3>{true, false, false}));
  for (size_t i = 1; i < fills.size(); ++i) {
    EXPECT_NEAR(fills[i] - fills[i - 1], fills[i - 1] > 0.2495f ? 0.0f : 0.01f, 1e-4f) << i;
  }
  EXPECT_NEAR(menu->BarFill(), 0.25f, 1e-4f);
  struct Step {
    float progress;
    float fill;
    bool activation;
  };
  const Step firstHalf[] = {{0.0f, 0.25f, false},   {0.3f, 0.25f, false},   {0.6f, 0.3889f, false},
                            {0.4f, 0.3889f, false}, {0.8f, 0.6111f, false}, {0.9f, 0.7222f, true}};
  for (const Step& s : firstHalf) {
    loads[0]->SetManualProgress(s.progress);
    engine.RunFrame();
    EXPECT_NEAR(menu->BarFill(), s.fill, 1e-3f) << "first half at " << s.progress;
    EXPECT_EQ(loads[0]->allowSceneActivation, s.activation) << s.progress;
    fills.push_back(menu->BarFill());
  }
  EXPECT_EQ(percentage->text, "72%");
  loads[0]->SetManualProgress(1.0f);
  engine.RunFrame();

  // The host scene's screen carries on from about 83 % with the mode-manager scene's load.
  LoadingScreen* host = MakeScreen();
  Random::InitState(seed);
  host->LoadScene("ModeScene", LoadSceneMode::Additive, false);
  EXPECT_EQ(percentage->text, "83%");
  EXPECT_EQ(Labels(), (std::array<bool, 3>{false, true, false}));
  const Step secondHalf[] = {
      {0.0f, 0.8333f, false}, {0.1f, 0.9444f, false}, {0.5f, 1.0f, false}, {0.9f, 1.0f, true}};
  for (const Step& s : secondHalf) {
    loads[1]->SetManualProgress(s.progress);
    engine.RunFrame();
    EXPECT_NEAR(host->BarFill(), s.fill, 1e-3f) << "second half at " << s.progress;
    EXPECT_EQ(loads[1]->allowSceneActivation, s.activation) << s.progress;
    fills.push_back(host->BarFill());
  }
  EXPECT_EQ(percentage->text, "100%");
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]) << "fill " << i;
  EXPECT_EQ(loadedNames, (std::vector<std::string>{"GamePlayScenesManager", "ModeScene"}));
}

TEST_F(LoadingScreenTest, OneInterstitialPerScreenAndAppOpenAdsLockedUntilNinetyPercent) {
  IAdsManager::Register(&ads);
  LoadingScreen* screen = MakeScreen();
  std::vector<float> fills;
  for (size_t load = 1; load <= 2; ++load) {
    // A second LoadScene on the same screen starts the bar again from nothing.
    screen->LoadScene(GameScenes::kGamePlayScenesManager, LoadSceneMode::Single, true);
    EXPECT_LE(screen->BarFill(), 0.011f) << "load " << load;
    EXPECT_TRUE(ads.LockAppOpenAd) << "load " << load;
    RunUntilLoading(load, &fills, screen);
    EXPECT_TRUE(ads.LockAppOpenAd);
    struct Step {
      float progress;
      int interstitials;
      bool locked;
    };
    // Once, on the first load past half-way; never again on this screen.
    const Step steps[] = {{0.3f, 0, true}, {0.5f, 1, true}, {0.8f, 1, true}, {0.9f, 1, false}};
    for (const Step& s : steps) {
      loads.back()->SetManualProgress(s.progress);
      engine.RunFrame();
      EXPECT_EQ(ads.interstitials, load == 1 ? s.interstitials : 1)
          << "load " << load << " at " << s.progress;
      EXPECT_EQ(ads.LockAppOpenAd, s.locked) << "load " << load << " at " << s.progress;
    }
  }
  EXPECT_TRUE(screen->HasShownInterstitial());
}

TEST_F(LoadingScreenTest, LeavingForTheMenuSkipsTheStepsAndSwapsLabelsAtEightyPercent) {
  IAdsManager::Register(&ads);
  LoadingScreen* screen = MakeScreen();
  screen->LoadScene(GameScenes::kMainMenu, LoadSceneMode::Single, false);
  ASSERT_EQ(loads.size(), 1u) << "no step phase: the load starts at once";
  EXPECT_GE(screen->BarFill(), 0.5f);
  EXPECT_FALSE(ads.LockAppOpenAd);
  const std::pair<float, std::array<bool, 3>> steps[] = {
      {0.5f, {false, true, false}}, {0.79f, {false, true, false}}, {0.8f, {false, false, true}}};
  for (const auto& [progress, shown] : steps) {
    loads[0]->SetManualProgress(progress);
    engine.RunFrame();
    EXPECT_EQ(Labels(), shown) << progress;
  }
  EXPECT_EQ(ads.interstitials, 0);
}

TEST_F(LoadingScreenTest, AnUnknownSceneLeavesTheBarWhereItWasAndSaysSo) {
  std::vector<std::string> errors;
  const int sink = Log::AddSink([&](const LogLine& line) {
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  });
  engine.Scenes().Register(GameScenes::kGamePlayScenesManager, [](Scene&) {});
  LoadingScreen* screen = MakeScreen();
  screen->startLoad = nullptr;  // the engine's own loader
  screen->LoadScene("NoSuchScene", LoadSceneMode::Additive, false);
  const float fill = screen->BarFill();
  engine.RunFrames(5);
  Log::RemoveSink(sink);
  EXPECT_FLOAT_EQ(screen->BarFill(), fill);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("'NoSuchScene' cannot be loaded"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("'NoSuchScene' did not start loading"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace wh
