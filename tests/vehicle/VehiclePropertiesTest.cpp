// A bus's per-level properties on a small bus built in code: the night headlights and the rain
// effects by time of day and weather, the parts of each camera view, the wheel spray's checks,
// the speedometer needle, and the rainy mirrors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/VParticleEffects.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

using Cycle = UiWeatherSelection::DayNightCycle;
using Weather = UiWeatherSelection::Weather;

// Sets the menu's choice for one test and puts the defaults back after it.
struct Selection {
  // Build it before the bus: the choice is then in place when the bus starts, and since locals are
  // destroyed in reverse order it is undone after the bus is gone.
  Selection(Cycle cycle, Weather weather) {
    MainMenuManager::SelectedDayNightCycle = cycle;
    MainMenuManager::SelectedWeather = weather;
  }
  // The menu's fields are static, so without this a rainy night would leak into the tests that
  // make no Selection and expect a dry day.
  ~Selection() {
    MainMenuManager::SelectedDayNightCycle = Cycle::Day;
    MainMenuManager::SelectedWeather = Weather::Dry;
  }
};

// Creates a child and returns it, so that components can be added in the same expression. The
// active flag gives the part a known state before any view or weather is applied.
GameObject* Part(const char* name, Transform* parent, bool active = true) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetActive(active);
  return o;
}

// Every part VehicleProperties knows, with a controller that has no body (it switches itself
// off, so the test sets its speed) and the template of the rain on the glass.
struct PropsBus {
  // Members are initialised in declaration order, so the engine must come before the bus that is
  // created in it.
  Engine engine;
  GameObject* bus = GameObject::Create("Bus");
  Torv_CarControllerV3* controller = nullptr;
  VParticleEffects* effects = nullptr;
  VehicleProperties* props = nullptr;
  // Alpha 0.7 is the value the outside view has to restore, and blue 0.3 shows that fading the
  // glass leaves its colour alone.
  std::shared_ptr<Material> glass = std::make_shared<Material>(Color(0.1f, 0.2f, 0.3f, 0.7f));
  int rainBuilds = 0;

  PropsBus() {
    Log::SetConsoleEnabled(false);
    // Lives until the constructor ends, so that the components wake with their parts already
    // assigned and not half way through the wiring.
    Engine::WakeDeferral together(engine);
    controller = bus->AddComponent<Torv_CarControllerV3>();
    effects = bus->AddComponent<VParticleEffects>();
    props = bus->AddComponent<VehicleProperties>();
    Transform* t = bus->transform;
    auto* body = Part("Body", t)->AddComponent<MeshRenderer>();
    body->SetSharedMaterials({std::make_shared<Material>(), glass});
    props->vehicleBody = body;
    // The glass sits in the second material slot, hence index 1; slot 0 is a plain body material.
    props->glassMaterialIndex = 1;
    props->_driver = Part("Driver", t);
    // The inside steering wheel hangs under an inactive cab, because it is the wheel's parent that
    // the views switch, not the wheel itself.
    props->_steeringInt = Part("Wheel", Part("Cab", t, false)->transform);
    props->_steerExt = Part("WheelExt", t);
    // The mirror test looks up "LeftMirror/Glass" and "RightMirror/Glass" below this node, so the
    // names and nesting must stay as they are.
    GameObject* mirrors = Part("SideMirrors", t, false);
    for (const char* side : {"LeftMirror", "RightMirror"})
      Part("Glass", Part(side, mirrors->transform)->transform)->AddComponent<MeshRenderer>();
    props->_sideMirrors = mirrors;
    props->_lights = Part("Lights", t);
    props->_exteriorBody = Part("Hull", t);
    props->_singleBusBody = Part("SingleBody", t, false);
    props->_headLightEffect = Part("HeadLights", t, false);
    props->_busBodyParent = Part("BodyParent", t)->transform;
    // The builder runs when the template is instantiated, so the counter tells how many rain
    // objects were made. It captures this, so a PropsBus must not be copied or moved.
    props->_rsPrefab = Prefab("Rain", [this] {
      ++rainBuilds;
      return GameObject::Create("RainOnGlass");
    });
    // Both sets start inactive, so a set found active was switched on by the properties component.
    for (auto* set : {&props->_dayFourWheelsRainPS, &props->_nightFourWheelsRainPS}) {
      for (int i = 0; i < 2; ++i) {
        auto* ps = Part("Spray", t, false)->AddComponent<ParticleSystem>();
        // With play on awake and looping both off, a spray seen looping later can only have been
        // started by the spray check.
        ps->playOnAwake = false;
        ps->looping = false;
        set->emplace_back(ps);
      }
    }
    Transform* needle = Part("Needle", t)->transform;
    // The tilt of 10 and 20 degrees is there to show that the needle turns about z and keeps its
    // other two angles.
    needle->SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
    props->_speedNeedle = needle;
  }
  // Gives false for an empty or dead reference too, so "no such part" and "switched off" look the
  // same. It reads the object's own flag, not that of its parents.
  bool Active(const Ref<GameObject>& o) const { return o && o->ActiveSelf(); }
  // True when no spray in the set is inactive, which an empty set would also satisfy; the
  // constructor puts two in each.
  bool ActiveSet(const std::vector<Ref<ParticleSystem>>& set) const {
    for (const auto& ps : set)
      if (!ps->gameObject->ActiveSelf()) return false;
    return true;
  }
};

