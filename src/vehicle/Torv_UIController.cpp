/*
 * Turns presses, desktop bindings and gear calls into one `input` value per on-screen control. The
 * pointer handlers only set `pressing`; Update turns that once a frame into a timed ramp or a
 * slider reading and clamps it to 0..1. A gear selector without a slider leaves Update before the
 * clamp, because its value comes from the gear methods and may be -1. Those methods also colour
 * the selector, and two of them pass the reverse state to the player bus's audio.
 */
#include "vehicle/Torv_UIController.h"

#include "vehicle/ControlTape.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/Torv_Settings.h"
#include "vehicle/V_Audio.h"

namespace wh {
namespace {

// Depth-first search below `root`, which is not tested itself. A child with the right name but no
// Text does not end the search: its own children are still looked through.
Text* FindLetter(Transform* root, std::string_view name) {
  for (Transform* child : root->Children()) {
    if (child->gameObject->name == name) {
      if (auto* text = child->gameObject->GetComponent<Text>()) return text;
    }
    if (Text* deeper = FindLetter(child, name)) return deeper;
  }
  return nullptr;
}

}  // namespace

// A null result is not remembered, so the asset is asked for again at the next call.
const Torv_Settings* Torv_UIController::Settings() {
  if (!TorvSettingsInstance) TorvSettingsInstance = Torv_Settings::Instance();
  return TorvSettingsInstance;
}

float Torv_UIController::sensitivity() {
  return Torv_Settings::Sensitivity(Settings());
}

float Torv_UIController::gravity() {
  return Torv_Settings::Gravity(Settings());
}

void Torv_UIController::Awake() {
  button = GetComponent<Button>();
  slider = GetComponent<Slider>();
  orgGra = gra;
  if (isGear) input = 1.0f;
  _gearP = FindLetter(transform, "P");
  _gearD = FindLetter(transform, "D");
  _gearR = FindLetter(transform, "R");
}

void Torv_UIController::Update() {
  // A locked button drops the press as well as the value, so a finger still resting on it does not
  // resume when the button unlocks.
  if (button && !button->IsInteractable()) {
    pressing = false;
    input = 0.0f;
    return;
  }
  const bool held = pressing || (!isGear && !desktop.Empty() && desktop.Held());
  if (slider) {
    if (!slider->IsInteractable()) {
      pressing = false;
      input = 0.0f;
      slider->SetValue(0.0f);
    } else {
      // Read before it is written back: a held slider keeps its position, a released one snaps to
      // zero without a ramp.
      input = held ? slider->Value() : 0.0f;
      slider->SetValue(input);
    }
  } else {
    if (isGear) return;
    if (held) {
      // At the default rates of 3 and 5 a full press takes about 0.33 s and a full release 0.2 s.
      input += Time::DeltaTime() * (sen > 0.0f ? sen : sensitivity());
    } else {
      input -= Time::DeltaTime() * (gra > 0.0f ? gra : gravity());
    }
  }
  input = Mathf::Clamp01(input);
}

void Torv_UIController::OnDisable() {
  pressing = false;
  input = 0.0f;
}

// Looked up again while it is null, so a gear change made before a player bus is registered is
// merely silent.
V_Audio* Torv_UIController::ActiveVehicleAudio() {
  if (!_activeVehicleAudio) {
    Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
    Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
    if (bus) _activeVehicleAudio = bus->gameObject->GetComponent<V_Audio>();
  }
  return _activeVehicleAudio.Get();
}

void Torv_UIController::OnPress(bool isPressed) {
  // The panel is looked up only while a recorder listens.
  const Torv_MobileButtons* panel =
      ControlTape::Listening() ? Torv_MobileButtons::Instance() : nullptr;
  ControlTape::Report report({panel ? panel->PressName(this) : "", isPressed ? 1.0f : 0.0f});
  pressing = isPressed;
}

void Torv_UIController::ChangeGear(float val) {
  ControlTape::Report report({ControlTape::kGear, val});
  input = val;
  ChangeGearAlphabetColors(val);
  if (V_Audio* audio = ActiveVehicleAudio()) {
    audio->BusReverseAudioHandler(input < 0.0f);
    audio->PlayGearShiftSound();
  }
}

void Torv_UIController::ResetGear() {
  input = 1.0f;
  ChangeGearAlphabetColors(1.0f);
  if (V_Audio* audio = ActiveVehicleAudio()) audio->BusReverseAudioHandler(false);
}

void Torv_UIController::SetGearStateExternally(bool forward) {
  input = forward ? 1.0f : -1.0f;
  if (auto* image = GetComponent<Image>()) {
    image->color = input == -1.0f ? Color::Red() : Color::White();
  }
}

void Torv_UIController::ChangeGearAlphabetColors(float val) {
  Torv_MobileButtons* mobile = Torv_MobileButtons::Instance();
  if (!mobile) return;
  // Exact comparison works because the gear values are whole numbers; any other value turns the
  // three letters white.
  if (_gearD) _gearD->color = val == 1.0f ? mobile->GreenColorForGearUI : Color::White();
  if (_gearR) _gearR->color = val == -1.0f ? mobile->RedColorForGearUI : Color::White();
  if (_gearP) _gearP->color = val == 0.0f ? mobile->GreenColorForGearUI : Color::White();
}

}  // namespace wh
