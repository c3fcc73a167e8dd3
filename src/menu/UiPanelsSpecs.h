// Sits on each panel of the main menu: the name shown over it and the clip its disappearing
// plays, whose length says when a panel change has ended.
#pragma once

#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace wh {

class UiPanelsSpecs : public Component {
 public:
  std::string _panelName;
  std::shared_ptr<const AnimationClip> _disappearAnimation;

  const std::string& GetPanelName() const { return _panelName; }
  // Seconds; 0 without a clip, so a panel change still ends.
  float GetDisappearAnimaitonClipLength() const {
    return _disappearAnimation ? _disappearAnimation->Length() : 0.0f;
  }
};

}  // namespace wh
