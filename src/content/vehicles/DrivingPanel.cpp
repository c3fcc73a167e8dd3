// Layout (canvas units from the 1920x1080 reference): the steering (wheel, or the left and right
// buttons) under the left thumb, the pedals and the gear selector under the right thumb, the
// indicators, speed and door in the bottom middle, the view, reset and scheme buttons below the
// banner strip at the top. The drag area lies behind everything, the fade panel over it.
#include "content/vehicles/DrivingPanel.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/vehicles/ButtonKeyShortcut.h"
#include "content/vehicles/IndicatorButtonLamp.h"
#include "content/vehicles/SteeringWheelLook.h"
#include "parking/DeactiveMe.h"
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

// The alphas below 1 let the road show through the controls. kControl backs the steering buttons,
// the gear selector and the PanelButton buttons, and kPedal backs the two pedals.
const Color kControl{0.12f, 0.14f, 0.18f, 0.78f};
const Color kPedal{0.22f, 0.24f, 0.28f, 0.9f};
const Color kLabel{1.0f, 1.0f, 1.0f, 0.9f};
// Shared by the indicator arrows, the door button and the parking hint, so a change here recolours
// all three.
const Color kAmber{1.0f, 0.72f, 0.15f, 1.0f};
// Long enough to cover the bus's jump to a stop's approach start.
constexpr float kFadePanelSeconds = 0.5f;

// Anchored at a point of the parent, placed by its centre.
template <typename T>
T* At(T* element, Vector2 anchor, Vector2 centre, Vector2 size) {
  // With both anchors on one point the rectangle does not stretch with its parent, so sizeDelta is
  // its real size. The gas pedal, anchored at {1, 0} with centre {-150, 210} and size {170, 300},
  // covers 65 to 235 units in from the right edge and 60 to 360 up from the bottom.
  RectTransform* rect = UiBuilder::RectOf(element->gameObject);
  rect->SetAnchors(anchor, anchor);
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = centre;
  rect->sizeDelta = size;
  return element;
}

// A chevron of two bars pointing left (-1) or right (+1), filling `parent`.
void Chevron(RectTransform* parent, int direction, const Color& color) {
  // The bars are worked out from the parent's size at this moment and do not follow a later
  // resize, so the parent needs its final size before the call.
  const Vector2 size = parent->Size();
  const float w = size.x, h = size.y, thickness = size.y * 0.2f;
  // Each bar is the diagonal of a box of the full width and half the height. A 70 by 110 parent
  // gives a length of about 89, a tilt of about 38 degrees and a thickness of 22.
  const float length = std::sqrt(w * w + h * h * 0.25f);
  const float tilt = std::atan2(h * 0.5f, w) * Mathf::kRad2Deg;
  for (int half = -1; half <= 1; half += 2) {
    Image* bar = UiBuilder::CreateImage(half > 0 ? "Upper" : "Lower", parent->transform, color);
    // The bars are decoration: a press on them must reach the button underneath.
    bar->raycastTarget = false;
    RectTransform* rect = UiBuilder::RectOf(bar->gameObject);
    // A quarter of the height above or below the middle centres each bar in its own half, so the
    // two meet at the point of the chevron.
    rect->anchoredPosition = {0.0f, half * h * 0.25f};
    rect->sizeDelta = {length, thickness};
    // Pointing left, the upper bar rises to the right (anticlockwise, positive).
    bar->transform->SetLocalEulerAngles({0.0f, 0.0f, half * tilt * -static_cast<float>(direction)});
  }
}

// The text fills its parent, so several labels on one button lie exactly over each other; the door
// and scheme buttons are built that way.
Text* Label(GameObject* parent, const char* name, const char* text, float fontSize,
            const Color& color = kLabel) {
  Text* label = UiBuilder::CreateText(name, parent->transform, text, fontSize);
  UiBuilder::RectOf(label->gameObject)->Stretch();
  label->color = color;
  return label;
}

