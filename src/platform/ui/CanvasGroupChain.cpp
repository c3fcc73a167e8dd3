// Finding an element's canvas groups again only after the hierarchy has changed.
#include "platform/ui/CanvasGroupChain.h"

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"

namespace wh {

const std::vector<CanvasGroup*>& CanvasGroupChain::Of(const GameObject* object) {
  const Engine* engine = Engine::CurrentOrNull();
  const uint64_t version = engine ? engine->HierarchyVersion() : 0;
  if (object == object_ && version != 0 && version == version_) return groups_;
  groups_.clear();
  for (const GameObject* o = object; o; o = o->ParentObject()) {
    if (auto* group = o->GetComponent<CanvasGroup>()) groups_.push_back(group);
  }
  object_ = object;
  version_ = version;
  return groups_;
}

}  // namespace wh
