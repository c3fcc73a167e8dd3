// Placement on top of the toolkit's element builders: every element is made by UiBuilder and
// then put in its box.
#include "content/ui/UiFactory.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace wh::ui {
namespace {

// Hands back the same pointer with its type kept, so a builder call can be wrapped and returned in
// one expression.
template <typename T>
T* Placed(T* element, const Box& box) {
  UiBuilder::RectOf(element->gameObject)->Place(box.anchor, box.position, box.size);
  return element;
}

// Lets a null parent through as a null transform instead of dereferencing it.
Transform* TransformOf(GameObject* parent) {
  return parent ? parent->transform : nullptr;
}

}  // namespace

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  Canvas* canvas = UiBuilder::CreateCanvas(name);
  canvas->sortingOrder = sortingOrder;
  return canvas->gameObject;
}

GameObject* MakePanel(const std::string& name, GameObject* parent, const Color& background,
                      float inset) {
  // Only a background with some alpha gets an image; at alpha 0 the panel is a bare rectangle that
  // draws nothing itself. The reward panels' backing, with alpha 0.6, gets the image.
  GameObject* o = background.a > 0.0f
                      ? UiBuilder::CreateImage(name, TransformOf(parent), background)->gameObject
                      : UiBuilder::CreateRect(name, TransformOf(parent))->gameObject;
  UiBuilder::RectOf(o)->Stretch(inset);
  return o;
}

GameObject* MakeBoxPanel(const std::string& name, GameObject* parent, const Box& box,
                         const Color& background) {
  // Follows the same alpha rule as MakePanel, but the result keeps the box's size instead of
  // stretching with its parent.
  GameObject* o = background.a > 0.0f
                      ? UiBuilder::CreateImage(name, TransformOf(parent), background)->gameObject
                      : UiBuilder::CreateRect(name, TransformOf(parent))->gameObject;
  UiBuilder::RectOf(o)->Place(box.anchor, box.position, box.size);
  return o;
}

Text* MakeText(const std::string& name, GameObject* parent, const std::string& text, const Box& box,
               float fontSize, const Color& color) {
  Text* t = Placed(UiBuilder::CreateText(name, TransformOf(parent), text, fontSize), box);
  t->color = color;
  return t;
}

Image* MakeImage(const std::string& name, GameObject* parent, const Box& box, const Color& color) {
  return Placed(UiBuilder::CreateImage(name, TransformOf(parent), color), box);
}

Button* MakeButton(const std::string& name, GameObject* parent, const std::string& label,
                   const Box& box, std::function<void()> onClick, const Color& color) {
  Button* button = Placed(UiBuilder::CreateButton(name, TransformOf(parent), label, color), box);
  // The label is found by its child name, "Text"; without it the button keeps the size the builder
  // gave.
  if (Transform* labelObject = button->transform->Find("Text")) {
    // Ties the label to the button's height: a button 100 high gets a font size of 45, one 70 high
    // gets 31.5.
    if (auto* text = labelObject->gameObject->GetComponent<Text>())
      text->fontSize = box.size.y * 0.45f;
  }
  // An empty function is not registered, since calling one on a click would throw.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

}  // namespace wh::ui
