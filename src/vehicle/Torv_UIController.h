// One on-screen pedal or button of the mobile controls: an input that rises while held and falls
// when released, or follows its slider; as the gear selector it holds the gear value instead
// (1 D, -1 R, 0 P) and colours its letters.
#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "vehicle/DesktopBinding.h"

namespace wh {

class Torv_Settings;
class V_Audio;

class Torv_UIController : public Behaviour, public PointerDownHandler, public PointerUpHandler {
 public:
  const Torv_Settings* TorvSettingsInstance = nullptr;
  Ref<Button> button;
  Ref<Slider> slider;
  // 0..1, or the gear value for the gear selector.
  float input = 0.0f;
  bool pressing = false;
  bool isGear = false;
  bool isLeftRight = false;
  bool leftRightPressed = false;
  // This control's own fall and rise per second; 0 or less uses the settings asset.
  float gra = 0.0f;
  float sen = 0.0f;
  float orgGra = 0.0f;
  // The selector's handle graphic (layout only).
  Ref<Image> _gearHandle;
  Ref<Text> _gearP;
  Ref<Text> _gearD;
  Ref<Text> _gearR;
  // The player bus's sounds, found on the first gear change.
  Ref<V_Audio> _activeVehicleAudio;

  // Desktop play: the control also reads as held while this binding is (not for the gear).
  DesktopBinding desktop;

  float sensitivity();
  float gravity();

  void OnPress(bool isPressed);
  void OnPointerDown(const PointerEventData&) override { OnPress(true); }
  void OnPointerUp(const PointerEventData&) override { OnPress(false); }

  void ChangeGear(float val);
  // D without the shift sound (the stop approach).
  void ResetGear();
  // D or R chosen by a driver other than the player; tints the selector, not the letters.
  void SetGearStateExternally(bool forward);
  void ChangeGearAlphabetColors(float val);

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  const Torv_Settings* Settings();
  V_Audio* ActiveVehicleAudio();
};

}  // namespace wh
