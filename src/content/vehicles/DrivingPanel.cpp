// Layout (canvas units from the 1920x1080 reference): the steering (wheel, or the left and right
// buttons) under the left thumb, the pedals and the gear selector under the right thumb, the
// indicators, speed and door in the bottom middle, the view, reset and scheme buttons below the
// banner strip at the top. The drag area lies behind everything, the fade panel over it.
#include "content/vehicles/DrivingPanel.h"

#include <cmath>
#include <vector>

#include "content/vehicles/ButtonKeyShortcut.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_MobileUIDrag.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/Torv_UISteeringWheelController.h"

namespace wh {
namespace {

const Color kControl{0.12f, 0.14f, 0.18f, 0.78f};
const Color kPedal{0.22f, 0.24f, 0.28f, 0.9f};
const Color kLabel{1.0f, 1.0f, 1.0f, 0.9f};
const Color kAmber{1.0f, 0.72f, 0.15f, 1.0f};

// Anchored at a point of the parent, placed by its centre.
template <typename T>
T* At(T* element, Vector2 anchor, Vector2 centre, Vector2 size) {
  RectTransform* rect = UiBuilder::RectOf(element->gameObject);
  rect->SetAnchors(anchor, anchor);
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = centre;
  rect->sizeDelta = size;
  return element;
}

using Pixels = std::vector<std::uint8_t>;

void Put(Pixels& rgba, int size, int x, int y, std::uint8_t value) {
  std::uint8_t* p = &rgba[static_cast<size_t>((y * size + x) * 4)];
  p[0] = p[1] = p[2] = value;
  p[3] = 255;
}

// A wheel seen from the driver: rim, three spokes, hub and a mark at the top that shows the turn.
std::shared_ptr<const Sprite> WheelSprite() {
  constexpr int kSize = 128;
  Pixels rgba(kSize * kSize * 4, 0);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f, dy = 1.0f - (y + 0.5f) / kSize * 2.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const bool rim = r > 0.78f && r < 0.98f;
      const bool hub = r < 0.24f;
      const bool spoke =
          r < 0.8f && ((std::fabs(dy) < 0.07f) || (dy < 0.0f && std::fabs(dx) < 0.07f));
      if (rim && dy > 0.0f && std::fabs(dx) < 0.09f) {
        std::uint8_t* p = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
        p[0] = 230, p[1] = 60, p[2] = 50, p[3] = 255;
      } else if (rim || hub || spoke) {
        Put(rgba, kSize, x, y, hub ? 90 : 200);
      }
    }
  }
  return Sprite::FromPixels(kSize, kSize, std::move(rgba), "SteeringWheel");
}

// A filled triangle pointing left (-1) or right (+1).
std::shared_ptr<const Sprite> ArrowSprite(int direction) {
  constexpr int kSize = 64;
  Pixels rgba(kSize * kSize * 4, 0);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = std::fabs((y + 0.5f) / kSize - 0.5f) * 2.0f;
      const float along = direction > 0 ? u : 1.0f - u;  // 0 at the base, 1 at the tip
      if (along > 0.15f && along < 0.9f && v < (0.9f - along) / 0.75f * 0.8f)
        Put(rgba, kSize, x, y, 255);
    }
  }
  return Sprite::FromPixels(kSize, kSize, std::move(rgba),
                            direction > 0 ? "ArrowRight" : "ArrowLeft");
}

Text* Label(GameObject* parent, const char* name, const char* text, float fontSize,
            const Color& color = kLabel) {
  Text* label = UiBuilder::CreateText(name, parent->transform, text, fontSize);
  UiBuilder::RectOf(label->gameObject)->Stretch();
  label->color = color;
  return label;
}

Image* Pad(const char* name, GameObject* parent, Vector2 anchor, Vector2 centre, Vector2 size,
           const Color& color,
           std::shared_ptr<const Sprite> sprite = Sprite::RoundedRectangle(0.2f)) {
  return At(UiBuilder::CreateImage(name, parent->transform, color, std::move(sprite)), anchor,
            centre, size);
}

