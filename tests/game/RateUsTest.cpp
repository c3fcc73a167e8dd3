// The rating prompt on panels built in code: which invitation a rating leads to, what each
// button stores and opens, and when the level shows the prompt.
#include <gtest/gtest.h>

#include "game/RateUs.h"
#include "platform/store/KeyValueStore.h"

namespace wh {
namespace {

// Holds the prompt on a root that starts inactive, so a test decides when it is shown: activating
// the root is one showing, deactivating it ends it. The rating and button calls go straight to the
// component, and the results are read from the panels, the store and the list of opened links.
class RateUsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Engine::WakeDeferral building(engine);
    root = GameObject::Create("RateUs");
    root->SetActive(false);
    rate = root->AddComponent<RateUs>();
    rate->_miniPanel = GameObject::Create("Mini", root->transform);
    rate->_rateusPanel = GameObject::Create("Store", root->transform);
    rate->_feedbackPanel = GameObject::Create("Feedback", root->transform);
    rate->_feedbackEmail = "help@bus.example";
    rate->_storePageUrl = "https://bus.example/app";
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // Joins the names of the active panels in a fixed order, so comparing with a single name also
  // proves the other two are hidden: two open panels would give "MiniStore", none an empty string.
  std::string Shown() const {
    std::string shown;
    for (const auto& p : {rate->_miniPanel, rate->_rateusPanel, rate->_feedbackPanel}) {
      if (p->ActiveSelf()) shown += p->name;
    }
    return shown;
  }
  KeyValueStore& store() { return engine.Store(); }

  Engine engine;
  GameObject* root = nullptr;
  RateUs* rate = nullptr;
};

TEST_F(RateUsTest, FourOrFiveStarsInviteToTheStoreFewerToFeedback) {
  // 3 and 4 stand on either side of the border between the two invitations.
  const std::pair<int, const char*> cases[] = {
      {1, "Feedback"}, {3, "Feedback"}, {4, "Store"}, {5, "Store"}};
  for (const auto& [stars, invitation] : cases) {
    root->SetActive(true);
    EXPECT_EQ(Shown(), "Mini") << "each showing starts with the star choice";
    rate->RatingStarClick(stars);
    EXPECT_EQ(Shown(), invitation) << stars << " stars";
    // Hidden again so that the next row's activation counts as a new showing; without it the last
    // invitation would still be open when the star choice is expected.
    root->SetActive(false);
  }
}

TEST_F(RateUsTest, EachButtonStoresItsAnswerOpensItsLinkAndClosesThePrompt) {
  struct Case {
    const char* button;
    int ratedBefore;
    int ratedAfter;
    int countAfter;  // "CountForRate" was 5
    const char* opened;
  };
  const Case cases[] = {
      {"Later", 0, 0, 0, nullptr},
      {"Later", 1, 1, 5, nullptr},  // after having rated, the counter stays
      {"Feedback", 0, 1, 5, "mailto:help@bus.example?subject=Wheelhaven"},
      {"RateNow", 0, 1, 5, "https://bus.example/app"},
      {"Elsewhere", 0, 0, 5, nullptr},
  };
  for (const Case& c : cases) {
    // Both keys are written anew for each row, because the rows share one store and the first
    // "Later" leaves the counter at 0.
    store().SetInt("Rated", c.ratedBefore);
    store().SetInt("CountForRate", 5);
    // The list of opened links grows over the rows, so each row compares with its own starting
    // size: "Feedback" takes it from 0 to 1, "RateNow" from 1 to 2.
    const size_t openedBefore = engine.App().OpenedUrls().size();
    root->SetActive(true);
    rate->GetRateUsPanelClick(c.button);
    EXPECT_EQ(store().GetInt("Rated"), c.ratedAfter) << c.button;
    EXPECT_EQ(store().GetInt("CountForRate"), c.countAfter) << c.button;
    EXPECT_FALSE(root->ActiveSelf()) << c.button;
    const auto& opened = engine.App().OpenedUrls();
    if (c.opened) {
      // Stops the test here if nothing was opened, since back() on an empty list is undefined.
      ASSERT_EQ(opened.size(), openedBefore + 1) << c.button;
      EXPECT_EQ(opened.back(), c.opened);
    } else {
      EXPECT_EQ(opened.size(), openedBefore) << c.button;
    }
  }
}

TEST_F(RateUsTest, ALinkTheOpenerRefusesIsNotOpened) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)"}) {
    rate->_storePageUrl = url;
    // Made inside the loop, so the second address needs a warning of its own.
    LogCapture log;
    rate->GetRateUsPanelClick("RateNow");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Refused to open")) << url;
  }
  EXPECT_TRUE(engine.App().OpenedUrls().empty());
}

}  // namespace
}  // namespace wh
