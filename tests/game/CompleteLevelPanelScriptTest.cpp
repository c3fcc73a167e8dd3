// The level-complete panel's script on a panel built in code: the rows' texts and signs, the
// stars, the doubling paid once, and the reveal's sounds only for what is shown.
#include <gtest/gtest.h>

#include "game/CompleteLevelPanelScript.h"
#include "game/GamePlayManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "support/RecordingPanelSounds.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;
using Weather = UiWeatherSelection::Weather;

using RecordingSounds = test::RecordingPanelSounds;

// Ten zero samples are enough, since the tests tell clips apart by name and not by content.
AudioClipPtr Clip(const char* name) {
  return AudioClip::Create(name, 22050, std::vector<float>(10, 0.0f));
}

// Builds a fresh panel for each test and hands its parts to the script through the same lists the
// script works on. Tests then drive it with Fill and read the result back from the objects' text
// and active state.
class CompleteLevelPanelScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stays in force until SetUp returns, so the whole panel is wired within its scope.
    Engine::WakeDeferral building(engine);
    GameObject* panel = GameObject::Create("CompletePanel");
    script = panel->AddComponent<CompleteLevelPanelScript>();
    auto text = [](const char* name, GameObject* parent) {
      return GameObject::Create(name, parent->transform)->AddComponent<Text>();
    };
    for (int i = 0; i < 4; ++i) {
      GameObject* row = GameObject::Create("Row", panel->transform);
      // Rows, stars, total and offer start switched off, so a test that finds one active knows the
      // script turned it on. The note starts active for the opposite reason: it has to be hidden
      // once a table is shown.
      row->SetActive(false);
      script->_containers.push_back(row);
      script->_containersLabelTexts.push_back(text("Label", row));
      script->_containersCountTexts.push_back(text("Count", row));
    }
    for (int i = 0; i < 5; ++i) {
      GameObject* star = GameObject::Create("Star", panel->transform);
      star->SetActive(false);
      script->_stars.push_back(star);
    }
    GameObject* total = GameObject::Create("Total", panel->transform);
    total->SetActive(false);
    script->_shownWithTable.push_back(total);
    note = GameObject::Create("NoTableNote", panel->transform);
    script->_hiddenWithTable.push_back(note);
    script->_totalRewardLabelText = text("Label", total);
    script->_totalRewardCountText = text("Count", total);
    offer = GameObject::Create("DoubleOffer", panel->transform);
    offer->SetActive(false);
    script->_doubleRewardCountText = text("Count", offer);
    script->_topBar = Clip("top");
    script->_starCollect = Clip("star");
    script->_bar = Clip("bar");
    script->_cash = Clip("cash");
  }

  std::vector<std::string> Counts() const {
    std::vector<std::string> out;
    for (const auto& t : script->_containersCountTexts) out.push_back(t->text);
    return out;
  }
  std::vector<bool> StarsLit() const {
    std::vector<bool> out;
    for (const auto& s : script->_stars) out.push_back(s->ActiveSelf());
    return out;
  }
  // Takes the amounts and labels from the game's own computation, so the panel is tested with real
  // tables. It can be called repeatedly on one panel, and several tests rely on that to catch
  // leftovers from the previous fill.
  void Fill(Modes mode, int level, Weather weather, float skill, int hits, int stars) {
    table = GamePlayManager::ComputeCompletionTable(mode, level, weather, skill, hits);
    script->LevelCompleted(table.counts, table.labels, stars);
  }

  Engine engine;
  CompleteLevelPanelScript* script = nullptr;
  GameObject* offer = nullptr;
  GameObject* note = nullptr;
  // The table of the latest Fill, kept so tests can compare labels and profit with what the panel
  // shows.
  GamePlayManager::CompletionTable table;
};