TEST(VehiclePropertiesTest, NightLightsTheHeadlightsAndRainAddsTheSprayOfItsTimeAndTheGlassRain) {
  const struct {
    Cycle cycle;
    Weather weather;
  } cases[] = {{Cycle::Day, Weather::Dry},
               {Cycle::Night, Weather::Dry},
               {Cycle::Day, Weather::Rainy},
               {Cycle::Night, Weather::Rainy}};
  for (const auto& c : cases) {
    // Each row gets its own selection and its own bus, as the effects are set up when the bus
    // starts.
    Selection chosen(c.cycle, c.weather);
    PropsBus b;
    b.engine.RunFrame();
    const bool night = c.cycle == Cycle::Night;
    const bool rainy = c.weather == Weather::Rainy;
    SCOPED_TRACE(::testing::Message() << "night " << night << ", rainy " << rainy);
    EXPECT_EQ(b.props->_isRainyMode, rainy);
    EXPECT_EQ(b.Active(b.props->_headLightEffect), night);
    EXPECT_EQ(b.ActiveSet(b.props->_dayFourWheelsRainPS), rainy && !night);
    EXPECT_EQ(b.ActiveSet(b.props->_nightFourWheelsRainPS), rainy && night);
    // Two entries mean that one set was taken over as the working set; both together would give
    // four.
    EXPECT_EQ(b.props->_fourWheelsRainPS.size(), rainy ? 2u : 0u);
    EXPECT_EQ(b.rainBuilds, rainy ? 1 : 0);
    if (rainy) {
      GameObject* rain = b.props->_rainStuff.Get();
      ASSERT_NE(rain, nullptr);
      EXPECT_EQ(rain->transform->Parent(), b.props->_busBodyParent.Get());
      EXPECT_EQ(rain->transform->LocalPosition(), Vector3::Zero());
    } else {
      EXPECT_FALSE(b.props->_rainStuff);
    }
    // Whatever the weather, the glass is clear from inside.
    b.props->ApplyCamChangeSettings(1);
    // The component fades its own copy of the glass. Changing the shared material would alter
    // whatever else uses it.
    EXPECT_EQ(b.glass->color.a, 0.7f) << "the shared glass is left alone";
    EXPECT_EQ(b.props->glassMaterial->color.a, 0.0f);
  }
}

