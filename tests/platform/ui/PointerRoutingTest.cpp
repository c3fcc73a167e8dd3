// Pointer routing through real input events: hit testing, capture with two fingers, clicks,
// listener replacement, slider and scroll dragging.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"

namespace wh {
namespace {

using Phase = PointerEvent::Phase;

// A pedal: held while a pointer presses it, whatever that pointer does afterwards.
struct Pedal : Component, PointerDownHandler, PointerUpHandler {
  bool pressing = false;
  void OnPointerDown(const PointerEventData&) override { pressing = true; }
  void OnPointerUp(const PointerEventData&) override { pressing = false; }
};

class PointerRoutingTest : public ::testing::Test {
 protected:
  // Declared before the canvas because members are initialised in this order and CreateCanvas runs
  // as an initialiser, so the engine already exists by then.
  Engine engine;
  Canvas* canvas = UiBuilder::CreateCanvas("Canvas", 0.0f);

  // Anchors the box to its parent's lower-left corner, so position is the box's own lower-left
  // corner and size runs right and up from it. These tests leave the screen at its starting size,
  // where canvas units and pointer coordinates agree: position {50, 50} with size {100, 100}
  // covers 50 to 150 on both axes.
  Image* Box(const char* name, Transform* parent, Vector2 position, Vector2 size) {
    Image* image = UiBuilder::CreateImage(name, parent, Color::Gray());
    UiBuilder::RectOf(image->gameObject)->Place({0, 0}, position, size);
    return image;
  }
  // Queues one event and runs a frame so that it is handled before the next assertion. Down, move
  // and up therefore arrive in separate frames, and a test can look at the state between them.
  void Send(int id, Phase phase, Vector2 at) {
    engine.GetInput().PushPointer({id, phase, at});
    engine.RunFrame();
  }
  void Tap(Vector2 at) {
    Send(-1, Phase::Down, at);
    Send(-1, Phase::Up, at);
  }
};

TEST_F(PointerRoutingTest, RaycastFindsTheTopMostElementThatTakesInput) {
  Image* back = Box("Back", canvas->transform, {0, 0}, {200, 200});
  Image* front = Box("Front", canvas->transform, {50, 50}, {100, 100});
  UiSystem& ui = UiSystem::Get();
  // The point (100, 100) lies in both boxes, since Back covers 0 to 200 and Front 50 to 150, so
  // drawing order decides. The point (10, 10) lies in Back alone.
  EXPECT_EQ(ui.Raycast({100, 100}), front->gameObject);  // later sibling draws on top
  EXPECT_EQ(ui.Raycast({10, 10}), back->gameObject);
  EXPECT_EQ(ui.Raycast({500, 500}), nullptr);

  // Front is taken out of the hit test in three ways: its own flag, an inactive object and a group
  // that lets rays through. The first two are undone before the next is tried, so each check has a
  // single cause. The group stays, which keeps Front out for the rest of the test.
  front->raycastTarget = false;
  EXPECT_EQ(ui.Raycast({100, 100}), back->gameObject);
  front->raycastTarget = true;
  front->gameObject->SetActive(false);
  EXPECT_EQ(ui.Raycast({100, 100}), back->gameObject);
  front->gameObject->SetActive(true);
  front->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(ui.Raycast({100, 100}), back->gameObject);

  // A canvas with a higher sorting order is on top of everything in the first one.
  Canvas* overlay = UiBuilder::CreateCanvas("Overlay", 0.0f);
  overlay->sortingOrder = 5;
  Image* modal = Box("Modal", overlay->transform, {0, 0}, {20, 20});
  // Modal covers 0 to 20 and Back 0 to 200, so both contain (10, 10) and the order of the two
  // canvases alone settles the hit.
  EXPECT_EQ(ui.Raycast({10, 10}), modal->gameObject);
  overlay->sortingOrder = -5;
  EXPECT_EQ(ui.Raycast({10, 10}), back->gameObject);
}

TEST_F(PointerRoutingTest, TwoFingersKeepTheirOwnElementsUntilRelease) {
  Image* gas = Box("Gas", canvas->transform, {1700, 100}, {150, 250});
  auto* pedal = gas->gameObject->AddComponent<Pedal>();
  Image* wheel = Box("Wheel", canvas->transform, {100, 100}, {300, 300});
  auto* trigger = wheel->gameObject->AddComponent<EventTrigger>();
  std::vector<std::string> log;
  Vector2 lastDrag;
  // Down, up and end are logged as text so that their order can be compared at the end, while
  // drags just overwrite lastDrag, as the number of drag events does not matter here.
  trigger->AddListener(EventTriggerType::PointerDown, [&](const PointerEventData& e) {
    log.push_back(fmt::format("down {}", e.pointerId));
  });
  trigger->AddListener(EventTriggerType::Drag,
                       [&](const PointerEventData& e) { lastDrag = e.position; });
  trigger->AddListener(EventTriggerType::EndDrag,
                       [&](const PointerEventData&) { log.push_back("end"); });
  trigger->AddListener(EventTriggerType::PointerUp, [&](const PointerEventData& e) {
    log.push_back(fmt::format("up {}", e.pointerId));
  });

  Send(3, Phase::Down, {1775, 200});  // finger 3 holds the pedal
  EXPECT_TRUE(pedal->pressing);
  Send(7, Phase::Down, {250, 250});  // finger 7 grabs the wheel
  // A first move of 50 units gets the drag going while the finger is still on the wheel, which
  // covers 100 to 400.
  Send(7, Phase::Move, {300, 250});
  // The steering finger slides across the pedal: the wheel keeps it, the pedal stays held.
  Send(7, Phase::Move, {1775, 200});
  // The handler sees the finger's real position, even though (1775, 200) is outside the wheel and
  // inside the pedal's 1700 to 1850 by 100 to 350.
  EXPECT_EQ(lastDrag, Vector2(1775, 200));
  EXPECT_TRUE(pedal->pressing);
  // The pedal finger leaves the pedal without lifting: still held.
  Send(3, Phase::Move, {900, 900});
  EXPECT_TRUE(pedal->pressing);
  // The pressed object is looked up by pointer id and stays the one hit on the way down, although
  // finger 3 is now over neither box.
  EXPECT_EQ(UiSystem::Get().PressedObject(3), gas->gameObject);

  // Finger 7 lifts right above the pedal, but the release goes to the wheel that it pressed. If
  // releases went to whatever lies underneath, the pedal would let go here.
  Send(7, Phase::Up, {1775, 200});
  EXPECT_TRUE(pedal->pressing);
  Send(3, Phase::Up, {900, 900});
  EXPECT_FALSE(pedal->pressing);
  // The release is reported before the end of the drag. Finger 3 leaves no entry because its
  // events went to the pedal.
  EXPECT_EQ(log, (std::vector<std::string>{"down 7", "up 7", "end"}));
}

TEST_F(PointerRoutingTest, ClickNeedsReleaseOverTheButtonAndListenersCanBeReplaced) {
  Button* button = UiBuilder::CreateButton("Pause", canvas->transform, "PAUSE");
  UiBuilder::RectOf(button->gameObject)->Place({0, 0}, {100, 100}, {200, 80});
  std::vector<std::string> clicks;
  // Two listeners show that one click reaches both, in the order they were added.
  button->onClick.AddListener([&] { clicks.push_back("scene"); });
  button->onClick.AddListener([&] { clicks.push_back("scene2"); });

  Tap({200, 140});  // the label's centre: labels let pointers through to the button
  EXPECT_EQ(clicks, (std::vector<std::string>{"scene", "scene2"}));

  // Replace every listener with one of our own.
  button->onClick.RemoveAllListeners();
  // The returned id is kept because RemoveListener needs it at the end of the test to take away
  // this one listener.
  int id = button->onClick.AddListener([&] { clicks.push_back("reward"); });
  Tap({150, 110});
  EXPECT_EQ(clicks.back(), "reward");
  // Two entries from the first tap and one from this one. Had the old listeners survived the
  // removal, the count would be 5.
  EXPECT_EQ(clicks.size(), 3u);

  // Pressed, then released elsewhere: no click, and the pressed look goes away.
  Send(-1, Phase::Down, {150, 110});
  EXPECT_TRUE(button->IsPressed());
  // The tint is read between down and up, while the press is still held.
  EXPECT_EQ(button->CurrentTint(), button->colors.pressedColor);
  Send(-1, Phase::Up, {900, 900});
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(clicks.size(), 3u);

  // Not interactable (itself or through a group): no click.
  button->interactable = false;
  // The button's own flag and the group's flag are tested one after the other, with the first
  // restored in between, so that either is shown to block a click without the other.
  Tap({150, 110});
  button->interactable = true;
  button->gameObject->AddComponent<CanvasGroup>()->interactable = false;
  Tap({150, 110});
  EXPECT_EQ(clicks.size(), 3u);
  // The group is opened again so that the last tap stays silent because its listener is gone, not
  // because the button is blocked.
  button->GetComponent<CanvasGroup>()->interactable = true;

  button->onClick.RemoveListener(id);
  Tap({150, 110});
  EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(PointerRoutingTest, SliderFollowsPressAndDragAndReportsChanges) {
  Slider* slider = UiBuilder::CreateSlider("Music", canvas->transform);
  // The slider spans x 100 to 500, so a press at x gives (x - 100) / 400 of the 0 to 2 range. At
  // 200 that is 0.25 and a value of 0.5; at 203 it is 0.2575 and 0.515; at 900 it would be 2.0 of
  // the range, which is held to 1 and a value of 2.
  UiBuilder::RectOf(slider->gameObject)->Place({0, 0}, {100, 100}, {400, 40});
  slider->minValue = 0.0f;
  slider->maxValue = 2.0f;
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  Send(0, Phase::Down, {200, 120});  // a quarter along
  EXPECT_NEAR(slider->Value(), 0.5f, 1e-4f);
  Send(0, Phase::Move, {203, 120});  // no threshold for sliders
  EXPECT_NEAR(slider->Value(), 0.515f, 1e-4f);
  Send(0, Phase::Move, {900, 120});  // past the end: clamped
  EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
  Send(0, Phase::Up, {900, 120});
  // One report for each of the three changes. The release happens at the same place as the last
  // move and adds none. The size is asserted first because back() on an empty vector is undefined.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_FLOAT_EQ(heard.back(), 2.0f);
  // The fill's anchors follow the value.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);

  // Moves the fill to (1 - 0) / (2 - 0) = 0.5 without a report. The SetValue that follows repeats
  // the same value, so the count is still 3 after both.
  slider->SetValueWithoutNotify(1.0f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
  slider->SetValue(1.0f);  // unchanged: nobody is told
  EXPECT_EQ(heard.size(), 3u);
  slider->interactable = false;
  // A press at the left end would set the value to 0 if the slider took input, so an unchanged 1
  // shows that it was ignored.
  Send(0, Phase::Down, {100, 120});
  Send(0, Phase::Up, {100, 120});
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

TEST_F(PointerRoutingTest, DraggingAListEntryScrollsTheListWithinBounds) {
  // The two flags turn horizontal scrolling on and vertical scrolling off.
  ScrollRect* scroll = UiBuilder::CreateScrollView("Levels", canvas->transform, true, false);
  UiBuilder::RectOf(scroll->gameObject)->Place({0, 0}, {100, 100}, {600, 200});
  scroll->content->sizeDelta = {1800, 200};  // 1200 units hidden to the right
  Button* entry = UiBuilder::CreateButton("Level1", scroll->content->transform, "1");
  // With the list unscrolled the entry covers 120 to 320 by 120 to 280 on screen, so the press at
  // (200, 200) lands on it.
  UiBuilder::RectOf(entry->gameObject)->Place({0, 0}, {20, 20}, {200, 160});
  int clicks = 0;
  entry->onClick.AddListener([&] { ++clicks; });

  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);
  Send(1, Phase::Down, {200, 200});
  EXPECT_TRUE(entry->IsPressed());
  Send(1, Phase::Move, {150, 200});  // past the threshold: the list takes over
  EXPECT_FALSE(entry->IsPressed());
  Send(1, Phase::Move, {-100, 200});
  Send(1, Phase::Up, {-100, 200});
  EXPECT_EQ(clicks, 0);
  // The whole way from the press at 200 to -100 counts, including the part spent reaching the
  // threshold: 300 of the 1200 hidden units, or 0.25.
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 300.0f / 1200.0f, 1e-4f);

  // Dragging far beyond the end stops at the end; the entry scrolled out of view is not hit.
  Send(1, Phase::Down, {650, 200});
  Send(1, Phase::Move, {-5000, 200});
  Send(1, Phase::Up, {-5000, 200});
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f);
  // At the end the content sits 1200 units to the left, which puts the entry at x -1080 to -880.
  EXPECT_NE(UiSystem::Get().Raycast({120, 120}), entry->gameObject);

  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-4f);
  // Scrolling right moves the content left, so half of the 1200 hidden units is an offset of -600.
  EXPECT_NEAR(scroll->content->anchoredPosition.x, -600.0f, 1e-3f);
  scroll->SetHorizontalNormalizedPosition(7.0f);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f);
  // Vertical scrolling is off: a vertical drag moves nothing.
  Send(1, Phase::Down, {400, 150});
  Send(1, Phase::Move, {400, 400});
  Send(1, Phase::Up, {400, 400});
  EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 0.0f);
}

