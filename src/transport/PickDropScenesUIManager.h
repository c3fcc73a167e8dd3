// The driving display of a level: speed, stops visited out of the level's stops, passengers on
// the bus, the skill bar with its three stars that knocks wear down, and the fuel bar that the
// throttle drains, with its low-fuel warning and refill offer. It blinks the on-screen arrow of
// the lit turn indicator and holds the passenger–driver dialogue box.
#pragma once

#include <array>
#include <functional>

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "vehicle/FuelGauge.h"
#include "vehicle/IndicatorArrows.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {

class Image;
class Text;
class Torv_CarControllerV3;
class PassengerDriverDialogueSystem;

class PickDropScenesUIManager : public Behaviour, public FuelGauge, public IndicatorArrows {
 public:
  using Indicator = Torv_SceneManager::Indicator;
  // The skill bar loses its third star at this fill or below, its second below the next.
  static constexpr float kThirdStarFill = 0.95f;
  static constexpr float kSecondStarFill = 0.45f;
  // The warning and the refill offer show at this fill or below.
  static constexpr float kLowFuelFill = 0.3f;
  static constexpr double kFuelWarningSeconds = 3.5;
  static constexpr double kArrowBlinkSeconds = 0.5;
  // The controller's speed unit times this is the km/h shown.
  static constexpr float kSpeedToKmh = 5.0f;

  static PickDropScenesUIManager* Instance() { return instance_; }

  // Set in the scene.
  Ref<Text> _passengersInBusTxt;
  Ref<Text> _terminalsTxt;
  Ref<Text> _speedText;
  Ref<PassengerDriverDialogueSystem> passengerDriverDialogueSystem;
  Ref<Image> starBar;
  Ref<Image> _fuelBar;
  Ref<Image> _leftIndicatorArrow;
  Ref<Image> _rightIndicatorArrow;
  std::array<Ref<GameObject>, 3> _stars;
  Color _arrowBlinkColor{1.0f, 0.72f, 0.22f, 1.0f};
  Ref<GameObject> _fuelWarningLabel;
  Ref<GameObject> _refillFuelAdBtn;

  // What the level above this display does when the tank runs dry and after a refill; the
  // scene sets them and checks that its level manager exists. Unset, nothing happens.
  std::function<void()> levelFailedOutOfFuel;
  std::function<void()> restartCommercialBreak;
  // Offers the refill for a rewarded advertisement; unset while there is no ad manager, and
  // the button's press is then skipped.
  std::function<void()> offerRefillAd;

  void UpdateTotalTerminals(int count);
  void UpdateTerminalsVisited(int count);
  void UpdateTotalPassengersInBusText(int totalPassengersInBus);

  void ReduceStarBar(float val);
  int GetActiveStarsCount() const;
  float GetStarBarValue() const;

  void UpdateFuelBar(float val) override;
  float GetFuelBarValue() const;
  void DeactiveFuelBtn();
  void DeactiveFuelWarning();
  void RefillFuel();
  void OnRefillFuelButton();

  void BlinkArrow(Indicator indicator) override;

  int TotalTerminals() const { return _totalTerminals; }
  int TerminalsVisited() const { return _terminalsVisited; }
  bool IsFuelWarningShown() const { return _showFuelWarning; }
  bool IsFreeRoamingMode() const { return _isFreeRoamingMode; }
  float Speed() const { return speed; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RefreshTerminalsText();
  Routine BlinkUiArrow(Ref<Image> arrow);

  static inline PickDropScenesUIManager* instance_ = nullptr;

  int _totalTerminals = 0;
  int _terminalsVisited = 0;
  bool _isFreeRoamingMode = false;
  bool _showFuelWarning = false;
  Ref<Torv_CarControllerV3> activePlayer;
  float speed = 0.0f;
  RoutineHandle _blinkUiArrowCo;
  RoutineHandle _fuelWarningCo;
};

}  // namespace wh
