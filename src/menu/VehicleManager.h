// The garage: the display bay with one bus at a time, next and previous, the three
// performance bars, the buses owned, buying with stored cash and selecting the bus that
// every level uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Image;
class MenuVehicleMove;
class Text;

class VehicleManager : public Behaviour {
 public:
  // Percentages 0-100.
  struct VehicleSpecs {
    float Brake = 0.0f;
    float Steering = 0.0f;
    float Power = 0.0f;
  };
  static constexpr float kNextPreLock = 0.4f;

  // One per bus, in bus index order ("Bus" + n, "SelectedVehicle").
  std::vector<Ref<MenuVehicleMove>> _allVehicles;
  Ref<Transform> _busMoveStartPoint, _busOnScreenPoint, _busMoveEndPoint;
  std::vector<VehicleSpecs> _vehicleSpecs;
  std::vector<std::int32_t> _vehiclePrices;
  // What the nameplate reads for each bus ("LONG CITY BUS").
  std::vector<std::string> _vehicleNames;
  Ref<Text> _busNameTxt;
  Ref<Image> _brakingBar, _steeringBar, _powerBar;
  Ref<Text> _brakeTxt, _steerTxt, _powerTxt;
  Ref<Text> _selectBtnText, _priceTxt, _unlockedBusesTxt;
  Ref<GameObject> _buyBtn, _lockedLabel, _selectBtn, _notEnoughCoinsPanel;
  float timeToFillSpecsBars = 0.5f;

  void ShowNextVehicle(int step);
  void Buy();
  void SetSelectedVehicle();
  void ActiveSelectedVehicleOnGarageClose();
  void SetVehicleSpecsBars();
  void SetSelectBtnTxt(std::string_view text);
  std::string GetSelectBtnTxt() const;
  void AdjustOnScreenVehiclePosition();
  void UpdateUnlockedVehicleTxt();
  void CheckIfVehicleIsUnlocked();
  void LetTheVehicleComeUpfront(int previous, int next, bool forward);

  int OnScreenVehicle() const { return _onScreenVehicle; }
  int Count() const { return static_cast<int>(_allVehicles.size()); }

 protected:
  void Start() override;
  void Update() override;

 private:
  MenuVehicleMove* Bus(int index) const;
  void ShowOwnedButtons(bool owned);
  void ShowBusName();
  Routine FillBars(VehicleSpecs from, VehicleSpecs to);

  int _onScreenVehicle = 0;
  // Starts past the lock so that the first press is taken.
  float _nextPreBtnsLockTime = kNextPreLock;
  RoutineHandle _setSpecsBarCo;
};

}  // namespace wh