TEST_F(CompleteLevelPanelScriptTest, RowsShowLabelsAndSignedAmountsAndTheTotalWithoutASign) {
  struct Case {
    Modes mode;
    int level;
    Weather weather;
    float skill;
    int hits;
    std::vector<std::string> counts;
    const char* total;
  };
  // Each total is the sum of its signed rows: 3099 - 30 + 60 + 199 = 3328, and 2999 - 49 + 0 + 0 =
  // 2950. A zero row still carries a plus sign.
  const Case cases[] = {
      {Modes::BusParking,
       2,
       Weather::Rainy,
       0.6f,
       3,
       {"+3,099$", "-30$", "+60$", "+199$"},
       "3,328$"},
      {Modes::CityPickDrop, 0, Weather::Dry, 0.0f, 0, {"+2,999$", "-49$", "+0$", "+0$"}, "2,950$"},
  };
  for (const Case& c : cases) {
    Fill(c.mode, c.level, c.weather, c.skill, c.hits, 0);
    EXPECT_EQ(Counts(), c.counts);
    EXPECT_EQ(script->_totalRewardCountText->text, c.total);
    EXPECT_EQ(script->_totalRewardLabelText->text, "PROFIT");
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(script->_containers[i]->ActiveSelf()) << "row " << i;
      EXPECT_EQ(script->_containersLabelTexts[i]->text, table.labels[i]);
    }
    EXPECT_TRUE(script->_shownWithTable[0]->ActiveSelf());
    EXPECT_FALSE(note->ActiveSelf());
    EXPECT_TRUE(offer->ActiveSelf());
  }
  // The panel still shows the city case that ended the loop. Refilling it with a parking level
  // must replace the second row's label.
  EXPECT_EQ(script->_containersLabelTexts[1]->text, "RUNNING COST");
  Fill(Modes::BusParking, 2, Weather::Rainy, 0.6f, 3, 0);
  EXPECT_EQ(script->_containersLabelTexts[1]->text, "HITS DEDUCTION");
}

TEST_F(CompleteLevelPanelScriptTest, TheFirstEarnedStarsLightInOrder) {
  // The order matters because all cases share one panel: going from 3 to 0 and from 9 to 1 checks
  // that lit stars are switched off.
  const std::pair<int, std::vector<bool>> cases[] = {
      {3, {true, true, true, false, false}},
      {0, {false, false, false, false, false}},
      {5, {true, true, true, true, true}},
      {9, {true, true, true, true, true}},      // more than the panel has
      {1, {true, false, false, false, false}},  // after five: the others go out again
  };
  for (const auto& [earned, lit] : cases) {
    Fill(Modes::CityPickDrop, 0, Weather::Dry, 0.85f, 0, earned);
    EXPECT_EQ(StarsLit(), lit) << earned << " stars";
  }
}

TEST_F(CompleteLevelPanelScriptTest, DoublingPaysTheProfitOnceMoreAndOnlyOnce) {
  Fill(Modes::CityPickDrop, 0, Weather::Dry, 0.85f, 0, 3);
  // Stops the test here if the profit differs, as the sums below are built on 3035.
  ASSERT_EQ(table.Profit(), 3035);
  EXPECT_EQ(script->_doubleRewardCountText->text, "6,070$");
  engine.Store().SetInt("TotalCash", 500 + 3035);  // the level has paid its profit
  // Only the second 3035 may be added: 3535 becomes 6570. Paying the doubled figure on top would
  // give 9605.
  script->DoubleReward();
  EXPECT_EQ(engine.Store().GetInt("TotalCash"), 500 + 6070);
  EXPECT_EQ(script->_totalRewardCountText->text, "6,070$");
  EXPECT_FALSE(offer->ActiveSelf());
  // Called directly although the offer is hidden, so the script itself has to refuse the second
  // payment.
  script->DoubleReward();
  EXPECT_EQ(engine.Store().GetInt("TotalCash"), 500 + 6070);
}

TEST_F(CompleteLevelPanelScriptTest, RevealSoundsPlayOnlyForShownStarsAndRows) {
  RecordingSounds sounds;
  Fill(Modes::CityPickDrop, 0, Weather::Dry, 0.85f, 0, 2);
  // Must follow Fill, which switches all four rows on.
  script->_containers[3]->SetActive(false);  // a panel that shows three rows
  AnimationEvent event;
  event.functionName = "PlayTopBarSound";
  EXPECT_TRUE(script->OnAnimationEvent(event));
  // Runs one step past both ends of the five stars, and further past the four rows, so indices
  // outside the lists must be silent too.
  for (int i = -1; i <= 5; ++i) {
    event.functionName = "PlayStarCollect";
    event.intParameter = i;
    script->OnAnimationEvent(event);
    event.functionName = "PlayBarSound";
    // The event is reused, so the bar sound gets the same index as the star before it.
    script->OnAnimationEvent(event);
  }
  EXPECT_TRUE(sounds.musicVolumes.empty());
  event.functionName = "PlayCashSound";
  script->OnAnimationEvent(event);
  event.functionName = "SomethingElse";
  EXPECT_FALSE(script->OnAnimationEvent(event));
  // Indices 0 and 1 give star and bar, 2 gives only a bar as just two stars are lit, and 3 is
  // silent because its row is hidden.
  EXPECT_EQ(sounds.played,
            (std::vector<std::string>{"top", "star", "bar", "star", "bar", "bar", "cash"}));
  // The cash sound ends the completion jingle's duck of the music.
  EXPECT_EQ(sounds.musicVolumes, std::vector<float>{1.0f});
}

}  // namespace
}  // namespace wh
