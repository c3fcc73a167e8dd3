// The two reward buttons: the scene-configured offer and the in-level multiplier with its
// draining time bar.
#include <gtest/gtest.h>

#include <vector>

#include "game/GPCashRewardDoubleBtn.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "services/MyRewardType.h"
#include "services/RewardHandler.h"

namespace wh {
namespace {

using Type = MyRewardType::RewardType;
using Pos = MyRewardType::InfoPanelPosition;

// Both tests drive a button into a real RewardHandler and read what arrived there: type, amount,
// panel position and the stopped clock. The time scale is set through static calls and the first
// test ends with it at 0, so TearDown puts it back to 1 for whatever runs next.
class RewardButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Time::SetTimeScale(1.0f); }

  // A registered handler; with no advertising manager every offer ends on "not available".
  RewardHandler* Handler() {
    auto* handler = GameObject::Create("RewardHandler")->AddComponent<RewardHandler>();
    // The handler answers offers only after it has registered, which takes some game time; a click
    // before that is ignored, as the first test shows.
    engine.RunFor(1.6);
    return handler;
  }

  Engine engine;
};

TEST_F(RewardButtonsTest, MyRewardTypeTakesOverItsButtonAndForwardsItsOffer) {
  GameObject* object = GameObject::Create("CashOffer");
  // Kept inactive while the listener and the fields are put in place, so that activation finds a
  // button already in use and an offer fully set.
  object->SetActive(false);
  auto* button = object->AddComponent<Button>();
  int oldListener = 0;
  button->onClick.AddListener([&] { ++oldListener; });
  auto* offer = object->AddComponent<MyRewardType>();
  offer->MyRewardtype = Type::GetCashAdPart;
  offer->Amount = 1500;
  offer->_stopTimeOnClick = true;
  offer->_infoPanelPos = Pos::BottomRight;
  object->SetActive(true);
  // One listener both before and after: the offer replaced the old one instead of joining it,
  // which would give 2. That oldListener stays 0 further down shows which of the two is left.
  EXPECT_EQ(button->onClick.ListenerCount(), 1);

  // Before the handler registers, the click does nothing.
  auto* handler = GameObject::Create("RewardHandler")->AddComponent<RewardHandler>();
  button->onClick.Invoke();
  EXPECT_FALSE(handler->_rewardInProgress);
  // The same click as before, now with the handler registered, so only the waiting time differs
  // between the ignored offer and the accepted one.
  engine.RunFor(1.6);
  button->onClick.Invoke();
  EXPECT_EQ(oldListener, 0);
  EXPECT_TRUE(handler->_rewardInProgress);
  EXPECT_EQ(handler->_rewardType, Type::GetCashAdPart);
  EXPECT_EQ(handler->_amount, 1500);
  EXPECT_EQ(handler->_infoPanelPos, Pos::BottomRight);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

// Four segments of one second each: the multiplier is 5 less the number of segments already empty,
// so it passes through 5, 4, 3 and 2 while the bar lasts.
TEST_F(RewardButtonsTest, MultiplierShrinksSegmentBySegmentThenGoesAway) {
  RewardHandler* handler = Handler();
  GameObject* object = GameObject::Create("XRewardBtn");
  object->SetActive(false);
  auto* btn = object->AddComponent<GPCashRewardDoubleBtn>();
  std::vector<Image*> parts;
  for (int i = 0; i < 4; ++i) {
    GameObject* part = GameObject::Create("Part", object->transform);
    parts.push_back(part->AddComponent<Image>());
    part->AddComponent<Outline>()->SetEnabled(false);
    // A fill other than 1, so that the full bar seen after activation must come from the button
    // itself.
    parts.back()->SetFillAmount(0.3f);
    btn->_timeBarParts.push_back(parts.back());
  }
  btn->_eachTimeBarPartTime = 1.0f;
  btn->_xText = GameObject::Create("X", object->transform)->AddComponent<Text>();
  object->SetActive(true);
  for (Image* part : parts) EXPECT_EQ(part->FillAmount(), 1.0f);
  EXPECT_EQ(btn->_xText->text, "5x");
  EXPECT_EQ(btn->GetXTimes(), 5);

  engine.RunFor(0.5);
  // Half of the first one-second segment is gone; the tolerance allows for time advancing in whole
  // frames.
  EXPECT_NEAR(parts[0]->FillAmount(), 0.5f, 0.05f);
  EXPECT_EQ(parts[1]->FillAmount(), 1.0f);
  // 1.05 seconds in all, just past the first segment: it is empty, the multiplier drops to 4 and
  // the outline moves to the second one.
  engine.RunFor(0.55);
  EXPECT_EQ(parts[0]->FillAmount(), 0.0f);
  EXPECT_EQ(btn->_xText->text, "4x");
  EXPECT_EQ(btn->GetXTimes(), 4);
  EXPECT_TRUE(parts[1]->gameObject->GetComponent<Outline>()->IsEnabled());
  EXPECT_FALSE(parts[2]->gameObject->GetComponent<Outline>()->IsEnabled());

  // 3.05 seconds in all: three segments are empty, so 5 - 3 = 2 is shown, and the click must offer
  // the same 2.
  engine.RunFor(2.0);
  EXPECT_EQ(btn->_xText->text, "2x");
  btn->BtnClick();
  EXPECT_EQ(handler->_rewardType, Type::XReward);
  EXPECT_EQ(handler->_amount, 2);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  // The bar runs on game time: it waits while the offer holds the clock.
  engine.RunFor(3.0);
  // About 0.95 seconds of the last segment were left, so a bar on real time would have run out in
  // these three seconds.
  EXPECT_TRUE(object->ActiveSelf());
  handler->HidePanels();
  // With the panels hidden the clock runs again, and 1.1 seconds cover the 0.95 that remained.
  engine.RunFor(1.1);
  EXPECT_FALSE(object->ActiveSelf());
  // Counts the segments used up: 4 at the end of the bar, and back to 0 at the next showing.
  EXPECT_EQ(btn->timeBarPartsCount, 4);

  // Shown again, the offer starts over at its highest.
  object->SetActive(true);
  EXPECT_EQ(btn->_xText->text, "5x");
  EXPECT_EQ(btn->timeBarPartsCount, 0);
  for (Image* part : parts) EXPECT_EQ(part->FillAmount(), 1.0f);
}

}  // namespace
}  // namespace wh
