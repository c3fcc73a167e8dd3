// The settings panel: two tabs (controls, audio); the controls tab offers on-screen buttons, a
// steering wheel and tilt, the audio tab the music and sound volumes. Beside the tabs, the
// privacy button opens the privacy options form.
#include "content/menu/MainMenuCanvas.h"
#include "content/menu/MenuStyle.h"
#include "menu/MainMenuFlow.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "services/AdsManager.h"

namespace wh::menu_build {
namespace {

using namespace menu_style;

Image* ImageOf(Button* button) {
  return button->GetComponent<Image>();
}

// Places a label and its slider on one line, `y` above the parent's centre. The caller connects
// the slider.
Slider* VolumeRow(GameObject* parent, const char* name, const char* label, float y) {
  ui::MakeText(fmt::format("{}Label", name), parent, label, At(0.5f, 0.5f, -480, y, 300, 70), 44);
  Slider* slider = UiBuilder::CreateSlider(name, parent->transform);
  UiBuilder::RectOf(slider->gameObject)->Place({0.5f, 0.5f}, {150, y}, {800, 50});
  return slider;
}

}  // namespace

// Builds both tabs and sets the menu's fields for them. The callbacks hold a plain pointer to
// `menu`, so it must outlive the panel's buttons and sliders. SettingsPanelUiClick receives the
// clicked button's name as text, so a name changed here must change there too.
GameObject* BuildSettingsPanel(MainMenuFlow& menu, GameObject* canvas) {
  GameObject* panel = MakeMenuPanel("SettingsPanel", "SETTINGS", canvas);
  MainMenuFlow* m = &menu;
  // The controls tab starts gold and the audio tab black, matching the page that is visible at
  // first.
  Button* controlTab = ui::MakeButton(
      "GameControl", panel, "CONTROLS", At(0.5f, 1.0f, -400, -30, 360, 90),
      [m] { m->SettingsPanelUiClick("GameControl"); }, kGold);
  Button* audioTab = ui::MakeButton(
      "GameAudio", panel, "AUDIO", At(0.5f, 1.0f, 0, -30, 360, 90),
      [m] { m->SettingsPanelUiClick("GameAudio"); }, Color::Black());
  menu._gameControlBtn = ImageOf(controlTab);
  menu._gameAudioBtn = ImageOf(audioTab);
  // The caption turns black to stay readable on gold.
  if (auto* t = controlTab->GetComponentInChildren<Text>(true)) t->color = Color::Black();
  ui::MakeButton(
      "Privacy", panel, "PRIVACY", At(0.5f, 1.0f, 400, -30, 360, 90),
      [] {
        // The manager is looked up at the click, not while the panel is built, so it may appear
        // later or be absent.
        if (AdsManager* ads = AdsManager::Instance()) {
          ads->ShowPrivacyOptionsForm();
        } else {
          Log::Info("Privacy options: no advertising manager in this scene");
        }
      },
      kBlue);

  GameObject* controls =
      ui::MakeBoxPanel("Controls", panel, At(0.5f, 0.0f, 0, 30, 1500, 460), Color::Clear());
  menu._controls = controls;
  // `image` points at the menu's own field, which lets the loop below fill three different fields
  // with the same code.
  struct Choice {
    const char* name;
    const char* label;
    Ref<Image>* image;
  };
  const Choice choices[] = {{"Buttons", "BUTTONS", &menu._buttons},
                            {"Steering", "STEERING WHEEL", &menu._steering},
                            {"Gyro", "TILT", &menu._gyro}};
  // The offsets are -460, 0 and 460; with buttons 420 wide this leaves 40 between neighbours.
  for (int i = 0; i < 3; ++i) {
    // The callback captures its own copy of the name, because it runs long after this loop's
    // variables are gone.
    const std::string name = choices[i].name;
    Button* b = ui::MakeButton(
        name, controls, choices[i].label, At(0.5f, 0.5f, (i - 1) * 460.0f, 0, 420, 360),
        [m, name] { m->SettingsPanelUiClick(name); }, kGrey);
    if (auto* t = b->GetComponentInChildren<Text>(true)) t->fontSize = 44;
    *choices[i].image = ImageOf(b);
  }

  // Takes the same rectangle as the controls page, so only one of the two should be active at a
  // time.
  GameObject* audios =
      ui::MakeBoxPanel("Audios", panel, At(0.5f, 0.0f, 0, 30, 1500, 460), Color::Clear());
  menu._audios = audios;
  menu._musicSlider = VolumeRow(audios, "Music", "MUSIC", 80);
  menu._soundSlider = VolumeRow(audios, "Sound", "SOUND", -80);
  // Each change of a slider goes straight to the menu; no starting volume is set here.
  menu._musicSlider->onValueChanged.AddListener([m](float v) { m->MusicVolumeSliderInput(v); });
  menu._soundSlider->onValueChanged.AddListener([m](float v) { m->SoundVolumeSliderInput(v); });
  // Hidden last, once its rows are built and connected, so the panel opens on the controls page.
  audios->SetActive(false);
  return panel;
}

}  // namespace wh::menu_build
