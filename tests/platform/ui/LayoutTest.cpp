// Rectangle layout under a scaled canvas: anchors, pivots, stretching, nested scale, and the
// same tree at two screen sizes.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace wh {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

class LayoutTest : public ::testing::Test {
 protected:
  Engine engine;
  Canvas* canvas = UiBuilder::CreateCanvas("Canvas", 0.0f);
  // A 400x200 panel in the top-right corner, 20 units in from each edge.
  RectTransform* panel = [this] {
    RectTransform* r = UiBuilder::CreateRect("Panel", canvas->transform, {400.0f, 200.0f});
    r->Place({1.0f, 1.0f}, {-20.0f, -20.0f}, {400.0f, 200.0f});
    return r;
  }();
  // Fills the panel with a 10-unit margin.
  RectTransform* inner = [this] {
    RectTransform* r = UiBuilder::CreateRect("Inner", panel->transform);
    r->Stretch(10.0f);
    return r;
  }();
};

TEST_F(LayoutTest, ReferenceResolutionMapsOneToOne) {
  ExpectRect(panel->ScreenRect(), 1500.0f, 860.0f, 400.0f, 200.0f);
  ExpectRect(inner->ScreenRect(), 1510.0f, 870.0f, 380.0f, 180.0f);
}

TEST_F(LayoutTest, HalfSizeScreenHalvesEverythingWhenMatchingWidth) {
  engine.GetInput().SetScreenSize(960, 540);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  ExpectRect(panel->ScreenRect(), 750.0f, 430.0f, 200.0f, 100.0f);
  ExpectRect(inner->ScreenRect(), 755.0f, 435.0f, 190.0f, 90.0f);
}

TEST_F(LayoutTest, WideScreenFollowsTheMatchedAxis) {
  // A phone in landscape: 2340x1080. Matching height keeps scale 1 and widens the canvas.
  engine.GetInput().SetScreenSize(2340, 1080);
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  ExpectRect(panel->ScreenRect(), 1920.0f, 860.0f, 400.0f, 200.0f);
  scaler->matchWidthOrHeight = 0.0f;
  EXPECT_NEAR(canvas->ScaleFactor(), 2340.0f / 1920.0f, 1e-5f);
  scaler->matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(2340.0f / 1920.0f), 1e-5f);
}

TEST_F(LayoutTest, ScaleAppliesAboutThePivotAndToChildren) {
  panel->pivot = {0.5f, 0.5f};
  panel->anchoredPosition = {-220.0f, -120.0f};  // same place as before, pivot at the centre
  panel->transform->SetLocalScale({0.5f, 0.5f, 1.0f});
  ExpectRect(panel->ScreenRect(), 1600.0f, 910.0f, 200.0f, 100.0f);
  ExpectRect(inner->ScreenRect(), 1605.0f, 915.0f, 190.0f, 90.0f);
}

TEST_F(LayoutTest, SetScreenPositionMovesThePivotThere) {
  panel->transform->SetLocalScale({2.0f, 2.0f, 1.0f});
  RectTransform* knob = UiBuilder::CreateRect("Knob", inner->transform, {10.0f, 10.0f});
  knob->SetScreenPosition({1700.0f, 900.0f});
  EXPECT_NEAR(knob->ScreenPosition().x, 1700.0f, 1e-3f);
  EXPECT_NEAR(knob->ScreenPosition().y, 900.0f, 1e-3f);
}

}  // namespace
}  // namespace wh
