// Wires the gallery's elements to texts that show what they did, so scripts can check them:
// a click counter, the slider's value, the list's scroll position and the drag pad's motion.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace wh {

class GalleryController : public Behaviour {
 public:
  Ref<Button> countButton;
  Ref<Button> appearButton;
  Ref<Text> clickCountText;
  Ref<Slider> volumeSlider;
  Ref<Text> volumeText;
  Ref<ScrollRect> list;
  Ref<Text> listText;
  Ref<EventTrigger> dragPad;
  Ref<Text> dragText;
  Ref<Animator> panelAnimator;
  Ref<Image> countdown;

  int clicks = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowVolume(float value);
  Vector2 dragTotal_;
};

}  // namespace wh
