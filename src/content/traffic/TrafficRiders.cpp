// Riders: people figures sitting from the moment they wake, the helmet standing in for hair.
#include "content/traffic/TrafficRiders.h"

#include <fmt/format.h>

#include "content/people/HumanFigure.h"
#include "content/people/PeopleClips.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"

namespace wh {
namespace {

struct RiderLook {
  Color jacket;
  Color helmet;
};

constexpr RiderLook kRiders[] = {
    {{0.08f, 0.08f, 0.09f}, {0.85f, 0.1f, 0.1f}},
    {{0.35f, 0.2f, 0.1f}, {0.95f, 0.95f, 0.95f}},
    {{0.1f, 0.25f, 0.55f}, {0.1f, 0.1f, 0.1f}},
    {{0.75f, 0.4f, 0.05f}, {0.2f, 0.2f, 0.22f}},
};

// The people's clips, sitting by default: a rider's Animator starts in the saddle.
std::shared_ptr<const AnimatorController> RiderController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>(*PeopleClips::Controller());
    c->SetDefaultState("Sit");
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return controller;
}

}  // namespace

std::vector<Prefab> TrafficRiderTemplates() {
  std::vector<Prefab> riders;
  int i = 0;
  for (const RiderLook& r : kRiders) {
    riders.emplace_back(fmt::format("Rider {}", ++i), [r] {
      FigureLook look;
      look.top = r.jacket;
      look.hair = r.helmet;
      look.legs = Color{0.12f, 0.12f, 0.15f};
      GameObject* rider = BuildHumanFigure(look, nullptr, "Rider");
      rider->GetComponent<Animator>()->controller = RiderController();
      return rider;
    });
  }
  return riders;
}

}  // namespace wh
