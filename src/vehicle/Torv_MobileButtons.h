// The touch-screen driving panel: gas and brake pedals, the gear selector, the steering by wheel,
// buttons or tilt (three schemes the player cycles through), the door, camera, reset and
// indicator buttons. Every frame it turns the state of its controls into the driver's commands.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "vehicle/Torv_Inputs.h"

namespace wh {

class Torv_CarControllerV3;
class Torv_Settings;
class Torv_UIController;
class Torv_UISteeringWheelController;
class VehicleInput;

class Torv_MobileButtons : public Behaviour {
 public:
  enum class MobileController { SteeringWheel = 0, TouchScreen = 1, Gyro = 2 };
  static constexpr int kMobileControllerCount = 3;
  static std::string_view Name(MobileController scheme);
  // The reset button brings the controls back after this long.
  static constexpr double kResetHoldSeconds = 2.0;
  static constexpr float kResetLift = 2.0f;

  // The registered panel; when none (or it was destroyed), the first awake one that is active.
  static Torv_MobileButtons* Instance();

  const Torv_Settings* TorvSettingsInstance = nullptr;
  const Torv_Settings* TorvSettings();

  Ref<Torv_UIController> gasButton;
  Ref<Torv_UIController> gradualGasButton;
  Ref<Torv_UIController> brakeButton;
  Ref<Torv_UIController> leftButton;
  Ref<Torv_UIController> rightButton;
  Ref<Torv_UISteeringWheelController> steeringWheel;
  Ref<Torv_UIController> handbrakeButton;
  // The boost buttons carry a value that the vehicle controller does not use.
  Ref<Torv_UIController> NOSButton;
  Ref<Torv_UIController> NOSButtonSteeringWheel;
  Ref<Torv_UIController> gearButton;
  Ref<GameObject> BusDoorBtn;
  // Full-screen fade, switched on by the stops.
  Ref<GameObject> FadePanel;
  Ref<GameObject> ResetBtn;
  Ref<Text> speedText;
  // The current camera view's number.
  Ref<Text> _activeCamCoutnTxt;

  // Handed to the vehicle input.
  Torv_Inputs inputs;

  float gearInput = 0.0f;
  float throttleInput = 0.0f;
  float brakeInput = 0.0f;
  float leftInput = 0.0f;
  float rightInput = 0.0f;
  float steeringWheelInput = 0.0f;
  float handbrakeInput = 0.0f;
  float boostInput = 1.0f;
  float gyroInput = 0.0f;
  float joystickInput = 0.0f;
  float horizontalInput = 0.0f;
  float verticalInput = 0.0f;

  bool canUseNos = false;
  // The brake pedal's starting place (its anchored position, so a resized window keeps it).
  Vector2 orgBrakeButtonPos;
  // Its children are one icon per scheme, in scheme order.
  Ref<GameObject> _controlChangeBtn;
  Ref<Torv_CarControllerV3> activePlayer;
  MobileController SelectedMobileController = MobileController::SteeringWheel;
  // The hint of the 360-degree view.
  Ref<GameObject> _360Label;
  // The hint asking for the parking gear.
  Ref<GameObject> _setParkingGearUI;
  int _controlCount = 0;
  Color RedColorForGearUI{0.92f, 0.22f, 0.2f, 1.0f};
  Color GreenColorForGearUI{0.25f, 0.85f, 0.35f, 1.0f};
  bool _isSteerOnlyMode = false;
  int previouslyPlayingInd = 0;
  Ref<VehicleInput> _vehicleInput;

  // Button handlers.
  void Changecontrol();
  void ChangeControlFunc(int count);
  // 1 left, 2 right, 3 hazard; the lit one again switches off.
  void IndicatorPress(int ind);
  void OpenBusDoors();
  void ActiveBusDoorBtn(bool open);
  void ChangeCam();
  void ResetCamera();
  void ResetPlayerVehicle();
  void DisableButtons();
  void EnableButtons();
  bool isSteeringWheelPressed() const;

  // A pedal or button's name in recordings ("press.gas", ...); empty for one not on this panel.
  std::string_view PressName(const Torv_UIController* control) const;
  Torv_UIController* ControlByPressName(std::string_view name) const;
  static bool IsPressName(std::string_view name);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SelectScheme(int count);
  void UpdateScheme();
  void FeedTorv();
  Routine ReenableAfterReset();

  RoutineHandle _resetInvoke;
  static inline Ref<Torv_MobileButtons> instance_;
  static inline std::vector<Ref<Torv_MobileButtons>> awake_;
};

}  // namespace wh
