/*
 * Walks the tutorial pages by index; leaving the last page saves the completed flag, resets the
 * camera and hides the tutorial.
 */
#include "game/GpTutorial.h"

#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "state/ProgressStore.h"
#include "vehicle/Torv_MobileButtons.h"

namespace wh {

Torv_MobileButtons* GpTutorial::Controls() const {
  return _mobileButtons ? _mobileButtons.Get() : Torv_MobileButtons::Instance();
}

void GpTutorial::GetClick() {
  for (auto& step : _tutorialObjects) {
    if (step) step->SetActive(false);
  }
  // With three pages the index goes 0, 1, 2; the third click makes it 3 and ends the tutorial.
  ++_btnClick;
  if (_btnClick < static_cast<int>(_tutorialObjects.size())) {
    if (auto& step = _tutorialObjects[static_cast<size_t>(_btnClick)]) step->SetActive(true);
    return;
  }
  _btnClick = 0;
  Engine::Current().Store().SetInt(ProgressStore::kGPTutorialCompleted, 1);
  if (Torv_MobileButtons* controls = Controls()) controls->ResetCamera();
  gameObject->SetActive(false);
}

void GpTutorial::CamClick() {
  if (_camCountTxt) _camCountTxt->text = "2";
  if (Torv_MobileButtons* controls = Controls()) {
    // These view changes are undone by ResetCamera once the last page is left.
    for (int i = 0; i < 3; ++i) controls->ChangeCam();
  }
  GetClick();
}

}  // namespace wh
