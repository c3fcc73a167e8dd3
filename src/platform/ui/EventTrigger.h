// Listeners for raw pointer events on one element (press, release, click, drag with delta and
// position, end of drag), for controls such as a steering wheel, pedals and drag areas.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiEvent.h"

namespace wh {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
 public:
  using Event = UiEvent<const PointerEventData&>;

  Event& On(EventTriggerType type) { return events_[static_cast<size_t>(type)]; }
  int AddListener(EventTriggerType type, Event::Listener listener) {
    return On(type).AddListener(std::move(listener));
  }

  void OnPointerDown(const PointerEventData& e) override {
    Raise(EventTriggerType::PointerDown, e);
  }
  void OnPointerUp(const PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
  void OnPointerClick(const PointerEventData& e) override {
    Raise(EventTriggerType::PointerClick, e);
  }
  void OnBeginDrag(const PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
  void OnDrag(const PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
  void OnEndDrag(const PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }

 private:
  void Raise(EventTriggerType type, const PointerEventData& e) { On(type).Invoke(e); }
  std::array<Event, 6> events_;
};

}  // namespace wh