TEST(VehiclePropertiesTest, EachViewShowsItsPartsAndTurnsItsOwnSteeringWheel) {
  // Rain is chosen so that the rain object exists and its visibility can be followed through the
  // views.
  Selection chosen(Cycle::Day, Weather::Rainy);
  PropsBus b;
  b.engine.RunFrame();
  VehicleProperties& p = *b.props;
  ASSERT_NE(p.glassMaterial, nullptr);
  EXPECT_FLOAT_EQ(p.orgGlassColorAlpha, 0.7f);
  const struct {
    int view;
    bool driver;
  } views[] = {{1, false}, {2, true}, {0, true}, {2, true}, {1, false}, {0, true}};
  // View 2 is entered from 1 and from 0, and view 0 from 2 and from 1, so a part left over from
  // the previous view would show up.
  for (const auto& v : views) {
    p.ApplyCamChangeSettings(v.view);
    // Views 1 and 2 both count as inside. They differ in the driver, who is hidden in view 1.
    const bool inside = v.view != 0;
    SCOPED_TRACE(::testing::Message() << "view " << v.view);
    EXPECT_EQ(p.glassMaterial->color.a, inside ? 0.0f : 0.7f);
    EXPECT_FLOAT_EQ(p.glassMaterial->color.b, 0.3f);
    EXPECT_EQ(b.Active(p._rainStuff), inside);
    EXPECT_EQ(b.Active(p._driver), v.driver);
    EXPECT_EQ(b.Active(p._singleBusBody), inside);
    EXPECT_EQ(b.Active(p._sideMirrors), inside);
    EXPECT_EQ(b.Active(p._lights), !inside);
    EXPECT_EQ(b.Active(p._exteriorBody), !inside);
    EXPECT_EQ(p._steeringInt->transform->Parent()->gameObject->ActiveSelf(), inside);
    EXPECT_EQ(b.Active(p._steerExt), !inside);
    // The effects component turns a single wheel, so each view must hand it the visible one with
    // that wheel's own range: 600 degrees inside, 200 outside.
    EXPECT_EQ(b.effects->steeringWheel, (inside ? p._steeringInt : p._steerExt).Get()->transform);
    EXPECT_EQ(b.effects->degreesOfRotation, inside ? 600.0f : 200.0f);
  }
}

// A bus with none of the optional parts still starts, switches views and reads its speed.
TEST(VehiclePropertiesTest, ABareBusSkipsWhatItLacks) {
  // Night and rain together make the bus ask for its headlights, sprays and rain template, none of
  // which it has.
  Selection chosen(Cycle::Night, Weather::Rainy);
  Engine engine;
  auto* props = GameObject::Create("Bare")->AddComponent<VehicleProperties>();
  engine.RunFrame();
  for (int view : {1, 2, 0}) props->ApplyCamChangeSettings(view);
  // Filling the timer makes the spray check due in the next frame, so it too runs without any
  // sprays.
  props->_delayInPSCheck = VehicleProperties::kSprayCheckDelay;
  engine.RunFrame();
  EXPECT_FALSE(props->_rainWheelPSActive);
  EXPECT_EQ(props->glassMaterial, nullptr);
}

TEST(VehiclePropertiesTest, TheNeedleTurnsSixDegreesPerMetrePerSecondUpToFullScale) {
  PropsBus b;
  b.engine.RunFrame();
  // The sign of the speed is ignored, so 10 and -10 both give -60. At 46 the result is 46 * 6 =
  // 276, just inside the scale, while 80 would give 480 and stops at 280.
  const std::pair<float, float> cases[] = {
      {0.0f, 0.0f}, {10.0f, -60.0f}, {-10.0f, -60.0f}, {46.0f, -276.0f}, {80.0f, -280.0f}};
  Transform* needle = b.props->_speedNeedle.Get();
  for (const auto& [speed, angle] : cases) {
    EXPECT_FLOAT_EQ(VehicleProperties::NeedleAngle(speed), angle) << speed << " m/s";
    b.controller->m_speed = speed;
    b.engine.RunFrame();
    const Vector3 e = needle->LocalEulerAngles();
    // Euler angles may be read back as 300 instead of -60, so the difference is wrapped before it
    // is compared.
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, angle), 0.0f, 1e-3f) << speed << " m/s";
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, 10.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, 20.0f), 0.0f, 1e-3f);
  }
}