Button* ButtonOn(Image* image) {
  auto* button = image->gameObject->AddComponent<Button>();
  button->targetGraphic = image;
  return button;
}

Torv_UIController* Pedal(const char* name, const char* text, GameObject* parent, Vector2 centre,
                         Vector2 size, DesktopBinding binding) {
  Image* image = Pad(name, parent, {1.0f, 0.0f}, centre, size, kPedal);
  ButtonOn(image);
  Label(image->gameObject, "Label", text, 40.0f);
  auto* control = image->gameObject->AddComponent<Torv_UIController>();
  control->desktop = std::move(binding);
  return control;
}

ButtonKeyShortcut* Shortcut(GameObject* on, std::vector<Key> keys) {
  auto* shortcut = on->AddComponent<ButtonKeyShortcut>();
  shortcut->keys = std::move(keys);
  return shortcut;
}

Button* PanelButton(const char* name, const char* text, GameObject* parent, Vector2 anchor,
                    Vector2 centre, Vector2 size, std::function<void()> onClick) {
  Image* image = Pad(name, parent, anchor, centre, size, kControl);
  Button* button = ButtonOn(image);
  if (text) Label(image->gameObject, "Label", text, 30.0f);
  button->onClick.AddListener(std::move(onClick));
  return button;
}

void BuildGearSelector(Torv_MobileButtons& panel, GameObject* root) {
  Image* selector = Pad("GearSelector", root, {1.0f, 0.0f}, {-110.0f, 510.0f}, {150.0f, 270.0f},
                        Color::White(), Sprite::RoundedRectangle(0.25f));
  selector->color = Color(0.85f, 0.87f, 0.9f, 0.35f);
  ButtonOn(selector);
  auto* gear = selector->gameObject->AddComponent<Torv_UIController>();
  gear->isGear = true;
  panel.gearButton = gear;
  struct Letter {
    const char* name;
    float value, y;
    std::vector<Key> keys;
    Key shoulder;  // a gamepad shoulder, also a tilt key on the keyboard
  };
  const Letter letters[] = {{"P", 0.0f, 85.0f, {Key::P}, Key::None},
                            {"R", -1.0f, 0.0f, {Key::R}, Key::Q},
                            {"D", 1.0f, -85.0f, {Key::F}, Key::E}};
  for (const Letter& l : letters) {
    Text* text = UiBuilder::CreateText(l.name, selector->transform, l.name, 72.0f);
    At(text, {0.5f, 0.5f}, {0.0f, l.y}, {130.0f, 80.0f});
    text->raycastTarget = true;
    auto* button = text->gameObject->AddComponent<Button>();
    button->targetGraphic = text;
    const float value = l.value;
    button->onClick.AddListener([gear, value] { gear->ChangeGear(value); });
    // The selector starts in D.
    if (l.value == 1.0f) text->color = panel.GreenColorForGearUI;
    Shortcut(text->gameObject, l.keys);
    if (l.shoulder != Key::None) {
      // Under tilt steering the keyboard's Q and E lean the tilt stand-in instead.
      Torv_MobileButtons* p = &panel;
      Shortcut(text->gameObject, {l.shoulder})->actsWhen = [p] {
        return p->SelectedMobileController != Torv_MobileButtons::MobileController::Gyro;
      };
    }
  }
}