// The base of the controls: an image placed by At. Anchors in use are the screen corners and the
// middle of the bottom edge, so x is negative for controls on the right and y is negative for
// those at the top.
Image* Pad(const char* name, GameObject* parent, Vector2 anchor, Vector2 centre, Vector2 size,
           const Color& color,
           std::shared_ptr<const Sprite> sprite = Sprite::RoundedRectangle(0.2f)) {
  return At(UiBuilder::CreateImage(name, parent->transform, color, std::move(sprite)), anchor,
            centre, size);
}

// The image serves both as the button's press area and as the graphic that the button tints, so it
// has to stay a raycast target.
Button* ButtonOn(Image* image) {
  auto* button = image->gameObject->AddComponent<Button>();
  button->targetGraphic = image;
  return button;
}

// Pedals are anchored to the bottom right corner, so the x of `centre` is negative. The caller
// must store the returned control in the panel, since nothing here ties the pedal to it.
Torv_UIController* Pedal(const char* name, const char* text, GameObject* parent, Vector2 centre,
                         Vector2 size, DesktopBinding binding) {
  Image* image = Pad(name, parent, {1.0f, 0.0f}, centre, size, kPedal);
  ButtonOn(image);
  Label(image->gameObject, "Label", text, 40.0f);
  auto* control = image->gameObject->AddComponent<Torv_UIController>();
  control->desktop = std::move(binding);
  return control;
}

// Each call adds another component, so one object can hold several shortcuts with different
// conditions, as the R and D letters do. The keys act without a condition unless the caller sets
// actsWhen on the result.
ButtonKeyShortcut* Shortcut(GameObject* on, std::vector<Key> keys) {
  auto* shortcut = on->AddComponent<ButtonKeyShortcut>();
  shortcut->keys = std::move(keys);
  return shortcut;
}

// A null `text` leaves the button without a label, for callers that put arrows or several texts on
// it themselves.
Button* PanelButton(const char* name, const char* text, GameObject* parent, Vector2 anchor,
                    Vector2 centre, Vector2 size, std::function<void()> onClick) {
  Image* image = Pad(name, parent, anchor, centre, size, kControl);
  Button* button = ButtonOn(image);
  if (text) Label(image->gameObject, "Label", text, 30.0f);
  button->onClick.AddListener(std::move(onClick));
  return button;
}

// Builds the selector from a backing plate, a strip of the same size over it and the three letters
// as buttons. All letters call ChangeGear on the one Torv_UIController of the strip. The box spans
// 375 to 645 units up from the bottom, 15 above the top of the gas pedal.
void BuildGearSelector(Torv_MobileButtons& panel, GameObject* root) {
  const Vector2 centre{-110.0f, 510.0f}, size{150.0f, 270.0f};
  Pad("GearBack", root, {1.0f, 0.0f}, centre, size, kControl, Sprite::RoundedRectangle(0.25f))
      ->raycastTarget = false;
  // The selector's own image is a strip down its left edge: white, or red while an automatic
  // driver has put the bus in reverse.
  Image* selector = Pad("GearSelector", root, {1.0f, 0.0f}, centre, size, Color::White(), nullptr);
  // A horizontal fill of 0.06 shows 9 of the 150 units of width, while the object keeps its full
  // size for placing the letters.
  selector->type = Image::Type::Filled;
  selector->fillMethod = Image::FillMethod::Horizontal;
  selector->SetFillAmount(0.06f);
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
  // The values go to ChangeGear: 0 for P, -1 for R and 1 for D. The D key already steers right, so
  // gear D is on F. Rows 85 apart with letters 80 high leave 5 units between the press areas.
  const Letter letters[] = {{"P", 0.0f, 85.0f, {Key::P}, Key::None},
                            {"R", -1.0f, 0.0f, {Key::R}, Key::Q},
                            {"D", 1.0f, -85.0f, {Key::F}, Key::E}};
  for (const Letter& l : letters) {
    Text* text = UiBuilder::CreateText(l.name, selector->transform, l.name, 72.0f);
    At(text, {0.5f, 0.5f}, {0.0f, l.y}, {130.0f, 80.0f});
    // The letter is its own press area, with no image behind it to take the press, so the text
    // itself must be a raycast target.
    text->raycastTarget = true;
    auto* button = text->gameObject->AddComponent<Button>();
    button->targetGraphic = text;
    // Copied because the listener outlives `letters`, which is gone when this function returns;
    // capturing `l` by reference would dangle.
    const float value = l.value;
    button->onClick.AddListener([gear, value] { gear->ChangeGear(value); });
    // The selector starts in D.
    if (l.value == 1.0f) text->color = panel.GreenColorForGearUI;
    Shortcut(text->gameObject, l.keys);
    if (l.shoulder != Key::None) {
      // Under tilt steering the keyboard's Q and E lean the tilt stand-in instead.
      Torv_MobileButtons* p = &panel;
      // The condition is a second component, so R and F keep working in the tilt scheme. It reads
      // the scheme at each press, so a change of scheme counts at once.
      Shortcut(text->gameObject, {l.shoulder})->actsWhen = [p] {
        return p->SelectedMobileController != Torv_MobileButtons::MobileController::Gyro;
      };
    }
  }
}

