// The gallery's listeners.
#include "content/gallery/GalleryController.h"

#include <cmath>

namespace wh {

void GalleryController::Start() {
  // Every reference is optional: an unset one only leaves its own link out.
  if (countButton) {
    countButton->onClick.AddListener([this] {
      ++clicks;
      if (clickCountText) clickCountText->text = fmt::format("Clicks: {}", clicks);
    });
  }
  if (appearButton) {
    appearButton->onClick.AddListener([this] {
      if (panelAnimator) panelAnimator->Play("Appear");
    });
  }
  if (volumeSlider) {
    volumeSlider->onValueChanged.AddListener([this](float v) { ShowVolume(v); });
    // The listener hears later changes only, so the starting value is written here; a slider at
    // 0.5 gives "Volume: 50%".
    ShowVolume(volumeSlider->Value());
  }
  if (list && listText) {
    list->onValueChanged.AddListener([this](Vector2 p) {
      // Only the sideways position is shown, as a rounded percentage: 0.256 reads "List: 26%".
      listText->text = fmt::format("List: {:.0f}%", std::round(p.x * 100.0f));
    });
  }
  if (dragPad) {
    // Each drag starts again from zero, so the text gives the motion of the latest drag, not a
    // running sum.
    dragPad->AddListener(EventTriggerType::BeginDrag,
                         [this](const PointerEventData&) { dragTotal_ = {}; });
    dragPad->AddListener(EventTriggerType::Drag, [this](const PointerEventData& e) {
      dragTotal_ += e.delta;
      if (dragText)
        dragText->text = fmt::format("Drag: {:.0f}, {:.0f}", dragTotal_.x, dragTotal_.y);
    });
  }
}

void GalleryController::Update() {
  // A countdown ring that empties every five seconds, as a radial fill demonstration.
  if (countdown) {
    // The remainder is taken before narrowing to float, which keeps the ring smooth in long runs.
    // At 6.25 s, t is 1.25 and the ring is 0.75 full.
    float t = static_cast<float>(std::fmod(Time::SinceStart(), 5.0));
    countdown->SetFillAmount(1.0f - t / 5.0f);
  }
}

void GalleryController::ShowVolume(float value) {
  if (volumeText) volumeText->text = fmt::format("Volume: {:.0f}%", std::round(value * 100.0f));
}

}  // namespace wh
