// The widget gallery: every interface element in one screen, laid out for 1920x1080.
#include "content/gallery/WidgetGalleryScene.h"

#include <vector>

#include "content/gallery/GalleryController.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace wh {
namespace {

// The same gold as the colour tags in the title and the dialogue line; change them together.
const Color kGold = *Color::FromHex("#FFB737");

// Places an element by its top-left corner, measured from the canvas's top-left corner.
template <typename T>
T* At(T* element, float x, float y, float width, float height) {
  // The anchor is the parent's top-left corner and y grows upwards there, so the downward distance
  // is negated: y = 170 becomes -170. For list entries and the panel's children the parent is the
  // list content or the panel, so their positions count from that corner and not from the
  // canvas's.
  UiBuilder::RectOf(element->gameObject)->Place({0.0f, 1.0f}, {x, -y}, {width, height});
  return element;
}

// A named, invisible parent stretched over the whole of its own parent, so elements inside it keep
// the same coordinates as elements placed directly on the canvas.
RectTransform* Group(const char* name, Transform* parent) {
  RectTransform* r = UiBuilder::CreateRect(name, parent);
  r->Stretch();
  return r;
}

// A left-aligned line of fixed height, 40. The text is returned because some captions are live
// readouts that the controller rewrites later.
Text* Caption(const char* name, Transform* parent, std::string text, float x, float y,
              float width = 420.0f) {
  Text* t = UiBuilder::CreateText(name, parent, std::move(text), 28.0f, TextAnchor::MiddleLeft);
  return At(t, x, y, width, 40.0f);
}

std::shared_ptr<const Sprite> Checkerboard() {
  constexpr int kSize = 32;
  std::vector<std::uint8_t> rgba(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Squares are 8 pixels wide, so the picture has 4 by 4 of them. Pixel (9, 0) gives 1 + 0,
      // which is odd and so blue; pixel (9, 8) gives 1 + 1, which is even and so light.
      bool light = ((x / 8) + (y / 8)) % 2 == 0;
      // Rows follow one another with four bytes per pixel: pixel (1, 2) starts at byte (2 * 32 +
      // 1) * 4 = 260.
      std::uint8_t* p = &rgba[(y * kSize + x) * 4];
      p[0] = light ? 240 : 40;
      p[1] = light ? 240 : 120;
      p[2] = light ? 240 : 200;
      p[3] = 255;
    }
  }
  return Sprite::FromPixels(kSize, kSize, std::move(rgba), "Checkerboard");
}

// Two clips that mirror each other: the first grows and fades the panel in over 0.35 s, the second
// starts from those end values and takes it back in 0.25 s. The state names are what callers pass
// to Play, so "Appear" must match the string in GalleryController.
std::shared_ptr<AnimatorController> PanelController() {
  auto appear = std::make_shared<AnimationClip>("PanelAppear");
  appear->Key(AnimatedProperty::Scale, 0.0f, 0.2f)
      .Key(AnimatedProperty::Scale, 0.35f, 1.0f)
      .Key(AnimatedProperty::Alpha, 0.0f, 0.0f)
      .Key(AnimatedProperty::Alpha, 0.35f, 1.0f);
  auto disappear = std::make_shared<AnimationClip>("PanelDisappear");
  disappear->Key(AnimatedProperty::Scale, 0.0f, 1.0f)
      .Key(AnimatedProperty::Scale, 0.25f, 0.2f)
      .Key(AnimatedProperty::Alpha, 0.0f, 1.0f)
      .Key(AnimatedProperty::Alpha, 0.25f, 0.0f);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Appear", appear).AddState("Disappear", disappear);
  return controller;
}

}  // namespace