// Builds both touch forms of steering in the same corner: the wheel covers x from 70 to 470, and
// the two buttons cover 45 to 255 and 295 to 505. Neither is hidden here. They share one pair of
// desktop bindings, so keys and stick steer alike in either form.
void BuildSteering(Torv_MobileButtons& panel, GameObject* root) {
  const DesktopBinding left{{Key::A, Key::LeftArrow}, "Horizontal", -1.0f};
  const DesktopBinding right{{Key::D, Key::RightArrow}, "Horizontal", 1.0f};

  // A ring looks the same at any turn; the look turns the bar and moves the mark with it.
  const Color rim(0.9f, 0.91f, 0.94f, 0.9f);
  Image* wheelImage = Pad("SteeringWheel", root, {0.0f, 0.0f}, {270.0f, 260.0f}, {400.0f, 400.0f},
                          rim, Sprite::Ring(0.2f));
  // Parts are children of the wheel and drawn in the order they are made, so the hub covers the
  // middle of the bar. They ignore raycasts, which leaves the drag to the wheel object.
  GameObject* wheelObject = wheelImage->gameObject;
  auto part = [&](const char* name, Vector2 partSize, const Color& color,
                  std::shared_ptr<const Sprite> sprite) {
    Image* image = UiBuilder::CreateImage(name, wheelObject->transform, color, std::move(sprite));
    image->raycastTarget = false;
    RectTransform* rect = UiBuilder::RectOf(image->gameObject);
    rect->sizeDelta = partSize;
    return rect;
  };
  RectTransform* bar = part("Bar", {340.0f, 36.0f}, rim, nullptr);
  part("Hub", {120.0f, 120.0f}, Color(0.3f, 0.32f, 0.37f, 0.95f), Sprite::Ellipse());
  RectTransform* mark = part("Mark", {28.0f, 40.0f}, Color(0.9f, 0.25f, 0.2f, 1.0f), nullptr);
  wheelObject->AddComponent<CanvasGroup>();
  wheelObject->AddComponent<EventTrigger>();
  auto* wheel = wheelObject->AddComponent<Torv_UISteeringWheelController>();
  wheel->mobileButtons = &panel;
  wheel->desktopLeft = left;
  wheel->desktopRight = right;
  // The same keys and axis as the gas pedal's binding in BuildPanel.
  wheel->desktopHold = {{Key::W, Key::UpArrow}, "Throttle", 1.0f};
  panel.steeringWheel = wheel;
  auto* look = wheelObject->AddComponent<SteeringWheelLook>();
  look->wheel = wheel;
  look->bar = bar;
  look->mark = mark;
  // The wheel's radius is 200 and the mark is 40 high, so a centre at 180 puts the mark between
  // 160 and 200, its outer edge flush with the rim.
  look->markRadius = 180.0f;
  mark->anchoredPosition = {0.0f, look->markRadius};

  // `direction` turns only the arrow; the steering direction comes from `binding`, so the two
  // arguments must agree.
  auto side = [&](const char* name, float x, int direction, const DesktopBinding& binding) {
    Image* image = Pad(name, root, {0.0f, 0.0f}, {x, 190.0f}, {210.0f, 210.0f}, kControl);
    ButtonOn(image);
    Chevron(UiBuilder::CreateRect("Arrow", image->transform, {70.0f, 110.0f}), direction, kLabel);
    auto* control = image->gameObject->AddComponent<Torv_UIController>();
    control->isLeftRight = true;
    control->desktop = binding;
    return control;
  };
  panel.leftButton = side("LeftButton", 150.0f, -1, left);
  panel.rightButton = side("RightButton", 400.0f, 1, right);
}

