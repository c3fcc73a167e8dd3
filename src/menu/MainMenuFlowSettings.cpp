// The settings panel of the main menu: the control-scheme and audio tabs, the three control
// choices and the two volume sliders. Every choice is stored the moment it is made.
#include "audio/ISoundManager.h"
#include "menu/MainMenuFlow.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

// The selected tab turns yellow with a black caption, the other black with a white one, so the
// text stays readable on both.
void PaintTab(Image* tab, bool selected, const Color& yellow) {
  if (!tab) return;
  tab->color = selected ? yellow : Color::Black();
  if (auto* label = tab->GetComponentInChildren<Text>(true)) {
    label->color = selected ? Color::Black() : Color::White();
  }
}

}  // namespace

void MainMenuFlow::SettingsPanelUiClick(std::string_view name) {
  // A blocked click is dropped before the sound, so it neither clicks nor stores anything.
  if (_blockUiInteraction) return;
  ClickSound();
  if (name == "GameAudio") {
    SetTab(true);
  } else if (name == "GameControl") {
    SetTab(false);
  } else if (name == "Buttons") {
    // The number is both what gets stored and what `ChangeControl` compares against to pick the
    // yellow image: 0 steering, 1 buttons, 2 gyro.
    ChangeControl(1);
  } else if (name == "Steering") {
    ChangeControl(0);
  } else if (name == "Gyro") {
    ChangeControl(2);
  }
}

// Both tabs and both panes are set from the one flag, so they stay opposite: true shows `_audios`
// and hides `_controls`. Nothing is stored here.
void MainMenuFlow::SetTab(bool audio) {
  PaintTab(_gameAudioBtn, audio, _yellowColor);
  PaintTab(_gameControlBtn, !audio, _yellowColor);
  if (_controls) _controls->SetActive(!audio);
  if (_audios) _audios->SetActive(audio);
}

void MainMenuFlow::ChangeControl(int n) {
  if (_buttons) _buttons->color = n == 1 ? _yellowColor : _grayColor;
  if (_steering) _steering->color = n == 0 ? _yellowColor : _grayColor;
  if (_gyro) _gyro->color = n == 2 ? _yellowColor : _grayColor;
  Engine::Current().Store().SetInt(ProgressStore::kControls, n);
}

void MainMenuFlow::MusicVolumeSliderInput(float value) {
  // Stored before the sound manager is looked up, so the setting is kept even when there is no
  // manager to apply it.
  Engine::Current().Store().SetFloat(ProgressStore::kMusicVolume, value);
  if (ISoundManager* sounds = ISoundManager::Instance()) sounds->AdjustMusicVolume(value);
}

void MainMenuFlow::SoundVolumeSliderInput(float value) {
  Engine::Current().Store().SetFloat(ProgressStore::kSoundVolume, value);
  if (ISoundManager* sounds = ISoundManager::Instance()) sounds->AdjustSoundVolume(value);
}

}  // namespace wh