// Builds the elements section by section, keeping pointers to those that react or report, and
// hands these to one GalleryController at the end. Elements that are not handed over are there
// only to be looked at.
void BuildWidgetGalleryScene(Scene&) {
  // Matching the height keeps the whole layout on wider (phone) screens.
  Canvas* canvas = UiBuilder::CreateCanvas("Gallery", 1.0f);
  Transform* root = canvas->transform;
  // Created before the other elements, so that it lies behind them.
  Image* background = UiBuilder::CreateImage("Background", root, {0.08f, 0.1f, 0.16f, 1.0f});
  UiBuilder::RectOf(background->gameObject)->Stretch();

  Text* title = UiBuilder::CreateText(
      "Title", root, "<color=#FFB737>WIDGET</color> GALLERY  <i>unknown tags stay as written</i>",
      52.0f, TextAnchor::MiddleCenter);
  // Anchored to the middle of the top edge, so the title stays centred whatever the canvas width,
  // while elements placed with At keep to the left.
  UiBuilder::RectOf(title->gameObject)->Place({0.5f, 1.0f}, {0.0f, -30.0f}, {1800.0f, 70.0f});

  // Shapes and a generated picture.
  RectTransform* shapes = Group("Shapes", root);
  Caption("Caption", shapes->transform, "Shapes", 60, 120);
  At(UiBuilder::CreateImage("Rect", shapes->transform, {0.85f, 0.25f, 0.25f, 1.0f}), 60, 170, 120,
     120);
  At(UiBuilder::CreateImage("Rounded", shapes->transform, {0.25f, 0.75f, 0.35f, 1.0f},
                            Sprite::RoundedRectangle(0.25f)),
     200, 170, 120, 120);
  At(UiBuilder::CreateImage("Ellipse", shapes->transform, {0.3f, 0.5f, 0.95f, 1.0f},
                            Sprite::Ellipse()),
     340, 170, 160, 120);
  At(UiBuilder::CreateImage("Ring", shapes->transform, Color::Yellow(), Sprite::Ring(0.3f)), 520,
     170, 120, 120);
  Image* picture =
      At(UiBuilder::CreateImage("Picture", shapes->transform, Color::White(), Checkerboard()), 660,
         170, 120, 120);
  picture->transform->SetLocalEulerAngles({0.0f, 0.0f, 15.0f});
  picture->gameObject->AddComponent<Outline>()->effectColor = Color::White();

  // Fill amounts.
  RectTransform* bars = Group("Bars", root);
  Caption("Caption", bars->transform, "Fills", 860, 120);
  // Makes a faint back and a gold bar from the same sprite, so the unfilled part of the shape
  // still shows. Neither is placed here: the caller must give both the same rectangle, or the bar
  // slips off its back.
  auto filled = [&](const char* name, Image::FillMethod method, float amount,
                    std::shared_ptr<const Sprite> sprite) {
    Image* back = UiBuilder::CreateImage(std::string(name) + "Back", bars->transform,
                                         {1, 1, 1, 0.15f}, sprite);
    Image* bar = UiBuilder::CreateImage(name, bars->transform, kGold, sprite);
    bar->type = Image::Type::Filled;
    bar->fillMethod = method;
    bar->SetFillAmount(amount);
    return std::pair{back, bar};
  };
  auto [hBack, hBar] =
      filled("Horizontal", Image::FillMethod::Horizontal, 0.7f, Sprite::RoundedRectangle(0.5f));
  At(hBack, 860, 190, 360, 40);
  // At 0.7 the bar covers 252 of the 360 units.
  At(hBar, 860, 190, 360, 40);
  auto [vBack, vBar] = filled("Vertical", Image::FillMethod::Vertical, 0.4f, nullptr);
  At(vBack, 1250, 170, 50, 120);
  At(vBar, 1250, 170, 50, 120);
  // A radial fill of 0.75 sweeps 270 degrees of the ring.
  auto [rBack, rBar] = filled("Radial", Image::FillMethod::Radial360, 0.75f, Sprite::Ring(0.25f));
  At(rBack, 1330, 170, 120, 120);
  At(rBar, 1330, 170, 120, 120);
  Outline* ringOutline = rBar->gameObject->AddComponent<Outline>();
  ringOutline->effectColor = {1, 1, 1, 0.6f};
  auto [pBack, pie] = filled("Pie", Image::FillMethod::Radial360, 0.3f, Sprite::Ellipse());
  At(pBack, 1480, 170, 120, 120);
  At(pie, 1480, 170, 120, 120);
  // The pie's 0.3, or 108 degrees, runs anticlockwise, so both directions of a radial fill are on
  // show.
  pie->fillClockwise = false;

  // Buttons, and the texts they change.
  RectTransform* buttons = Group("Buttons", root);
  Caption("Caption", buttons->transform, "Buttons", 60, 340);
  Button* count =
      At(UiBuilder::CreateButton("CountButton", buttons->transform, "CLICK ME"), 60, 390, 240, 80);
  Button* disabled =
      At(UiBuilder::CreateButton("Disabled", buttons->transform, "DISABLED"), 320, 390, 240, 80);
  disabled->interactable = false;
  Button* appear = At(UiBuilder::CreateButton("AppearButton", buttons->transform, "APPEAR",
                                              {0.55f, 0.3f, 0.8f, 1.0f}),
                      580, 390, 240, 80);
  // The starting text must agree with the controller's format and its count of 0, because the
  // controller writes here only after a click.
  Text* clickCount = Caption("ClickCount", root, "Clicks: 0", 60, 490);

  // Slider.
  Caption("SliderCaption", root, "Slider", 860, 340);
  Slider* volume = At(UiBuilder::CreateSlider("Volume", root), 860, 410, 400, 40);
  // Nothing needs to be notified yet: the controller reads this value in its Start and fills the
  // label below, which is left empty until then.
  volume->SetValueWithoutNotify(0.5f);
  Text* volumeText = Caption("VolumeValue", root, "", 1290, 410);

  // Scroll view with list entries.
  Caption("ListCaption", root, "Scroll view (drag it)", 60, 560);
  ScrollRect* list = At(UiBuilder::CreateScrollView("List", root, true, false), 60, 610, 760, 180);
  // Eight entries at a step of 190 plus a closing margin of 10 make 1530, about twice the 760 of
  // the view, so there is something to scroll. Change the 8 here and in the loop together.
  list->content->sizeDelta = {8 * 190.0f + 10.0f, 180.0f};
  for (int i = 0; i < 8; ++i) {
    Button* entry = UiBuilder::CreateButton(fmt::format("Level{}", i + 1), list->content->transform,
                                            fmt::format("LEVEL {}", i + 1),
                                            {0.2f, 0.3f + 0.05f * i, 0.5f, 1.0f});
    // The entries are 180 wide at a step of 190, which leaves gaps of 10. The last starts at 1340
    // and ends at 1520, 10 short of the content's edge.
    At(entry, 10.0f + 190.0f * i, 10.0f, 180.0f, 160.0f);
  }
  Text* listText = Caption("ListPosition", root, "List: 0%", 60, 800);

  // A faded, non-interactable group.
  RectTransform* faded = UiBuilder::CreateRect("Faded", root);
  faded->Stretch();
  auto* group = faded->gameObject->AddComponent<CanvasGroup>();
  group->alpha = 0.4f;
  // The button below keeps its own interactable flag; it is the group that switches it off, unlike
  // the "Disabled" button above.
  group->interactable = false;
  Caption("Caption", faded->transform, "Canvas group (alpha 0.4, not interactable)", 860, 500, 700);
  At(UiBuilder::CreateButton("Button", faded->transform, "FADED"), 860, 550, 240, 80);

  // A drag pad with an event trigger.
  Caption("PadCaption", root, "Event trigger", 1150, 650);
  Image* pad = At(UiBuilder::CreateImage("DragPad", root, {0.2f, 0.22f, 0.3f, 1.0f},
                                         Sprite::RoundedRectangle(0.1f)),
                  1150, 700, 300, 200);
  // The trigger has no listeners yet; the controller adds those for the start and the motion of a
  // drag.
  auto* trigger = pad->gameObject->AddComponent<EventTrigger>();
  pad->gameObject->AddComponent<Outline>()->effectColor = kGold;
  Text* dragText = Caption("DragValue", root, "Drag: 0, 0", 1150, 910);

  // An animated panel holding a wrapped dialogue line and a countdown ring.
  Image* panel = At(UiBuilder::CreateImage("AnimatedPanel", root, {0.12f, 0.14f, 0.22f, 0.95f},
                                           Sprite::RoundedRectangle(0.08f)),
                    860, 700, 260, 330);
  // One alpha for the panel together with the dialogue and the ring inside it.
  panel->gameObject->AddComponent<CanvasGroup>();
  auto* animator = panel->gameObject->AddComponent<Animator>();
  animator->controller = PanelController();
  Text* dialogue =
      UiBuilder::CreateText("Dialogue", panel->transform,
                            "<color=#FFB737>PASSENGER:</color> IS THIS THE BUS TO THE OLD TOWN?",
                            26.0f, TextAnchor::UpperLeft);
  // Measured from the panel's corner: a width of 230 leaves a margin of 15 on both sides of the
  // 260 panel, and the line wraps within it.
  At(dialogue, 15, 15, 230, 170);
  Image* countdown =
      UiBuilder::CreateImage("Countdown", panel->transform, Color::Green(), Sprite::Ring(0.3f));
  // No fill amount is set here, since the controller sets it on every update.
  countdown->type = Image::Type::Filled;
  countdown->fillMethod = Image::FillMethod::Radial360;
  // Centred across the panel, (260 - 100) / 2 = 80, and 15 below the end of the dialogue box at
  // 185.
  At(countdown, 80, 200, 100, 100);

  // The controller attaches its listeners once, in Start, so these references must be filled in
  // before that runs. One assigned later would get no listener.
  auto* controller = canvas->gameObject->AddComponent<GalleryController>();
  controller->countButton = count;
  controller->appearButton = appear;
  controller->clickCountText = clickCount;
  controller->volumeSlider = volume;
  controller->volumeText = volumeText;
  controller->list = list;
  controller->listText = listText;
  controller->dragPad = trigger;
  controller->dragText = dragText;
  controller->panelAnimator = animator;
  controller->countdown = countdown;
}

}  // namespace wh
