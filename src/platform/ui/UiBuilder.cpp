// Element shorthands.
#include "platform/ui/UiBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace wh {

// Assembles interface elements from game objects and components, returning the main component so
// that the caller can adjust it further. Except for the canvas, each element starts in CreateRect,
// and the compound ones add images, labels and plain rectangles as children. References between
// parts are set after the component holding them has been added, so a step that uses them has to
// come last.
RectTransform* UiBuilder::RectOf(const GameObject* object) {
  return object->GetComponent<RectTransform>();
}

Canvas* UiBuilder::CreateCanvas(std::string name, float matchWidthOrHeight, Transform* parent) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  o->AddComponent<RectTransform>();
  auto* scaler = o->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = matchWidthOrHeight;
  return o->AddComponent<Canvas>();
}

RectTransform* UiBuilder::CreateRect(std::string name, Transform* parent, const Vector2& size) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->sizeDelta = size;
  return rect;
}

Image* UiBuilder::CreateImage(std::string name, Transform* parent, const Color& color,
                              std::shared_ptr<const Sprite> sprite) {
  RectTransform* rect = CreateRect(std::move(name), parent);
  auto* image = rect->gameObject->AddComponent<Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  return image;
}

Text* UiBuilder::CreateText(std::string name, Transform* parent, std::string content,
                            float fontSize, TextAnchor alignment) {
  // The box is one and a half font sizes high: 48 units for a size of 32.
  RectTransform* rect = CreateRect(std::move(name), parent, {300.0f, fontSize * 1.5f});
  auto* text = rect->gameObject->AddComponent<Text>();
  text->text = std::move(content);
  text->fontSize = fontSize;
  text->alignment = alignment;
  return text;
}

Button* UiBuilder::CreateButton(std::string name, Transform* parent, std::string label,
                                const Color& color) {
  Image* image = CreateImage(std::move(name), parent, color, Sprite::RoundedRectangle(0.2f));
  // CreateImage passes no size, so this replaces the 100 by 100 default. With a height of 80, the
  // corner fraction of 0.2 gives a radius of 16.
  RectOf(image->gameObject)->sizeDelta = {240.0f, 80.0f};
  auto* button = image->gameObject->AddComponent<Button>();
  // UiRenderer applies a selectable's tint only to the image named here, so without it the button
  // would show no state colours.
  button->targetGraphic = image;
  // The Text constructor turns raycastTarget off, so the caption does not take presses meant for
  // the button.
  Text* text =
      CreateText("Text", image->transform, std::move(label), 32.0f, TextAnchor::MiddleCenter);
  RectOf(text->gameObject)->Stretch();
  return button;
}

Slider* UiBuilder::CreateSlider(std::string name, Transform* parent) {
  RectTransform* root = CreateRect(std::move(name), parent, {400.0f, 40.0f});
  Image* background = CreateImage("Background", root->transform, {0.25f, 0.25f, 0.3f, 1.0f},
                                  Sprite::RoundedRectangle(0.5f));
  RectOf(background->gameObject)->Stretch();
  // Anchors are fractions of the parent, so the fill's share of the slider is measured against
  // this stretched rectangle.
  RectTransform* area = CreateRect("Fill Area", root->transform);
  area->Stretch();
  Image* fill = CreateImage("Fill", area->transform, {0.95f, 0.7f, 0.2f, 1.0f},
                            Sprite::RoundedRectangle(0.5f));
  RectOf(fill->gameObject)->Stretch();
  Image* handle = CreateImage("Handle", root->transform, Color::White(), Sprite::Ellipse());
  RectTransform* handleRect = RectOf(handle->gameObject);
  // Both x anchors coincide, which makes the width a fixed 48; the y anchors span the parent, so
  // the height is the parent's plus 8. In a slider 40 high the handle is 48 by 48, a circle.
  handleRect->anchorMin = {0.0f, 0.0f};
  handleRect->anchorMax = {0.0f, 1.0f};
  handleRect->sizeDelta = {48.0f, 8.0f};
  auto* slider = root->gameObject->AddComponent<Slider>();
  slider->targetGraphic = handle;
  slider->fillRect = RectOf(fill->gameObject);
  slider->handleRect = handleRect;
  // The value is already 0, but Set updates the visuals even without a change. This places the
  // fill and handle, whose references were not yet set when the component was added.
  slider->SetValueWithoutNotify(0.0f);
  return slider;
}

ScrollRect* UiBuilder::CreateScrollView(std::string name, Transform* parent, bool horizontal,
                                        bool vertical) {
  // Without a sprite the image is drawn as a plain rectangle.
  Image* backdrop = CreateImage(std::move(name), parent, {0.1f, 0.1f, 0.12f, 0.8f});
  RectOf(backdrop->gameObject)->sizeDelta = {600.0f, 200.0f};
  RectTransform* content = CreateRect("Content", backdrop->transform);
  // Anchored at the top-left corner, so a fresh list shows its beginning.
  content->anchorMin = content->anchorMax = content->pivot = {0.0f, 1.0f};
  // Starts at the viewport's size, and nothing here makes it follow its children.
  content->sizeDelta = {600.0f, 200.0f};
  auto* scroll = backdrop->gameObject->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = horizontal;
  scroll->vertical = vertical;
  return scroll;
}

}  // namespace wh
