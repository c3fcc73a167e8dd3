// Canvas traversal, hit testing and pointer routing.
//
// Routing follows the usual rules of touch interfaces: a press goes to the nearest object at or
// above the hit element that handles presses and stays with it until release, wherever the
// pointer goes; a drag goes to the nearest one that handles drags once the pointer has moved
// past the threshold (a press on another object is then released, so a list entry lets go when
// its list starts scrolling); a click is raised on release when the pointer is still over the
// pressed object. Each pointer id is followed on its own, so several fingers work at once.
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRenderer.h"

namespace wh {
namespace {

bool Usable(const Component* c) {
  return c->IsActiveAndEnabled() && !c->IsDestroyRequested();
}

template <typename H>
bool HasHandler(const GameObject* object) {
  for (auto& c : object->Components()) {
    if (CachedCast<H>(c.get()) && Usable(c.get())) return true;
  }
  return false;
}

template <typename H>
GameObject* FindHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->ParentObject()) {
    if (HasHandler<H>(o)) return o;
  }
  return nullptr;
}

// Calls every enabled handler of type H on the object; handlers may change the object.
template <typename H, typename Fn>
void Execute(GameObject* object, Fn&& fn) {
  if (!object || !object->ActiveInHierarchy()) return;
  std::vector<Ref<Component>> targets;
  for (auto& c : object->Components()) {
    if (CachedCast<H>(c.get())) targets.emplace_back(c.get());
  }
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (c && Usable(c)) fn(*CachedCast<H>(c));
  }
}

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
  for (const GameObject* o = object; o; o = o->ParentObject()) {
    if (o == ancestor) return true;
  }
  return false;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
  float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void VisitTree(GameObject* object, UiSystem::Node parent,
               const std::function<void(const UiSystem::Node&)>& visit) {
  if (!object->ActiveSelf()) return;
  UiSystem::Node node = parent;
  node.object = object;
  node.rect = object->GetComponent<RectTransform>();
  if (node.rect) node.screenRect = node.rect->ScreenRect();
  if (auto* group = object->GetComponent<CanvasGroup>(); group && group->IsEnabled()) {
    if (group->ignoreParentGroups) {
      node.alpha = 1.0f;
      node.blocksRaycasts = true;
    }
    node.alpha *= Mathf::Clamp01(group->alpha);
    node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
  }
  visit(node);
  UiSystem::Node childBase = node;
  if (auto* scroll = object->GetComponent<ScrollRect>(); scroll && scroll->IsEnabled()) {
    if (RectTransform* view = scroll->ViewportRect()) {
      Rect viewRect = view->ScreenRect();
      childBase.clip = childBase.clipped ? Intersect(childBase.clip, viewRect) : viewRect;
      childBase.clipped = true;
    }
  }
  for (size_t i = 0, n = object->ChildObjectCount(); i < n; ++i) {
    VisitTree(object->ChildObject(i), childBase, visit);
  }
}

}  // namespace

UiSystem& UiSystem::Get() {
  Engine& engine = Engine::Current();
  if (auto* system = engine.GetSystem<UiSystem>()) return *system;
  LayoutCheck::RegisterConsoleCommand(engine.GetConsole());
  return engine.AddSystem(std::make_unique<UiSystem>());
}

UiSystem* UiSystem::Find() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::Register(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
    canvases_.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
  std::erase(canvases_, canvas);
}

void UiSystem::ForEachNode(const std::function<void(const Node&)>& visit) const {
  std::vector<Canvas*>& roots = roots_;
  roots.clear();
  for (Canvas* c : canvases_) {
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : roots) {
    Node base;
    // Groups above the canvas still count.
    if (GameObject* parent = canvas->gameObject->ParentObject()) {
      base.alpha = CanvasGroup::EffectiveAlpha(parent);
      base.blocksRaycasts = CanvasGroup::AllowsRaycasts(parent);
    }
    VisitTree(canvas->gameObject, base, visit);
  }
}

