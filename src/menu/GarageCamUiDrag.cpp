#include "menu/GarageCamUiDrag.h"

#include "menu/GarageCamera.h"
#include "state/MainMenuManager.h"

namespace wh {

void GarageCamUiDrag::OnPointerDown(const PointerEventData&) {
  // The area lies behind every panel of the menu; only the garage's bay answers a touch.
  const MainMenuManager* menu = MainMenuManager::Instance();
  if (!menu || !menu->CheckIfGaragePanelIsOpened()) return;
  if (_garageCam) _garageCam->ChangeTarget(true);
  CancelInvoke(autoExit_);
  _isPressed = true;
}

void GarageCamUiDrag::OnPointerUp(const PointerEventData&) {
  if (!_isPressed) return;
  CancelInvoke(autoExit_);
  autoExit_ = Invoke([this] { AutoComeOutVehicleView(); }, kAutoExitSeconds);
}

void GarageCamUiDrag::OnDrag(const PointerEventData& event) {
  if (_garageCam) _garageCam->OnDrag(event);
}

void GarageCamUiDrag::AutoComeOutVehicleView() {
  _isPressed = false;
  if (_garageCam) _garageCam->AutoComeOutOfVehicleView();
}

}  // namespace wh
