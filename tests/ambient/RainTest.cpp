// Rain at the camera and under cover, on a bare rig and a bus with two mirrors: nothing changes
// in dry weather; in the rain the streaks, ripples and rainy mirrors come on, and a cover
// volume hides the camera's rain while the camera's sensor is inside it.
#include <gtest/gtest.h>

#include <memory>

#include "ambient/RainCamSettings.h"
#include "ambient/Shadow.h"
#include "content/environment/RainEffects.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

using Weather = UiWeatherSelection::Weather;

struct RainScene {
  Engine engine;
  std::shared_ptr<Material> dryGlass = std::make_shared<Material>(Color::White(), "Mirror");
  GameObject* bus = GameObject::Create("Bus");
  MeshRenderer* mirrorGlass[2] = {};
  GameObject* cover = nullptr;
  GameObject* rig = nullptr;
  RainCamSettings* rain = nullptr;

  explicit RainScene(Weather weather) {
    Log::SetConsoleEnabled(false);
    MainMenuManager::SelectedWeather = weather;
    GameObject::Create("SceneManager")->AddComponent<Torv_SceneManager>();
    GameObject* mirrors = GameObject::Create("SideMirrors", bus->transform);
    int i = 0;
    for (const char* side : {"LeftMirror", "RightMirror"}) {
      GameObject* mirror = GameObject::Create(side, mirrors->transform);
      mirrorGlass[i] = GameObject::Create("Glass", mirror->transform)->AddComponent<MeshRenderer>();
      mirrorGlass[i++]->SetSharedMaterial(dryGlass);
    }
    bus->transform->SetPosition({0.0f, 0.4f, 0.0f});
    bus->AddComponent<VehicleProperties>()->_sideMirrors = mirrors;
    Torv_SceneManager::Instance()->activePlayerVehicle = bus->transform;
    // A roof 30 m ahead, 6 m by 4 m by 8 m.
    cover = BuildRainCover(nullptr, {0.0f, 2.0f, 30.0f}, {6.0f, 4.0f, 8.0f});
    rig = GameObject::Create("Rig");
    rig->transform->SetPosition({0.0f, 2.0f, 0.0f});
    rig->SetActive(false);
    rain = BuildCameraRain(rig);
    engine.RunFrame();
    rig->SetActive(true);
    engine.RunFrame();
  }
  ~RainScene() { MainMenuManager::SelectedWeather = Weather::Dry; }

  bool Shown(const Ref<GameObject>& o) const { return o.Get()->ActiveInHierarchy(); }
  GameObject* Drips() const { return cover->transform->Find("Roof Drips")->gameObject; }
  void MoveRigTo(const Vector3& at) {
    rig->transform->SetPosition(at);
    engine.RunFor(0.2);
  }
};

TEST(RainCamSettings, DryWeatherLeavesEverythingAsItWas) {
  RainScene s(Weather::Dry);
  EXPECT_FALSE(s.Shown(s.rain->RainPS));
  EXPECT_FALSE(s.Shown(s.rain->RainRipples));
  EXPECT_FALSE(s.cover->ActiveSelf());
  for (MeshRenderer* glass : s.mirrorGlass) EXPECT_EQ(glass->SharedMaterial(), s.dryGlass);
  // The camera passing where the roof stands brings nothing back.
  s.MoveRigTo({0.0f, 2.0f, 30.0f});
  EXPECT_FALSE(s.Shown(s.rain->RainPS));
  EXPECT_FALSE(s.Drips()->ActiveSelf());
}

TEST(RainCamSettings, RainShowsStreaksRipplesAndRainyMirrors) {
  RainScene s(Weather::Rainy);
  EXPECT_TRUE(s.Shown(s.rain->RainPS));
  EXPECT_TRUE(s.Shown(s.rain->RainRipples));
  EXPECT_TRUE(s.cover->ActiveSelf());
  EXPECT_EQ(s.mirrorGlass[0]->SharedMaterial(), s.rain->leftRainMirror);
  EXPECT_EQ(s.mirrorGlass[1]->SharedMaterial(), s.rain->rightRainMirror);
  // The ripples keep to the bus's height whatever the camera's.
  auto* ripples = s.rain->RainRipples.Get()->GetComponent<Shadow>();
  EXPECT_EQ(ripples->yPosFollow.Get(), s.bus->transform);
  s.MoveRigTo({5.0f, 7.0f, -3.0f});
  EXPECT_NEAR(ripples->transform->Position().y, 0.4f + ripples->positionOffset.y, 1e-4f);
  // Streaks are falling in front of the camera.
  auto* streaks = s.rain->RainPS.Get()->GetComponentInChildren<ParticleSystem>();
  ASSERT_GT(streaks->ParticleCount(), 100u);
  EXPECT_LT(streaks->Particles().front().velocity.y, -5.0f);
}

TEST(RainColEnv, TheCameraUnderCoverSeesNoRainUntilItLeaves) {
  RainScene s(Weather::Rainy);
  // The place's own rain shows from the start, until the camera first leaves.
  EXPECT_TRUE(s.Drips()->ActiveSelf());
  s.MoveRigTo({0.0f, 2.0f, 29.0f});
  EXPECT_FALSE(s.Shown(s.rain->RainPS));
  EXPECT_FALSE(s.Shown(s.rain->RainRipples));
  EXPECT_TRUE(s.Drips()->ActiveSelf());
  // Moving about inside changes nothing.
  s.MoveRigTo({1.0f, 2.5f, 32.0f});
  EXPECT_FALSE(s.Shown(s.rain->RainPS));
  s.MoveRigTo({0.0f, 2.0f, 45.0f});
  EXPECT_TRUE(s.Shown(s.rain->RainPS));
  EXPECT_TRUE(s.Shown(s.rain->RainRipples));
  EXPECT_FALSE(s.Drips()->ActiveSelf());
}

}  // namespace
}  // namespace wh
