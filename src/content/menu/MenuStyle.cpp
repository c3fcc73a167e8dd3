#include "content/menu/MenuStyle.h"

#include "platform/anim/AnimationClip.h"

namespace wh::menu_style {

const PanelAnimation& PanelAnimations() {
  static const PanelAnimation animations = [] {
    auto appear = std::make_shared<AnimationClip>("MenuPanelAppear");
    appear->Key(AnimatedProperty::Alpha, 0.0f, 0.0f)
        .Key(AnimatedProperty::Alpha, 0.25f, 1.0f)
        .Key(AnimatedProperty::Scale, 0.0f, 0.94f)
        .Key(AnimatedProperty::Scale, 0.25f, 1.0f);
    auto disappear = std::make_shared<AnimationClip>("MenuPanelDisappear");
    disappear->Key(AnimatedProperty::Alpha, 0.0f, 1.0f)
        .Key(AnimatedProperty::Alpha, 0.2f, 0.0f)
        .Key(AnimatedProperty::Scale, 0.0f, 1.0f)
        .Key(AnimatedProperty::Scale, 0.2f, 0.94f);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Appear", appear).AddState("Disappear", disappear);
    return PanelAnimation{controller, disappear};
  }();
  return animations;
}

}  // namespace wh::menu_style
