// Fades, disables or hides from pointers a whole subtree of the interface.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace wh {

class GameObject;

class CanvasGroup : public Component {
 public:
  // Multiplies the alpha of everything drawn under it (clamped to 0..1 when drawn).
  float alpha = 1.0f;
  // False makes every selectable under it non-interactable.
  bool interactable = true;
  // False lets pointers pass through the subtree to whatever is below.
  bool blocksRaycasts = true;
  // Stops the groups above from affecting this subtree.
  bool ignoreParentGroups = false;

  // The combined effect of the enabled groups at and above an object.
  static float EffectiveAlpha(const GameObject* object);
  static bool AllowsInteraction(const GameObject* object);
  static bool AllowsRaycasts(const GameObject* object);
  // The same from a chain of groups listed nearest first (see CanvasGroupChain).
  static float EffectiveAlpha(const std::vector<CanvasGroup*>& chain);
  static bool AllowsInteraction(const std::vector<CanvasGroup*>& chain);
  static bool AllowsRaycasts(const std::vector<CanvasGroup*>& chain);

  std::unique_ptr<Component> Clone() const override;
};

}  // namespace wh