void BuildSteering(Torv_MobileButtons& panel, GameObject* root) {
  const DesktopBinding left{{Key::A, Key::LeftArrow}, "Horizontal", -1.0f};
  const DesktopBinding right{{Key::D, Key::RightArrow}, "Horizontal", 1.0f};

  Image* wheelImage = Pad("SteeringWheel", root, {0.0f, 0.0f}, {270.0f, 260.0f}, {400.0f, 400.0f},
                          Color(0.92f, 0.93f, 0.96f, 0.92f), WheelSprite());
  GameObject* wheelObject = wheelImage->gameObject;
  wheelObject->AddComponent<CanvasGroup>();
  wheelObject->AddComponent<EventTrigger>();
  auto* wheel = wheelObject->AddComponent<Torv_UISteeringWheelController>();
  wheel->mobileButtons = &panel;
  wheel->desktopLeft = left;
  wheel->desktopRight = right;
  wheel->desktopHold = {{Key::W, Key::UpArrow}, "Throttle", 1.0f};
  panel.steeringWheel = wheel;

  auto side = [&](const char* name, float x, int direction, const DesktopBinding& binding) {
    Image* image = Pad(name, root, {0.0f, 0.0f}, {x, 190.0f}, {210.0f, 210.0f}, kControl);
    ButtonOn(image);
    Image* arrow =
        UiBuilder::CreateImage("Arrow", image->transform, kLabel, ArrowSprite(direction));
    UiBuilder::RectOf(arrow->gameObject)->Stretch(45.0f);
    arrow->raycastTarget = false;
    auto* control = image->gameObject->AddComponent<Torv_UIController>();
    control->isLeftRight = true;
    control->desktop = binding;
    return control;
  };
  panel.leftButton = side("LeftButton", 150.0f, -1, left);
  panel.rightButton = side("RightButton", 400.0f, 1, right);
}

void BuildIndicators(Torv_MobileButtons& panel, GameObject* root) {
  Torv_MobileButtons* p = &panel;
  struct Indicator {
    const char* name;
    int ind;
    float x;
    int arrow;  // 0: the hazard's two arrows
    Key key;
  };
  const Indicator indicators[] = {{"IndicatorLeft", 1, -150.0f, -1, Key::Z},
                                  {"IndicatorHazard", 3, 0.0f, 0, Key::H},
                                  {"IndicatorRight", 2, 150.0f, 1, Key::X}};
  for (const Indicator& i : indicators) {
    const int ind = i.ind;
    Button* button = PanelButton(i.name, nullptr, root, {0.5f, 0.0f}, {i.x, 80.0f},
                                 {120.0f, 100.0f}, [p, ind] { p->IndicatorPress(ind); });
    auto arrow = [&](const char* name, int direction, Vector2 min, Vector2 max) {
      Image* image =
          UiBuilder::CreateImage(name, button->transform, kAmber, ArrowSprite(direction));
      RectTransform* rect = UiBuilder::RectOf(image->gameObject);
      rect->SetAnchors(min, max);
      rect->sizeDelta = {0.0f, 0.0f};
      image->raycastTarget = false;
    };
    if (i.arrow == 0) {
      arrow("ArrowLeft", -1, {0.1f, 0.25f}, {0.5f, 0.75f});
      arrow("ArrowRight", 1, {0.5f, 0.25f}, {0.9f, 0.75f});
    } else {
      arrow("Arrow", i.arrow, {0.25f, 0.2f}, {0.75f, 0.8f});
    }
    Shortcut(button->gameObject, {i.key});
  }
}

