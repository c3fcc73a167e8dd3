#include "content/level/LoadingScreenPanel.h"

#include <fmt/format.h>

#include "content/level/LevelPanelStyle.h"
#include "game/LoadingScreen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace wh {
namespace {

using namespace level_style;

// In the 1920x1080 reference space, around the screen's middle so that a 4:3 window (which
// keeps the height and loses the sides) still shows the whole bar.
constexpr float kBarWidth = 1000.0f;
constexpr float kBarHeight = 28.0f;
constexpr float kBarY = -120.0f;
const Color kTrack{1.0f, 1.0f, 1.0f, 0.12f};
const Color kFrame{1.0f, 1.0f, 1.0f, 0.35f};

}  // namespace

LoadingScreen* BuildLoadingScreenPanel(GameObject* canvas,
                                       const std::array<std::string, 3>& labels) {
  GameObject* screen = ui::MakePanel("LoadingScreen", canvas, Color(0.02f, 0.03f, 0.06f, 1.0f));
  auto* loading = screen->AddComponent<LoadingScreen>();
  ui::MakeText("Title", screen, "WHEELHAVEN", At(0.5f, 0.5f, 0, 150, 1100, 140), 110, kGold);
  for (size_t i = 0; i < labels.size(); ++i) {
    loading->_loadingLabels.push_back(
        Hidden(ui::MakeText(fmt::format("Label{}", i), screen, labels[i],
                            At(0.5f, 0.5f, 0, kBarY + 70.0f, 1000, 56), 38)
                   ->gameObject));
  }
  // A thin frame round the track, then the fill over it.
  ui::MakeImage("BarFrame", screen, At(0.5f, 0.5f, 0, kBarY, kBarWidth + 6, kBarHeight + 6),
                kFrame);
  ui::MakeImage("BarBack", screen, At(0.5f, 0.5f, 0, kBarY, kBarWidth, kBarHeight),
                Color(0.02f, 0.03f, 0.06f, 1.0f));
  ui::MakeImage("BarTrack", screen, At(0.5f, 0.5f, 0, kBarY, kBarWidth, kBarHeight), kTrack);
  Image* bar = ui::MakeImage("Bar", screen, At(0.5f, 0.5f, 0, kBarY, kBarWidth, kBarHeight), kGold);
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->SetFillAmount(0.0f);
  loading->_bar = bar;
  loading->_percentageText =
      ui::MakeText("Percentage", screen, "0%", At(0.5f, 0.5f, 0, kBarY - 62.0f, 300, 60), 44);
  return loading;
}

}  // namespace wh
