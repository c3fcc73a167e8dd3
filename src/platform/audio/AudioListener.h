// The ears of the scene. Several may be enabled at once while the game hands over between
// them; the one enabled most recently is heard, and without any nothing is heard.
#pragma once

#include "platform/core/Component.h"

namespace wh {

class AudioSystem;

class AudioListener : public Component {
 public:
  // Whether this listener is the one the mix is heard from.
  bool IsHeard() const;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<AudioListener>(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace wh