GameObject* BuildPanel(Transform* parent) {
  RectTransform* rootRect = UiBuilder::CreateRect(DrivingPanel::kName, parent);
  rootRect->Stretch();
  GameObject* root = rootRect->gameObject;
  auto* panel = root->AddComponent<Torv_MobileButtons>();

  // Behind every control: drags on the open screen turn the orbit camera.
  Image* drag = UiBuilder::CreateImage("DragArea", root->transform, Color::Clear());
  UiBuilder::RectOf(drag->gameObject)->Stretch();
  drag->gameObject->AddComponent<Torv_MobileUIDrag>();

  BuildSteering(*panel, root);
  panel->brakeButton = Pedal("BrakePedal", "BRAKE", root, {-370.0f, 190.0f}, {200.0f, 240.0f},
                             {{Key::S, Key::DownArrow}, "Brake", 1.0f});
  panel->gasButton = Pedal("GasPedal", "GAS", root, {-150.0f, 210.0f}, {170.0f, 300.0f},
                           {{Key::W, Key::UpArrow}, "Throttle", 1.0f});
  BuildGearSelector(*panel, root);
  BuildIndicators(*panel, root);

  Torv_MobileButtons* p = panel;
  panel->speedText = At(UiBuilder::CreateText("Speed", root->transform, "0 KM/H", 52.0f),
                        {0.5f, 0.0f}, {0.0f, 190.0f}, {400.0f, 70.0f});

  Button* door =
      ButtonOn(Pad("DoorButton", root, {0.5f, 0.0f}, {0.0f, 330.0f}, {320.0f, 130.0f}, kAmber));
  door->onClick.AddListener([p] { p->OpenBusDoors(); });
  Label(door->gameObject, "OpenDoors", "OPEN DOORS", 44.0f, Color::Black());
  Label(door->gameObject, "CloseDoors", "CLOSE DOORS", 44.0f, Color::Black())
      ->gameObject->SetActive(false);
  Shortcut(door->gameObject, {Key::O});
  door->gameObject->SetActive(false);
  panel->BusDoorBtn = door->gameObject;

  const float top = -DrivingPanel::kTopBannerStrip - 75.0f;
  Button* view = PanelButton("CameraButton", nullptr, root, {1.0f, 1.0f}, {-260.0f, top},
                             {130.0f, 130.0f}, [p] { p->ChangeCam(); });
  At(UiBuilder::CreateText("Label", view->transform, "VIEW", 28.0f), {0.5f, 1.0f}, {0.0f, -28.0f},
     {130.0f, 40.0f});
  panel->_activeCamCoutnTxt = At(UiBuilder::CreateText("ViewNumber", view->transform, "1", 56.0f),
                                 {0.5f, 0.0f}, {0.0f, 42.0f}, {130.0f, 70.0f});
  // The camera rig takes its own key (C) for the next view.

  Button* reset = PanelButton("ResetButton", "RESET", root, {1.0f, 1.0f}, {-410.0f, top},
                              {130.0f, 130.0f}, [p] { p->ResetPlayerVehicle(); });
  Shortcut(reset->gameObject, {Key::Backspace});
  panel->ResetBtn = reset->gameObject;

  Button* scheme = PanelButton("ControlsButton", nullptr, root, {0.0f, 1.0f}, {120.0f, top},
                               {180.0f, 130.0f}, [p] { p->Changecontrol(); });
  // One icon per scheme, in scheme order.
  for (const char* icon : {"WHEEL", "BUTTONS", "TILT"})
    Label(scheme->gameObject, icon, icon, 34.0f);
  Shortcut(scheme->gameObject, {Key::Tab});
  panel->_controlChangeBtn = scheme->gameObject;

  Text* look = At(
      UiBuilder::CreateText("360Label", root->transform, "SWIPE TO LOOK AROUND 360\xC2\xB0", 44.0f),
      {0.5f, 1.0f}, {0.0f, top - 130.0f}, {900.0f, 70.0f});
  look->gameObject->SetActive(false);
  panel->_360Label = look->gameObject;
  Text* parkHint =
      At(UiBuilder::CreateText("ParkingGearHint", root->transform, "SHIFT TO P TO PARK", 48.0f),
         {0.5f, 1.0f}, {0.0f, top - 210.0f}, {900.0f, 70.0f});
  parkHint->color = kAmber;
  parkHint->gameObject->SetActive(false);
  panel->_setParkingGearUI = parkHint->gameObject;

  Image* fade = UiBuilder::CreateImage("FadePanel", root->transform, Color::Black());
  UiBuilder::RectOf(fade->gameObject)->Stretch();
  fade->gameObject->SetActive(false);
  panel->FadePanel = fade->gameObject;
  return root;
}

}  // namespace

GameObject* DrivingPanel::Build(Transform* parent) {
  if (parent) return BuildPanel(parent);
  Canvas* canvas = UiBuilder::CreateCanvas("DrivingCanvas", 0.5f);
  BuildPanel(canvas->transform);
  return canvas->gameObject;
}

Prefab DrivingPanel::AsPrefab() {
  return Prefab(kName, [] { return Build(nullptr); });
}

Torv_MobileButtons* DrivingPanel::Controls(GameObject* root) {
  return root ? root->GetComponentInChildren<Torv_MobileButtons>(true) : nullptr;
}

}  // namespace wh
