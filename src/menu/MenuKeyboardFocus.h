// Keyboard and gamepad play of the main menu: the arrows (the gamepad's D-pad) and Tab move a
// visible focus frame over the buttons and sliders of the panel on top, Return or Space (the
// gamepad's A and X) press the focused button, left and right move a focused slider, and Escape
// (the gamepad's B and Back) is the back key. Presses go to the buttons' own click listeners, so
// every rule of a touch holds for a key too.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class MainMenuFlow;
class Selectable;

class MenuKeyboardFocus : public Behaviour {
 public:
  Ref<MainMenuFlow> menu;
  // The frame drawn round the focused element; a child of the canvas, drawn last.
  Ref<GameObject> frame;
  // Elements outside the panels that take focus too (the back and settings icon).
  std::vector<Ref<GameObject>> alwaysFocusable;
  // Prompts over the panels (the rating prompt): while one is shown only its elements take the
  // focus, and Escape closes it.
  std::vector<Ref<GameObject>> prompts;
  float sliderStep = 0.1f;

  Selectable* Focused() const { return focused_.Get(); }
  // The elements that can take focus now, top to bottom and left to right; without the icons,
  // only the top panel's own.
  std::vector<Selectable*> Candidates(bool withIcons = true) const;

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  enum class Move { Up, Down, Left, Right, Next, Previous };
  void MoveFocus(Move move);
  void Focus(Selectable* target);
  void Press();
  void ShowFrame(bool show);
  GameObject* Scope() const;
  GameObject* OpenPrompt() const;

  Ref<Selectable> focused_;
  // Set by a key that moves the focus, cleared by a pointer: the frame shows only meanwhile.
  bool keysInUse_ = false;
};

}  // namespace wh