GameObject* UiSystem::Raycast(const Vector2& screenPosition) const {
  GameObject* hit = nullptr;
  ForEachNode([&](const Node& node) {
    if (!node.rect || !node.blocksRaycasts) return;
    if (node.clipped && !node.clip.Contains(screenPosition)) return;
    if (!node.screenRect.Contains(screenPosition)) return;
    for (auto& c : node.object->Components()) {
      auto* graphic = CachedCast<Graphic>(c.get());
      if (graphic && graphic->raycastTarget && graphic->IsEnabled()) {
        hit = node.object;  // later nodes draw on top
        return;
      }
    }
  });
  return hit;
}

GameObject* UiSystem::PressedObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.press.Get();
}

void UiSystem::Draw() {
  UiRenderer::Draw(*this);
}

void UiSystem::BeginFrame() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  for (const PointerEvent& event : engine->GetInput().PointerEvents()) RoutePointer(event);
}

void UiSystem::RoutePointer(const PointerEvent& event) {
  switch (event.phase) {
    case PointerEvent::Phase::Down:
      Down(event);
      break;
    case PointerEvent::Phase::Move:
      Move(event);
      break;
    case PointerEvent::Phase::Up:
      Up(event);
      break;
  }
}

void UiSystem::Down(const PointerEvent& event) {
  if (pointers_.count(event.pointerId)) {
    // A lost release (for example a window that lost focus): end the old press first.
    Up({event.pointerId, PointerEvent::Phase::Up, pointers_[event.pointerId].position});
  }
  GameObject* hit = Raycast(event.position);
  PointerState state;
  state.pressPosition = state.position = event.position;
  if (hit) {
    GameObject* press = FindHandler<PointerDownHandler>(hit);
    if (!press) press = FindHandler<PointerClickHandler>(hit);
    state.press = press;
    state.drag = FindHandler<DragHandler>(hit);
  }
  pointers_[event.pointerId] = state;
  PointerEventData data{event.pointerId,   event.position,   {}, event.position, false,
                        state.press.Get(), state.drag.Get(), hit};
  Execute<PointerDownHandler>(state.press.Get(),
                              [&](PointerDownHandler& h) { h.OnPointerDown(data); });
}

void UiSystem::Move(const PointerEvent& event) {
  auto it = pointers_.find(event.pointerId);
  if (it == pointers_.end()) return;  // a mouse moving with no button held
  PointerState& s = it->second;
  Vector2 delta = event.position - s.position;
  s.position = event.position;
  GameObject* drag = s.drag.Get();
  if (!drag) return;
  PointerEventData data{event.pointerId, event.position, delta, s.pressPosition,
                        s.dragging,      s.press.Get(),  drag,  nullptr};
  if (!s.dragging) {
    bool threshold = true;
    Execute<DragHandler>(drag,
                         [&](DragHandler& h) { threshold = threshold && h.UseDragThreshold(); });
    if (threshold && Vector2::Distance(event.position, s.pressPosition) < dragThreshold) return;
    data.pointerCurrentRaycast = Raycast(event.position);
    GameObject* press = s.press.Get();
    if (press && press != drag) {
      // The drag takes the pointer over: release the pressed element without a click.
      Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
      s.press.Reset();
      data.pointerPress = nullptr;
    }
    s.dragging = true;
    data.dragging = true;
    // The first delta covers everything since the press, so nothing is lost to the threshold.
    data.delta = event.position - s.pressPosition;
    Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    if (!s.drag) return;
  }
  if (!data.pointerCurrentRaycast) data.pointerCurrentRaycast = Raycast(event.position);
  Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(data); });
}

void UiSystem::Up(const PointerEvent& event) {
  auto it = pointers_.find(event.pointerId);
  if (it == pointers_.end()) return;
  PointerState s = it->second;
  pointers_.erase(it);
  Vector2 delta = event.position - s.position;
  GameObject* hit = Raycast(event.position);
  GameObject* press = s.press.Get();
  PointerEventData data{event.pointerId, event.position, delta,        s.pressPosition,
                        s.dragging,      press,          s.drag.Get(), hit};
  if (press) {
    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    // Released over the pressed object (or something inside it), and not a drag of it.
    if (hit && IsAncestorOrSelf(press, hit) && !(s.dragging && press == s.drag.Get())) {
      Execute<PointerClickHandler>(s.press.Get(),
                                   [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }
  }
  if (s.dragging) {
    Execute<EndDragHandler>(s.drag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
  }
}

}  // namespace wh