// Every check 0.2 s apart: above 2.5 m/s the spray starts looping; at 5 m/s or less a running
// spray stops looping, so between the two it goes on and off at alternate checks.
TEST(VehiclePropertiesTest, TheWheelSprayStartsAboveWalkingPaceAndRunsOutBelowFiveMetres) {
  Selection chosen(Cycle::Night, Weather::Rainy);
  PropsBus b;
  b.engine.RunFrame();
  // The rows build on each other. The first 3 m/s starts the spray and the second stops it,
  // because a running spray needs more than 5; exactly 5 also stops it. Reversing at 3 m/s behaves
  // like driving forwards.
  const struct {
    float speed;
    bool on;
  } checks[] = {{1.0f, false}, {3.0f, true},  {3.0f, false}, {8.0f, true},
                {8.0f, true},  {5.0f, false}, {-3.0f, true}, {-3.0f, false}};
  for (const auto& c : checks) {
    b.controller->m_speed = c.speed;
    // Makes a check due in each row's frame instead of waiting 0.2 s.
    b.props->_delayInPSCheck = VehicleProperties::kSprayCheckDelay;
    b.engine.RunFrame();
    EXPECT_EQ(b.props->_rainWheelPSActive, c.on) << c.speed << " m/s";
    for (const auto& ps : b.props->_nightFourWheelsRainPS) {
      EXPECT_EQ(ps->looping, c.on) << c.speed << " m/s";
      // Playing is checked only while the spray is on: with looping off, a spray may still be
      // running out its last drops.
      if (c.on) {
        EXPECT_TRUE(ps->IsPlaying());
      }
    }
  }
  // Between checks nothing changes.
  b.controller->m_speed = 9.0f;
  // The last row left the spray off and 9 m/s would start it, but with the timer at zero a single
  // frame does not reach the next check.
  b.props->_delayInPSCheck = 0.0f;
  b.engine.RunFrame();
  EXPECT_FALSE(b.props->_rainWheelPSActive);
}

TEST(VehiclePropertiesTest, RainyMirrorsGetTheirMaterialsOnTheGlass) {
  PropsBus b;
  b.engine.RunFrame();
  auto left = std::make_shared<Material>(Color::White(), "LeftRain");
  auto right = std::make_shared<Material>(Color::White(), "RightRain");
  b.props->RainSettingsForMirrors(left, right);
  Transform* mirrors = b.props->_sideMirrors->transform;
  // Compares pointers, so the glass must carry the very material that was passed in, not a copy.
  EXPECT_EQ(mirrors->Find("LeftMirror/Glass")->GetComponent<MeshRenderer>()->SharedMaterial(),
            left);
  EXPECT_EQ(mirrors->Find("RightMirror/Glass")->GetComponent<MeshRenderer>()->SharedMaterial(),
            right);
}

TEST(VehiclePropertiesTest, TheCameraHeightNodeMovesAlongItsOwnUp) {
  PropsBus b;
  Transform* height = GameObject::Create("CamTargetY", b.bus->transform)->transform;
  height->SetLocalPosition({0.0f, 1.0f, 0.0f});
  // Rolled by 90 degrees, the node's up points along the bus's negative x. An offset of 2
  // therefore takes it from (0, 1, 0) to about (-2, 1, 0), with the height unchanged.
  height->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  b.props->_camTargetY = height;
  b.props->SetCamTargetYOffset(2.0f);
  const Vector3 moved = height->Position() - Vector3(0.0f, 1.0f, 0.0f);
  EXPECT_LT((moved - height->Up() * 2.0f).Magnitude(), 1e-5f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-5f) << "its up is the bus's side, not the world's";
  EXPECT_EQ(b.props->GetCamTargetY(), height);
}

}  // namespace
}  // namespace wh
