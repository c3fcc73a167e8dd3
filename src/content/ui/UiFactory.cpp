#include "content/ui/UiFactory.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace wh::ui {
namespace {

GameObject* MakeRect(const std::string& name, GameObject* parent, const Box& box) {
  GameObject* o = GameObject::Create(name, parent ? parent->transform : nullptr);
  o->layer = 5;  // "UI"
  o->AddComponent<RectTransform>()->Place(box.anchor, box.position, box.size);
  return o;
}

}  // namespace

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* o = GameObject::Create(name);
  o->layer = 5;
  o->AddComponent<RectTransform>();
  o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  auto* scaler = o->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;
  return o;
}

GameObject* MakePanel(const std::string& name, GameObject* parent, const Color& background, float inset) {
  GameObject* o = MakeRect(name, parent, {});
  o->GetComponent<RectTransform>()->Stretch(inset);
  if (background.a > 0.0f) o->AddComponent<Image>()->color = background;
  return o;
}

GameObject* MakeBoxPanel(const std::string& name, GameObject* parent, const Box& box, const Color& background) {
  GameObject* o = MakeRect(name, parent, box);
  if (background.a > 0.0f) o->AddComponent<Image>()->color = background;
  return o;
}

Text* MakeText(const std::string& name, GameObject* parent, const std::string& text, const Box& box,
               float fontSize, const Color& color) {
  auto* t = MakeRect(name, parent, box)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

Image* MakeImage(const std::string& name, GameObject* parent, const Box& box, const Color& color) {
  auto* image = MakeRect(name, parent, box)->AddComponent<Image>();
  image->color = color;
  return image;
}

Button* MakeButton(const std::string& name, GameObject* parent, const std::string& label, const Box& box,
                   std::function<void()> onClick, const Color& color) {
  GameObject* o = MakeRect(name, parent, box);
  o->AddComponent<Image>()->color = color;
  auto* button = o->AddComponent<Button>();
  if (onClick) button->onClick.AddListener(std::move(onClick));
  MakeText("Label", o, label, {{0.5f, 0.5f}, {0, 0}, box.size}, box.size.y * 0.45f);
  return button;
}

}  // namespace wh::ui
