// Small builders for interface content: canvases, panels, texts and buttons laid out in the
// 1920x1080 reference space, so scene builders read like a layout description.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace wh {

class GameObject;
class Text;
class Image;
class Button;

namespace ui {

struct Box {
  Vector2 anchor{0.5f, 0.5f};  // where in the parent (0..1, bottom-left origin)
  Vector2 position{0.0f, 0.0f};
  Vector2 size{100.0f, 100.0f};
};

GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// A rectangle that fills its parent (inset) or sits in a box, with an optional background.
GameObject* MakePanel(const std::string& name, GameObject* parent, const Color& background,
                      float inset = 0.0f);
GameObject* MakeBoxPanel(const std::string& name, GameObject* parent, const Box& box,
                         const Color& background);
Text* MakeText(const std::string& name, GameObject* parent, const std::string& text, const Box& box,
               float fontSize = 40.0f, const Color& color = Color::White());
Image* MakeImage(const std::string& name, GameObject* parent, const Box& box, const Color& color);
// A button with a label; `onClick` runs on a click.
Button* MakeButton(const std::string& name, GameObject* parent, const std::string& label,
                   const Box& box, std::function<void()> onClick,
                   const Color& color = Color(0.15f, 0.45f, 0.85f, 1.0f));

}  // namespace ui
}  // namespace wh
