// A traffic vehicle's livery is drawn each time it is enabled: a texture from its list on every
// body renderer, the highlight colour of the selected time of day, and on a bike one new rider.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ambient/TrafficVehicleReskin.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

using Cycle = UiWeatherSelection::DayNightCycle;

// The two colours differ in every channel, so a reskin that takes the wrong time of day fails the
// comparison.
const Color kDay{0.5f, 0.5f, 0.5f};
const Color kNight{0.1f, 0.1f, 0.2f};

class TrafficVehicleReskinTest : public ::testing::Test {
 protected:
  // The selected time of day is static state that outlives a test, so without this reset a night
  // left here would leak into later tests.
  void TearDown() override { MainMenuManager::ResetSelection(); }

  // A car with two body renderers sharing one paint, its reskin set up while it is inactive,
  // as the traffic keeps its pool.
  TrafficVehicleReskin* Car(int textures) {
    car_ = GameObject::Create("Car");
    // The car goes inactive before the component is added, so nothing is drawn while the lists and
    // colours are still unset; the first draw waits for Enable().
    car_->SetActive(false);
    paint_ = std::make_shared<Material>(Color::White(), "Paint");
    paint_->mainTexture = original_;
    auto* reskin = car_->AddComponent<TrafficVehicleReskin>();
    for (const char* part : {"Hull", "Bonnet"}) {
      auto* renderer = GameObject::Create(part, car_->transform)->AddComponent<MeshRenderer>();
      renderer->SetSharedMaterial(paint_);
      reskin->_bodyMesh.push_back(renderer);
    }
    // Each texture is a separate object of the same size, so the tests tell liveries apart by
    // pointer alone.
    for (int i = 0; i < textures; ++i)
      reskin->bodyTexures.push_back(std::make_shared<Texture2D>(2, 2));
    reskin->_dayColor = kDay;
    reskin->_nightColor = kNight;
    return reskin;
  }
  void Enable() {
    // Switching off first makes the next line a real transition even for a car that is already
    // active; without it a second call would enable nothing.
    car_->SetActive(false);
    car_->SetActive(true);
    engine_.RunFrame();
  }

  Engine engine_;
  GameObject* car_ = nullptr;
  std::shared_ptr<Material> paint_;
  std::shared_ptr<Texture2D> original_ = std::make_shared<Texture2D>(1, 1);
};

TEST_F(TrafficVehicleReskinTest, EveryBodyRendererTakesATextureOfTheListAndTheTimeOfDaysColour) {
  struct Case {
    Cycle cycle;
    int textures;
    Color spec;
  };
  // The case with no textures runs at night to show that the colour is still applied when there is
  // no livery to pick.
  for (const Case& c : {Case{Cycle::Day, 3, kDay}, Case{Cycle::Night, 3, kNight},
                        Case{Cycle::Night, 0, kNight}, Case{Cycle::Day, 1, kDay}}) {
    MainMenuManager::SelectedDayNightCycle = c.cycle;
    TrafficVehicleReskin* reskin = Car(c.textures);
    Enable();
    // The first renderer's texture is the reference for the rest, so two renderers drawing
    // separately from the list would disagree.
    const std::shared_ptr<Texture2D> first = reskin->_bodyMesh[0]->GetMaterial()->mainTexture;
    for (MeshRenderer* renderer : reskin->_bodyMesh) {
      const Material* m = renderer->GetMaterial();
      EXPECT_EQ(m->GetColor("_SpecColor"), c.spec) << c.textures;
      EXPECT_EQ(m->mainTexture, first) << "one livery for the whole body";
      if (c.textures == 0) {
        EXPECT_EQ(m->mainTexture, original_) << "an empty list changes no texture";
      } else {
        const auto& list = reskin->bodyTexures;
        EXPECT_NE(std::find(list.begin(), list.end(), m->mainTexture), list.end());
      }
    }
  }
}

TEST_F(TrafficVehicleReskinTest, EnabledAgainItPicksAgainAndFollowsTheTimeOfDay) {
  TrafficVehicleReskin* reskin = Car(3);
  std::set<Texture2D*> worn;
  // With even, independent picks, the chance that twenty draws miss one of three liveries is about
  // 3 * (2/3)^20, or 0.0009.
  for (int i = 0; i < 20; ++i) {
    // Day and night alternate, so a colour kept from the previous enable is wrong on the next one.
    MainMenuManager::SelectedDayNightCycle = i % 2 ? Cycle::Night : Cycle::Day;
    Enable();
    const Material* m = reskin->_bodyMesh[1]->GetMaterial();
    worn.insert(m->mainTexture.get());
    EXPECT_EQ(m->GetColor("_SpecColor"), i % 2 ? kNight : kDay) << i;
  }
  EXPECT_EQ(worn.size(), 3u) << "twenty enables wear every livery of three";
}

TEST_F(TrafficVehicleReskinTest, ABikeHasExactlyOneRiderAfterTwoEnablesSeatedAtTheSlot) {
  TrafficVehicleReskin* reskin = Car(0);
  GameObject* slot = GameObject::Create("RiderSlot", car_->transform);
  slot->transform->SetLocalPosition({0.0f, 0.5f, -0.2f});
  reskin->_isBike = true;
  reskin->_riderSpawnPos = slot->transform;
  for (const char* name : {"Rider A", "Rider B"})
    reskin->_riders.emplace_back(name, [name] { return GameObject::Create(name); });
  // The car moves after the slot is placed, which puts the slot at (10, 0.5, 4.8); a rider left at
  // the world origin or at the car's own origin fails the distance check.
  car_->transform->SetPosition({10.0f, 0.0f, 5.0f});
  Enable();
  Enable();
  int riders = 0;
  for (Transform* child : car_->transform->Children()) {
    // The trailing space in the prefix matters: it leaves out "RiderSlot", which is also a child
    // of the car, as well as the body parts.
    if (child->gameObject->name.rfind("Rider ", 0) != 0) continue;
    ++riders;
    EXPECT_EQ(child->gameObject, reskin->_preSpawnedRider);
    EXPECT_LT(Vector3::Distance(child->Position(), slot->transform->Position()), 1e-4f);
  }
  EXPECT_EQ(riders, 1);
}

}  // namespace
}  // namespace wh
