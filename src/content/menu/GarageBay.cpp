/*
 * Builds the garage in two halves that meet in the menu object. BuildGarageBay makes the vehicle
 * manager, the three points of the drive path, the close-up camera and one still bus per prefab
 * name. BuildGarageControls makes the panel's widgets and then hands them to that manager. The bay
 * has to be built first for the two to be joined, since the controls read the manager and the
 * garage camera from the menu while they are built.
 */
#include "content/menu/GarageBay.h"

#include <cctype>
#include <string>
#include <vector>

#include "content/menu/GarageFleet.h"
#include "content/menu/MenuStyle.h"
#include "content/ui/UiFactory.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/BusSettings.h"
#include "menu/GarageCamUiDrag.h"
#include "menu/GarageCamera.h"
#include "menu/MainMenuFlow.h"
#include "menu/MenuVehicleIndicator.h"
#include "menu/MenuVehicleMove.h"
#include "menu/VehicleManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicle/V_Audio.h"

namespace wh {
namespace {

using namespace menu_style;

// The kerb lane runs along z; buses arrive from behind the terminal and leave ahead of it.
constexpr float kLaneX = 0.5f;
// Buses start at z = -40, are shown at z = 0 and leave at z = 40.
constexpr float kPathHalfLength = 40.0f;

Transform* Point(const char* name, Transform* parent, float z) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetPosition({kLaneX, 0.0f, z});
  return o->transform;
}

// A bus braking to a stop dips its nose (driving forward) or its tail (reversing), then settles.
std::shared_ptr<AnimatorController> StopAnimations() {
  // Built on the first call and returned again by later ones, so all buses share one controller
  // and a change to it reaches each of them.
  static const std::shared_ptr<AnimatorController> controller = [] {
    // With sign 1 the pitch goes 0, 1.6, -0.6, 0 degrees over one second; sign -1 mirrors it. The
    // keys address the child "Model", not the bus's root, which is why ShownBus adds an animator
    // only where that child exists.
    auto rock = [](const char* name, float sign) {
      auto clip = std::make_shared<AnimationClip>(name);
      clip->Key(AnimatedProperty::Rotation, 0.0f, Vector3{0.0f, 0.0f, 0.0f}, "Model")
          .Key(AnimatedProperty::Rotation, 0.35f, Vector3{1.6f * sign, 0.0f, 0.0f}, "Model")
          .Key(AnimatedProperty::Rotation, 0.7f, Vector3{-0.6f * sign, 0.0f, 0.0f}, "Model")
          .Key(AnimatedProperty::Rotation, 1.0f, Vector3{0.0f, 0.0f, 0.0f}, "Model");
      return clip;
    };
    // The default state plays a clip without keys, so a bus stands level until one of the stop
    // states is asked for.
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", std::make_shared<AnimationClip>("Idle"))
        .AddState("StopForward", rock("StopForward", 1.0f))
        .AddState("StopReverse", rock("StopReverse", -1.0f))
        .SetDefaultState("Idle");
    return c;
  }();
  return controller;
}

// A shown bus blinks both indicators together: they move under one parent that blinks.
void AddHazardLights(GameObject& bus) {
  // A bus without this child simply gets no blinker.
  Transform* lamps = bus.transform->Find("Model/Lamps");
  if (!lamps) return;
  GameObject* hazards = GameObject::Create("HazardLights", lamps);
  for (const char* side : {"IndicatorsLeft", "IndicatorsRight"}) {
    if (Transform* t = lamps->Find(side)) {
      t->SetParent(hazards->transform, false);
      // Only the shared parent is switched by the blinker; a lamp left inactive itself would stay
      // dark even while its parent is on.
      t->gameObject->SetActive(true);
    }
  }
  auto* blink = bus.AddComponent<MenuVehicleIndicator>();
  blink->_indicatorsParent = hazards;
  blink->_blinkDelay = 0.5f;
}

// Makes one bus for display and returns the component that drives it along the path, or null when
// the prefab can't be instantiated. Lamps, wheels and body model are each optional: a bus lacking
// one loses only that effect.
MenuVehicleMove* ShownBus(const std::string& name, Transform* container, Transform* at) {
  GameObject* bus =
      Engine::Current().Instantiate(BusPrefab(name), at->Position(), Quaternion::Identity());
  if (!bus) return nullptr;
  bus->transform->SetParent(container, true);
  // A kinematic body ignores gravity and forces, so the bus stays where its transform is put.
  if (auto* body = bus->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
  // No driver and no engine running: a bus's sounds go to the vehicle group, which no menu
  // slider reaches, so the garage is heard through the music and the panels only.
  if (auto* sounds = bus->GetComponent<V_Audio>()) sounds->SetEnabled(false);
  auto* move = bus->AddComponent<MenuVehicleMove>();
  if (Transform* meshes = bus->transform->Find("WheelMeshes"))
    for (int i = 0; i < meshes->ChildCount(); ++i) move->_myTyres.emplace_back(meshes->GetChild(i));
  AddHazardLights(*bus);
  if (bus->transform->Find("Model")) {
    auto* animator = bus->AddComponent<Animator>();
    animator->controller = StopAnimations();
    move->_animator = animator;
  }
  return move;
}

}  // namespace

// A space goes in only where an upper-case letter follows a lower-case one, so a run of capitals
// stays together: "CityBusXL" reads "CITY BUS XL". An empty name gives an empty string.
std::string BusDisplayName(std::string_view name) {
  std::string shown;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // The casts are needed because the cctype functions are undefined for negative char values,
    // which bytes outside ASCII may have.
    const bool wordStart = std::isupper(static_cast<unsigned char>(c)) && i > 0 &&
                           std::islower(static_cast<unsigned char>(name[i - 1]));
    if (wordStart) shown += ' ';
    shown += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return shown;
}

namespace {

// The panel's parts as the manager holds them.
struct GaragePanelParts {
  // Collected here first, not written straight into the manager, so that the panel can be built
  // when there is no manager.
  Ref<Image> _brakingBar, _steeringBar, _powerBar;
  Ref<Text> _brakeTxt, _steerTxt, _powerTxt;
  Ref<Text> _selectBtnText, _priceTxt, _unlockedBusesTxt, _busNameTxt;
  Ref<GameObject> _buyBtn, _lockedLabel, _selectBtn, _notEnoughCoinsPanel;

