// Shorthands for scene builders: create interface elements with the usual parts (a button's
// image and label, a slider's background, fill and handle, a scroll view's content).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace wh {

class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Transform;

class UiBuilder {
 public:
  // A screen canvas scaled from 1920x1080; 0 matches the width, 1 the height.
  static Canvas* CreateCanvas(std::string name, float matchWidthOrHeight = 0.5f,
                              Transform* parent = nullptr);
  // A bare element (an object with a RectTransform), centred in its parent.
  static RectTransform* CreateRect(std::string name, Transform* parent,
                                   const Vector2& size = {100.0f, 100.0f});
  static Image* CreateImage(std::string name, Transform* parent, const Color& color,
                            std::shared_ptr<const Sprite> sprite = nullptr);
  static Text* CreateText(std::string name, Transform* parent, std::string text,
                          float fontSize = 32.0f, TextAnchor alignment = TextAnchor::MiddleCenter);
  // An image with a child label "Text" that fills it.
  static Button* CreateButton(std::string name, Transform* parent, std::string label,
                              const Color& color = {0.2f, 0.45f, 0.85f, 1.0f});
  // Children "Background", "Fill Area/Fill" and "Handle"; left to right, 0..1.
  static Slider* CreateSlider(std::string name, Transform* parent);
  // A clipping viewport (the object itself, with a backdrop image) and a child "Content".
  static ScrollRect* CreateScrollView(std::string name, Transform* parent, bool horizontal,
                                      bool vertical);

  static RectTransform* RectOf(const GameObject* object);
};

}  // namespace wh
