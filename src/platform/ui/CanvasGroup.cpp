// Combined canvas-group effects up the hierarchy.
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"

namespace wh {
namespace {

template <typename Fn>
void ForEachGroup(const GameObject* object, Fn&& fn) {
  for (const GameObject* o = object; o; o = o->ParentObject()) {
    auto* group = o->GetComponent<CanvasGroup>();
    if (!group || !group->IsEnabled()) continue;
    fn(*group);
    if (group->ignoreParentGroups) return;
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

std::unique_ptr<Component> CanvasGroup::Clone() const {
  auto copy = std::make_unique<CanvasGroup>();
  copy->alpha = alpha;
  copy->interactable = interactable;
  copy->blocksRaycasts = blocksRaycasts;
  copy->ignoreParentGroups = ignoreParentGroups;
  return copy;
}

}  // namespace wh