// Builds three buttons that differ only by their row in the table. `ind` is the number passed to
// IndicatorPress, and `lightsOn` tells the button's lamp which indicator state it belongs to; in
// each row the two must mean the same side.
void BuildIndicators(Torv_MobileButtons& panel, GameObject* root) {
  Torv_MobileButtons* p = &panel;
  using Lamp = Torv_SceneManager::Indicator;
  struct Indicator {
    const char* name;
    int ind;
    float x;
    int arrow;  // 0: the hazard's two arrows
    Key key;
    Lamp lightsOn;
  };
  const Indicator indicators[] = {{"IndicatorLeft", 1, -150.0f, -1, Key::Z, Lamp::left},
                                  {"IndicatorHazard", 3, 0.0f, 0, Key::H, Lamp::all},
                                  {"IndicatorRight", 2, 150.0f, 1, Key::X, Lamp::right}};
  for (const Indicator& i : indicators) {
    // The listener gets copies of the number and the panel pointer, because the table and the loop
    // variable are gone by the time of a press.
    const int ind = i.ind;
    Button* button = PanelButton(i.name, nullptr, root, {0.5f, 0.0f}, {i.x, 80.0f},
                                 {120.0f, 100.0f}, [p, ind] { p->IndicatorPress(ind); });
    auto arrow = [&](const char* name, int direction, float x) {
      RectTransform* rect = UiBuilder::CreateRect(name, button->transform, {30.0f, 50.0f});
      rect->anchoredPosition = {x, 0.0f};
      Chevron(rect, direction, kAmber);
    };
    if (i.arrow == 0) {
      // Each arrow is 30 wide, so centres at -24 and 24 leave 18 units between the two.
      arrow("ArrowLeft", -1, -24.0f);
      arrow("ArrowRight", 1, 24.0f);
    } else {
      arrow("Arrow", i.arrow, 0.0f);
    }
    Shortcut(button->gameObject, {i.key});
    auto* lamp = button->gameObject->AddComponent<IndicatorButtonLamp>();
    lamp->lightsOn = i.lightsOn;
    // The search must come after the arrows are built. It also finds the button's own background,
    // which the check below leaves out so that the lamp holds only the chevron bars: two for a
    // side, four for the hazard.
    std::vector<Image*> bars;
    button->gameObject->GetComponentsInChildren<Image>(bars, true);
    for (Image* bar : bars) {
      if (bar->gameObject != button->gameObject) lamp->arrows.emplace_back(bar);
    }
  }
}