  // Copies each handle by hand; a widget added to the struct has to be added here too, or the
  // manager never receives it.
  void WireInto(VehicleManager& v) const {
    v._busNameTxt = _busNameTxt;
    v._brakingBar = _brakingBar;
    v._steeringBar = _steeringBar;
    v._powerBar = _powerBar;
    v._brakeTxt = _brakeTxt;
    v._steerTxt = _steerTxt;
    v._powerTxt = _powerTxt;
    v._selectBtnText = _selectBtnText;
    v._priceTxt = _priceTxt;
    v._unlockedBusesTxt = _unlockedBusesTxt;
    v._buyBtn = _buyBtn;
    v._lockedLabel = _lockedLabel;
    v._selectBtn = _selectBtn;
    v._notEnoughCoinsPanel = _notEnoughCoinsPanel;
  }
};

// The close-up rig: a pivot and its camera, over the shown bus, drawing over the menu's camera
// while the vehicle view is on.
void BuildGarageCamera(MainMenuFlow& menu, Transform* world) {
  // A fixed point 1.6 units above the display point, not a child of a bus, so the view keeps its
  // aim while the buses change.
  GameObject* target = GameObject::Create("GarageCamTarget", world);
  target->transform->SetPosition({kLaneX, 1.6f, 0.0f});
  target->transform->SetRotation(Quaternion::Euler(0.0f, 120.0f, 0.0f));
  GameObject* rig = GameObject::Create("GarageCamera", world);
  auto* cam = rig->AddComponent<GarageCamera>();
  GameObject* pivot = GameObject::Create("Pivot", rig->transform);
  GameObject* view = GameObject::Create("Camera", pivot->transform);
  auto* camera = view->AddComponent<Camera>();
  camera->depth = 1.0f;
  camera->farClipPlane = 400.0f;
  cam->pivot = pivot->transform;
  cam->thisCam = camera;
  // All three targets are the same fixed object, as there is no driven car to follow here.
  cam->dynamicTarget = target->transform;
  cam->staticTarget = target->transform;
  cam->playerCar = target->transform;
  cam->TPSDistance = 11.0f;
  cam->TPSHeight = 2.5f;
  cam->isRendering = false;
  // The rig starts switched off in both places, the flag above and the camera's object, so the two
  // agree from the start.
  view->SetActive(false);
  menu._garageCamera = cam;
}

}  // namespace

VehicleManager* BuildGarageBay(MainMenuFlow& menu, Transform* world) {
  GameObject* container = GameObject::Create("PlayerBuses", world);
  menu._playerBusesContainer = container;
  auto* manager = container->AddComponent<VehicleManager>();
  menu._vehicleManager = manager;
  // The points come before the buses, because the loop below reads the display point to place each
  // one.
  manager->_busMoveStartPoint = Point("BusMoveStartPoint", world, -kPathHalfLength);
  manager->_busOnScreenPoint = Point("BusOnScreenPoint", world, 0.0f);
  manager->_busMoveEndPoint = Point("BusMoveEndPoint", world, kPathHalfLength);
  BuildGarageCamera(menu, world);
  const std::vector<std::string> buses = BusPrefabNames();
  for (const GarageBusFigures& f : LoadGarageFigures(buses)) {
    // The four lists share one index per bus. A bus that failed to load is still entered, as null,
    // so that the specs, prices and names after it keep matching their vehicles.
    manager->_allVehicles.emplace_back(
        ShownBus(f.name, container->transform, manager->_busOnScreenPoint.Get()));
    manager->_vehicleSpecs.push_back(SpecsFrom(f));
    manager->_vehiclePrices.push_back(f.price);
    manager->_vehicleNames.push_back(BusDisplayName(f.name));
  }
  return manager;
}

void BuildGarageControls(MainMenuFlow& menu, GameObject* panel) {
  // The controls stand without a bay too (a menu built without its scenery): the buttons find
  // the manager when pressed.
  GaragePanelParts parts;
  // Points at a local that ends with this function, so no button callback may capture it; they
  // capture the menu instead.
  GaragePanelParts* m = &parts;
  MainMenuFlow* flow = &menu;
  // Wraps a manager call for use as a click handler. The manager is looked up at each press, and a
  // press without one does nothing.
  auto garage = [flow](auto call) {
    return [flow, call] {
      if (VehicleManager* v = flow->_vehicleManager.Get()) call(*v);
    };
  };
  // The touch area over the bay: behind every panel, so it takes only what they leave.
  GameObject* canvas = panel->transform->Parent() ? panel->transform->Parent()->gameObject : panel;
  Image* touch = ui::MakeImage("GarageCamUiDrag", canvas,
                               {{0.5f, 0.5f}, {0.0f, 0.0f}, {1920.0f, 1080.0f}}, Color::Clear());
  touch->transform->SetAsFirstSibling();
  auto* drag = touch->gameObject->AddComponent<GarageCamUiDrag>();
  // Null when the bay has not been built yet.
  drag->_garageCam = menu._garageCamera;
  menu._garageCamUiDrag = drag;
  // The select button comes first: the keyboard focus starts on it.
  Button* select = ui::MakeButton(
      "Select", panel, "SELECT", {{1.0f, 0.5f}, {-300.0f, 0.0f}, {320.0f, 120.0f}},
      [flow] { flow->UIBtnClick("GarageNext"); }, kGreen);
  m->_selectBtn = select->gameObject;
  m->_selectBtnText = select->GetComponentInChildren<Text>(true);
  menu._selectBtnText = m->_selectBtnText;
  const char* names[] = {"BRAKING", "STEERING", "POWER"};
  // The three arrays run in step: entry i is one row's label, bar and percentage text. Rows stand
  // at y = 65, 23 and -19.
  Ref<Image>* bars[] = {&m->_brakingBar, &m->_steeringBar, &m->_powerBar};
  Ref<Text>* texts[] = {&m->_brakeTxt, &m->_steerTxt, &m->_powerTxt};
  for (int i = 0; i < 3; ++i) {
    const float y = 65.0f - 42.0f * static_cast<float>(i);
    const std::string name = names[i];
    ui::MakeText(name + "Label", panel, name, {{0.0f, 0.5f}, {200.0f, y}, {180.0f, 44.0f}}, 30);
    ui::MakeImage(name + "Back", panel, {{0.0f, 0.5f}, {440.0f, y}, {260.0f, 26.0f}},
                  {0.2f, 0.22f, 0.28f, 1.0f});
    Image* bar =
        ui::MakeImage(name + "Bar", panel, {{0.0f, 0.5f}, {440.0f, y}, {260.0f, 26.0f}}, kGold);
    // A filled image keeps its full 260 width and shows only a fraction of it, so the bar grows
    // over its dark back without being resized.
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(0.0f);
    *bars[i] = bar;
    *texts[i] =
        ui::MakeText(name + "Txt", panel, "0%", {{0.0f, 0.5f}, {640.0f, y}, {100.0f, 44.0f}}, 30);
  }
  // The nameplate stands on the panel's top edge, over the bay's view.
  GameObject* plate =
      ui::MakeBoxPanel("BusName", panel, {{0.0f, 1.0f}, {320.0f, 70.0f}, {440.0f, 60.0f}}, kPanel);
  m->_busNameTxt =
      ui::MakeText("Text", plate, "", {{0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 52.0f}}, 36, kGold);
  m->_unlockedBusesTxt = ui::MakeText("Buses", panel, "BUSES: 1/1",
                                      {{0.0f, 0.5f}, {140.0f, -70.0f}, {240.0f, 44.0f}}, 28);
  ui::MakeButton("Previous", panel, "<", {{0.0f, 0.5f}, {70.0f, -30.0f}, {90.0f, 90.0f}},
                 garage([](VehicleManager& v) { v.ShowNextVehicle(-1); }));
  ui::MakeButton("Next", panel, ">", {{1.0f, 0.5f}, {-70.0f, -30.0f}, {90.0f, 90.0f}},
                 garage([](VehicleManager& v) { v.ShowNextVehicle(1); }));
  // Lies on exactly the same rectangle as the select button, so only one of the two may be active;
  // this one is hidden further down.
  Button* buy =
      ui::MakeButton("Buy", panel, "BUY", {{1.0f, 0.5f}, {-300.0f, 0.0f}, {320.0f, 120.0f}},
                     garage([](VehicleManager& v) { v.Buy(); }), kGold);
  m->_buyBtn = buy->gameObject;
  // The price is written into the button's own label, in place of "BUY".
  m->_priceTxt = buy->GetComponentInChildren<Text>(true);
  m->_lockedLabel = ui::MakeText("Locked", panel, "LOCKED",
                                 {{1.0f, 0.5f}, {-300.0f, 80.0f}, {320.0f, 40.0f}}, 28, kGold)
                        ->gameObject;
  GameObject* poor = ui::MakeBoxPanel("NotEnoughCoins", panel,
                                      {{0.5f, 0.5f}, {0.0f, 260.0f}, {700.0f, 160.0f}}, kPanel);
  ui::MakeText("Message", poor, "NOT ENOUGH COINS", {{0.5f, 0.5f}, {0.0f, 30.0f}, {640.0f, 60.0f}},
               40, kGold);
  // The captured panel is the button's parent, so it exists whenever the button can be pressed.
  ui::MakeButton("Ok", poor, "OK", {{0.5f, 0.5f}, {0.0f, -40.0f}, {200.0f, 60.0f}},
                 [poor] { poor->SetActive(false); });
  poor->SetActive(false);
  m->_notEnoughCoinsPanel = poor;
  m->_buyBtn->SetActive(false);
  m->_lockedLabel->SetActive(false);
  // Comes last because it copies the handles as they are now; one filled in later would reach the
  // manager empty.
  if (VehicleManager* v = menu._vehicleManager.Get()) parts.WireInto(*v);
}

}  // namespace wh
