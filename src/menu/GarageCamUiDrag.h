// The garage's touch area over the bay: a touch closes the camera in on the bus, a drag orbits
// it, and five seconds after the last release the view comes back out on its own.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace wh {

class GarageCamera;

class GarageCamUiDrag : public Behaviour,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public DragHandler {
 public:
  static constexpr double kAutoExitSeconds = 5.0;

  Ref<GarageCamera> _garageCam;

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void SetIsPressed(bool value) { _isPressed = value; }
  bool IsPressed() const { return _isPressed; }
  void AutoComeOutVehicleView();

 private:
  bool _isPressed = false;
  RoutineHandle autoExit_;
};

}  // namespace wh
