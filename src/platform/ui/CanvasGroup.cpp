// Combined canvas-group effects up the hierarchy.
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"

namespace wh {
namespace {

// Disabled groups have no effect; a group that ignores its parents ends the walk up.
template <typename Fn>
bool Apply(const CanvasGroup* group, Fn& fn) {
  // True means the walk goes on. A disabled group is passed over entirely, its ignoreParentGroups
  // included.
  if (!group || !group->IsEnabled()) return true;
  fn(*group);
  // The group has been applied by now, so one that ignores its parents still counts itself.
  return !group->ignoreParentGroups;
}

template <typename Fn>
void ForEachGroup(const GameObject* object, Fn&& fn) {
  for (const GameObject* o = object; o; o = o->ParentObject()) {
    if (!Apply(o->GetComponent<CanvasGroup>(), fn)) return;
  }
}

// The list must run from the nearest group upwards, or an ignoring group would cut off the wrong
// ones.
template <typename Fn>
void ForEachGroup(const std::vector<CanvasGroup*>& chain, Fn&& fn) {
  for (const CanvasGroup* group : chain) {
    if (!Apply(group, fn)) return;
  }
}

template <typename Groups>
float AlphaOf(const Groups& groups) {
  // Each alpha is clamped before it is multiplied: 0.5 under 0.5 gives 0.25, and a group set to 2
  // cannot brighten a faded parent. With no groups the result is 1.
  float a = 1.0f;
  ForEachGroup(groups, [&](const CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
  return a;
}

template <typename Groups>
bool InteractionOf(const Groups& groups) {
  // With no groups the answer is yes; a single false on the walk settles it as no.
  bool ok = true;
  ForEachGroup(groups, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

template <typename Groups>
bool RaycastsOf(const Groups& groups) {
  bool ok = true;
  ForEachGroup(groups, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace

// The object versions look up a component at every parent on each call; the chain versions reuse a
// list found earlier.
float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  return AlphaOf(object);
}
bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  return InteractionOf(object);
}
bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
  return RaycastsOf(object);
}

float CanvasGroup::EffectiveAlpha(const std::vector<CanvasGroup*>& chain) {
  return AlphaOf(chain);
}
bool CanvasGroup::AllowsInteraction(const std::vector<CanvasGroup*>& chain) {
  return InteractionOf(chain);
}
bool CanvasGroup::AllowsRaycasts(const std::vector<CanvasGroup*>& chain) {
  return RaycastsOf(chain);
}

std::unique_ptr<Component> CanvasGroup::Clone() const {
  // Settings are copied one by one, so a new one has to be added here too.
  auto copy = std::make_unique<CanvasGroup>();
  copy->alpha = alpha;
  copy->interactable = interactable;
  copy->blocksRaycasts = blocksRaycasts;
  copy->ignoreParentGroups = ignoreParentGroups;
  return copy;
}

}  // namespace wh
