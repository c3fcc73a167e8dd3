// The loading screen's bar over the two halves of entering a level, its labels, and its
// interstitial flag, sampled frame by frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/LoadingScreen.h"
#include "platform/ui/Text.h"
#include "state/GameScenes.h"

namespace wh {
namespace {

struct Frame {
  float fill;
  std::array<bool, 3> labels;
  bool interstitial;
};

class LoadingScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    engine.Scenes().Register(GameScenes::kGamePlayScenesManager,
                             [](Scene&) { GameObject::Create("HostRoot"); });
    engine.Scenes().Register("ModeScene", [](Scene&) { GameObject::Create("ModeRoot"); });
    GameObject* root = GameObject::Create("Loading");
    screen = root->AddComponent<LoadingScreen>();
    for (int i = 0; i < 3; ++i) {
      labels.push_back(GameObject::Create("Label", root->transform));
      screen->_loadingLabels.push_back(labels.back());
    }
    // Kept across loads, so it still shows the last percentage once the screen has gone.
    GameObject* text = GameObject::Create("Percentage");
    DontDestroyOnLoad(text);
    percentage = text->AddComponent<Text>();
    screen->_percentageText = percentage;
    engine.RunFrame();
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // Frames until the load is done (or the screen went with its scene), at most `limit`.
  std::vector<Frame> Sample(int limit = 120) {
    std::vector<Frame> frames;
    for (int i = 0; i < limit && screen; ++i) {
      engine.RunFrame();
      if (!screen) break;
      frames.push_back({screen->BarFill(),
                        {labels[0]->ActiveSelf(), labels[1]->ActiveSelf(), labels[2]->ActiveSelf()},
                        screen->HasShownInterstitial()});
      if (engine.Scenes().GetSceneByName("ModeScene")->IsLoaded()) break;
    }
    return frames;
  }

  static void ExpectNeverGoesBack(const std::vector<Frame>& frames) {
    for (size_t i = 1; i < frames.size(); ++i) {
      EXPECT_GE(frames[i].fill, frames[i - 1].fill) << "frame " << i;
    }
  }

  Engine engine;
  Ref<LoadingScreen> screen;
  Ref<Text> percentage;
  std::vector<Ref<GameObject>> labels;
};

TEST_F(LoadingScreenTest, TheFirstHalfStepsToItsStartThenFollowsTheLoadToAboutThreeQuarters) {
  screen->LoadScene(GameScenes::kGamePlayScenesManager, LoadSceneMode::Single, true);
  const std::vector<Frame> frames = Sample();
  ASSERT_GT(frames.size(), 25u);
  ExpectNeverGoesBack(frames);
  // 1 % a frame (each step waits 0.01 s of real time) up to a start of 20-29 %.
  size_t steps = 0;
  while (steps + 1 < frames.size() && frames[steps + 1].fill > frames[steps].fill + 0.005f) {
    EXPECT_NEAR(frames[steps + 1].fill - frames[steps].fill, 0.01f, 1e-4f) << "step " << steps;
    ++steps;
  }
  const float start = frames[steps].fill;
  EXPECT_GE(start, 0.195f);
  EXPECT_LE(start, 0.295f);
  // The load ends at (0.9 - 0.5 + start) / 0.9 when the host scene takes over, 67-77 %.
  EXPECT_FALSE(screen) << "the screen goes with the scene it replaced";
  EXPECT_EQ(percentage->text, fmt::format("{}%", std::lround((0.4f + start) / 0.9f * 100.0f)));
  for (const Frame& f : frames) EXPECT_EQ(f.labels, (std::array<bool, 3>{true, false, false}));
  // Asked for once the load is past half-way, which is when the bar first moves on from its
  // start.
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].interstitial, frames[i].fill > start + 0.005f) << "frame " << i;
  }
}

TEST_F(LoadingScreenTest, TheSecondHalfStartsPastHalfwaySwapsItsLabelNearTheEndAndReachesFull) {
  screen->LoadScene("ModeScene", LoadSceneMode::Additive, false);
  const std::vector<Frame> frames = Sample();
  ASSERT_GE(frames.size(), 3u);
  ExpectNeverGoesBack(frames);
  EXPECT_GE(frames.front().fill, 0.5f);
  EXPECT_FLOAT_EQ(frames.back().fill, 1.0f);
  EXPECT_EQ(frames.front().labels, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(frames.back().labels, (std::array<bool, 3>{false, false, true}));
  EXPECT_FALSE(frames.back().interstitial);
}

}  // namespace
}  // namespace wh
