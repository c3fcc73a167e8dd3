// The bus's lamps: a blinking side toggles every indicatorBlinkDelay seconds, a new command
// first puts every indicator out, "all" restarts both sides from dark, the brake glows brighten
// while braking and the reverse glows light in reverse.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "vehicle/IndicatorArrows.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VParticleEffects.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

struct Lamps {
  Engine engine;
  GameObject* bus = GameObject::Create("Bus");
  VParticleEffects* effects = bus->AddComponent<VParticleEffects>();

  Lamps() {
    for (auto* side : {&effects->leftIndicators, &effects->rightIndicators, &effects->brakeLights})
      for (int i = 0; i < 2; ++i) {
        auto* flare = GameObject::Create("Glow", bus->transform)->AddComponent<LensFlare>();
        flare->brightness = 0.0f;
        side->push_back(flare);
      }
    engine.RunFrame();
  }
  // The side's brightness, checked to be the same on every flare of it.
  float Side(const std::vector<LensFlare*>& flares) const {
    for (LensFlare* f : flares) EXPECT_EQ(f->brightness, flares[0]->brightness);
    return flares[0]->brightness;
  }
  float Left() const { return Side(effects->leftIndicators); }
  float Right() const { return Side(effects->rightIndicators); }
};

TEST(VParticleEffectsTest, ASideBlinksAtItsDelayAndACommandPutsTheOtherOut) {
  Lamps l;
  l.effects->indicatorBlinkDelay = 0.5f;
  l.effects->PlayLeftIndicator();
  EXPECT_EQ(l.Left(), 1.0f);
  EXPECT_EQ(l.Right(), 0.0f);
  // One toggle per delay: dark after 0.5 s, lit after 1 s.
  const struct {
    double after;
    float left;
  } steps[] = {{0.3, 1.0f}, {0.3, 0.0f}, {0.5, 1.0f}, {0.5, 0.0f}};
  for (const auto& s : steps) {
    l.engine.RunFor(s.after);
    EXPECT_EQ(l.Left(), s.left);
    EXPECT_EQ(l.Right(), 0.0f);
  }
  l.engine.RunFor(0.5);
  ASSERT_EQ(l.Left(), 1.0f);
  l.effects->PlayRightIndicator();
  EXPECT_EQ(l.Left(), 0.0f);
  EXPECT_EQ(l.Right(), 1.0f);
  l.engine.RunFor(0.6);
  EXPECT_EQ(l.Left(), 0.0f);
  EXPECT_EQ(l.Right(), 0.0f);
}

TEST(VParticleEffectsTest, AllRestartsBothFromDarkAndOffStopsTheBlinking) {
  Lamps l;
  l.effects->PlayLeftIndicator();
  l.engine.RunFor(0.6);  // left dark, mid-blink
  l.effects->PlayAllIndicators();
  EXPECT_EQ(l.Left(), 1.0f);
  EXPECT_EQ(l.Right(), 1.0f);
  // A glow dimmed by something else counts as dark: the next toggle lights it fully.
  l.effects->leftIndicators[1]->brightness = 0.4f;
  l.engine.RunFor(0.6);
  EXPECT_EQ(l.effects->leftIndicators[1]->brightness, 1.0f);
  l.effects->leftIndicators[1]->brightness = 0.0f;
  EXPECT_EQ(l.Left(), 0.0f);
  EXPECT_EQ(l.Right(), 0.0f);
  l.engine.RunFor(0.5);
  EXPECT_EQ(l.Left(), 1.0f);
  l.effects->OffAllIndicators();
  EXPECT_FALSE(l.effects->IndicatorsBlinking());
  l.engine.RunFor(1.2);
  EXPECT_EQ(l.Left(), 0.0f);
  EXPECT_EQ(l.Right(), 0.0f);
}

TEST(VParticleEffectsTest, BrakeGlowsBrightenWhileBrakingAndReverseGlowsLightInReverse) {
  Engine engine;
  GameObject* bus = GameObject::Create("Bus");
  auto* controller = bus->AddComponent<Torv_CarControllerV3>();
  auto* input = bus->AddComponent<VehicleInput>();
  input->SetEnabled(false);  // the test writes the controller's inputs itself
  auto* effects = bus->AddComponent<VParticleEffects>();
  auto* brake = GameObject::Create("Brake", bus->transform)->AddComponent<LensFlare>();
  auto* reverse = GameObject::Create("Reverse", bus->transform)->AddComponent<LensFlare>();
  effects->brakeLights.push_back(brake);
  effects->reverseLights.push_back(reverse);
  const struct {
    float brake, throttle, gear;
    float brakeGlow, reverseGlow;
  } steps[] = {{1.0f, 0.0f, 1.0f, 1.0f, 0.0f},   {0.05f, 0.5f, 1.0f, 0.6f, 0.0f},
               {0.2f, 0.0f, -1.0f, 1.0f, 1.0f},  // reverse gear in, standing
               {0.0f, -0.4f, -1.0f, 0.6f, 1.0f}, {0.0f, -0.3f, 0.0f, 0.6f, 1.0f},
               {0.0f, 0.0f, 0.0f, 0.6f, 0.0f}};
  for (const auto& s : steps) {
    controller->brakeInput = s.brake;
    controller->throttleInput = s.throttle;
    input->inputs.gearInput = s.gear;
    engine.RunFrame();
    EXPECT_EQ(brake->brightness, s.brakeGlow) << s.brake;
    EXPECT_EQ(reverse->brightness, s.reverseGlow) << s.throttle << " " << s.gear;
  }
}

// Every command reaches the display's arrows; the lamps follow left, right, hazard and off.
TEST(VParticleEffectsTest, TheRegistrysCommandsDriveTheLampsAndTheArrows) {
  struct Arrows : IndicatorArrows {
    std::vector<Torv_SceneManager::Indicator> shown;
    void BlinkArrow(Torv_SceneManager::Indicator indicator) override { shown.push_back(indicator); }
  } arrows;
  IndicatorArrows::Install(&arrows);
  Lamps l;
  Torv_SceneManager* registry = Torv_SceneManager::Instance();
  registry->vParticle = l.effects;
  using Ind = Torv_SceneManager::Indicator;
  const struct {
    Ind command;
    float left, right;
  } steps[] = {{Ind::left, 1.0f, 0.0f}, {Ind::right, 0.0f, 1.0f}, {Ind::all, 1.0f, 1.0f},
               {Ind::off, 0.0f, 0.0f},  {Ind::all, 1.0f, 1.0f},   {Ind::all, 0.0f, 0.0f},
               {Ind::right, 0.0f, 1.0f}};
  std::vector<Ind> sent;
  for (const auto& s : steps) {
    registry->GetIndicatorInput(s.command);
    sent.push_back(s.command);
    l.engine.RunFor(0.2);
    EXPECT_EQ(l.Left(), s.left) << static_cast<int>(s.command);
    EXPECT_EQ(l.Right(), s.right) << static_cast<int>(s.command);
  }
  EXPECT_EQ(arrows.shown, sent);
  IndicatorArrows::Uninstall(&arrows);
}

}  // namespace
}  // namespace wh
