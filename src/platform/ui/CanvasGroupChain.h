// The canvas groups at and above one interface element, kept between frames. Walking the
// parents with a component lookup at each is what made asking "can this be pressed?" costly;
// the chain is found again only when the engine's hierarchy version has moved (a parent or a
// component changed). The groups' own settings (enabled, alpha, ...) are read when used.
#pragma once

#include <cstdint>
#include <vector>

namespace wh {

class CanvasGroup;
class GameObject;

class CanvasGroupChain {
 public:
  // Every group at and above `object`, nearest first, enabled or not.
  const std::vector<CanvasGroup*>& Of(const GameObject* object);

 private:
  const GameObject* object_ = nullptr;
  uint64_t version_ = 0;  // the engine's hierarchy version when found; 0 for never
  std::vector<CanvasGroup*> groups_;
};

}  // namespace wh