// What the groups above a button allow, read the three ways the interface asks.
struct GroupEffect {
  // Taken from the button's IsInteractable, which takes the groups above it into account.
  bool interactable;
  // The alpha of the button's node in the interface walk, or -1 when the walk does not visit the
  // button.
  float alpha;
  // Whether a ray at (150, 125), the centre of the button, finds the button.
  bool hit;
};

TEST_F(PointerRoutingTest, CanvasGroupChangesReachInteractionAlphaAndRaycastsAtOnce) {
  RectTransform* panel = UiBuilder::CreateRect("Panel", canvas->transform);
  panel->Place({0, 0}, {0, 0}, {400, 400});
  Button* button = UiBuilder::CreateButton("Go", panel->transform, "Go");
  UiBuilder::RectOf(button->gameObject)->Place({0, 0}, {100, 100}, {100, 50});
  UiSystem& ui = UiSystem::Get();
  // Reads the three answers without running a frame, so a change has to show at once and not after
  // an update.
  auto effect = [&] {
    float alpha = -1.0f;
    ui.ForEachNode([&](const UiSystem::Node& n) {
      if (n.object == button->gameObject) alpha = n.alpha;
    });
    return GroupEffect{button->IsInteractable(), alpha,
                       ui.Raycast({150, 125}) == button->gameObject};
  };
  const GroupEffect open{true, 1.0f, true};
  const GroupEffect shut{false, 0.5f, false};
  // Filled in by early steps and used by later ones, which is why the lambdas capture them by
  // reference and the steps have to run in table order.
  CanvasGroup* group = nullptr;
  CanvasGroup* own = nullptr;
  struct Step {
    const char* change;
    std::function<void()> apply;
    GroupEffect expected;
  };
  // The steps build on each other: each starts from the state the one before left, so moving or
  // dropping a row changes what the later rows expect.
  const Step steps[] = {
      {"no group", [] {}, open},
      {"a group added above",
       [&] {
         group = panel->gameObject->AddComponent<CanvasGroup>();
         group->alpha = 0.5f;
         group->interactable = group->blocksRaycasts = false;
       },
       shut},
      {"the group disabled", [&] { group->SetEnabled(false); }, open},
      {"the group enabled", [&] { group->SetEnabled(true); }, shut},
      {"an own group ignoring its parents",
       [&] { (own = button->gameObject->AddComponent<CanvasGroup>())->ignoreParentGroups = true; },
       open},
      {"the own group heeding them again", [&] { own->ignoreParentGroups = false; }, shut},
      {"the button moved out from under the group",
       [&] { button->transform->SetParent(canvas->transform, true); }, open},
      {"the button made a root (drawn nowhere)",
       [&] { button->transform->SetParent(nullptr, true); },
       {true, -1.0f, false}},
      {"the button put back under the group",
       [&] { button->transform->SetParent(panel->transform, true); }, shut},
      {"the group removed",
       [&] {
         // Destroy takes effect when a frame runs, so this step, unlike the others, needs one
         // before the result is read.
         Destroy(group);
         engine.RunFrame();
       },
       open},
  };
  for (const Step& step : steps) {
    step.apply();
    const GroupEffect got = effect();
    // The checks do not stop the loop, and the step's text is added to a failure to tell which
    // change caused it.
    EXPECT_EQ(got.interactable, step.expected.interactable) << step.change;
    EXPECT_FLOAT_EQ(got.alpha, step.expected.alpha) << step.change;
    EXPECT_EQ(got.hit, step.expected.hit) << step.change;
  }
}

}  // namespace
}  // namespace wh