// Builds the whole panel under `parent` and fills in the fields of Torv_MobileButtons as the
// controls are made. Later children are drawn over earlier ones and get touches first, so the drag
// area has to come first and the fade panel last.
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
  // The brake covers 270 to 470 units in from the right edge and the gas 65 to 235, which leaves
  // 35 between them.
  panel->brakeButton = Pedal("BrakePedal", "BRAKE", root, {-370.0f, 190.0f}, {200.0f, 240.0f},
                             {{Key::S, Key::DownArrow}, "Brake", 1.0f});
  panel->gasButton = Pedal("GasPedal", "GAS", root, {-150.0f, 210.0f}, {170.0f, 300.0f},
                           {{Key::W, Key::UpArrow}, "Throttle", 1.0f});
  BuildGearSelector(*panel, root);
  BuildIndicators(*panel, root);

  Torv_MobileButtons* p = panel;
  // The bottom middle is stacked without overlap: indicators from 30 to 130 units up, speed from
  // 155 to 225, door button from 265 to 395.
  panel->speedText = At(UiBuilder::CreateText("Speed", root->transform, "", 52.0f), {0.5f, 0.0f},
                        {0.0f, 190.0f}, {400.0f, 70.0f});

  Button* door =
      ButtonOn(Pad("DoorButton", root, {0.5f, 0.0f}, {0.0f, 330.0f}, {320.0f, 130.0f}, kAmber));
  door->onClick.AddListener([p] { p->OpenBusDoors(); });
  // Both texts fill the same button, so only one may be active at a time; it starts with the
  // opening text.
  Label(door->gameObject, "OpenDoors", "OPEN DOORS", 44.0f, Color::Black());
  Label(door->gameObject, "CloseDoors", "CLOSE DOORS", 44.0f, Color::Black())
      ->gameObject->SetActive(false);
  Shortcut(door->gameObject, {Key::O});
  // The button starts hidden, and its O shortcut is on the same object, so the key does nothing
  // either until the button is shown.
  door->gameObject->SetActive(false);
  panel->BusDoorBtn = door->gameObject;

  // The top buttons are 130 high, so a centre 75 below the banner strip leaves a gap of 10 under
  // it.
  const float top = -DrivingPanel::kTopBannerStrip - 75.0f;
  Button* view = PanelButton("CameraButton", nullptr, root, {1.0f, 1.0f}, {-260.0f, top},
                             {130.0f, 130.0f}, [p] { p->ChangeCam(); });
  At(UiBuilder::CreateText("Label", view->transform, "VIEW", 28.0f), {0.5f, 1.0f}, {0.0f, -28.0f},
     {130.0f, 40.0f});
  // The number starts at 1 for the first view. It stands on the lower edge and VIEW hangs from the
  // upper one, 5 units apart in the 130 high button.
  panel->_activeCamCoutnTxt = At(UiBuilder::CreateText("ViewNumber", view->transform, "1", 56.0f),
                                 {0.5f, 0.0f}, {0.0f, 42.0f}, {130.0f, 70.0f});
  // C (and the gamepad's Y, which acts as C) presses this button, so the number and the 360
  // hint follow the keys too; the scenes take the rig's own key away.
  Shortcut(view->gameObject, {Key::C});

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

  // Both hints hang below the top buttons and start hidden. This one begins 30 units under them,
  // and the parking hint another 10 below it, so the two can show together.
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
  // A stop switches it on to hide the bus's jump to the approach start; it clears itself.
  fade->gameObject->AddComponent<DeactiveMe>()->_timeToDeactive = kFadePanelSeconds;
  panel->FadePanel = fade->gameObject;
  return root;
}

}  // namespace

// The result depends on the argument: with a parent it is the panel itself, without one it is a
// new canvas that holds the panel. Callers should get the panel's component through Controls,
// which works for both.
GameObject* DrivingPanel::Build(Transform* parent) {
  if (parent) return BuildPanel(parent);
  Canvas* canvas = UiBuilder::CreateCanvas("DrivingCanvas", 0.5f);
  BuildPanel(canvas->transform);
  return canvas->gameObject;
}

// The panel is not built here but each time the prefab runs the function, and then always with its
// own canvas.
Prefab DrivingPanel::AsPrefab() {
  return Prefab(kName, [] { return Build(nullptr); });
}

Torv_MobileButtons* DrivingPanel::Controls(GameObject* root) {
  // Inactive objects are searched too, so a hidden panel is still found; a null root gives null.
  return root ? root->GetComponentInChildren<Torv_MobileButtons>(true) : nullptr;
}

}  // namespace wh
