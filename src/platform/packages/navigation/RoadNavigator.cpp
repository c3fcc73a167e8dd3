// The navigator follows the vehicle each frame and answers "nav.target X Z".
#include "platform/packages/navigation/RoadNavigator.h"

#include <fmt/format.h>

#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberParsing.h"

namespace wh {

// Connects the route keeper to the engine: Awake builds the keeper from the network, Update feeds
// it the vehicle's position, and OnEnable publishes this navigator and its console command. A
// target set before Awake is held in pendingTarget_ and passed on when the keeper exists. Without
// a network no keeper is made, and Update does nothing.
RoadNavigator* RoadNavigator::Instance = nullptr;

void RoadNavigator::Awake() {
  if (network) keeper_ = std::make_unique<RouteKeeper>(*network);
  if (keeper_ && pendingTarget_) keeper_->SetTarget(*pendingTarget_);
}

void RoadNavigator::OnEnable() {
  Instance = this;
  Engine::Current().GetConsole().Register(
      "nav.target", "nav.target X Z: the navigator's target point",
      [this](const std::vector<std::string>& args) -> ConsoleResult {
        auto x = args.size() == 2 ? ParseFiniteFloat(args[0]) : std::nullopt;
        auto z = args.size() == 2 ? ParseFiniteFloat(args[1]) : std::nullopt;
        if (!x || !z) return {false, "nav.target: X and Z must be two finite numbers"};
        SetTarget({*x, 0.0f, *z});
        // Plans at once instead of on the next frame, so that the reply can give the new route's
        // length.
        Update();
        const RouteKeeper* k = Keeper();
        if (!k || !k->Route().found) return {true, "no route to the target"};
        return {true, fmt::format("route of {:.0f} m", k->Route().length)};
      });
}

void RoadNavigator::OnDisable() {
  // Another navigator enabled later may have taken the place, and must keep it.
  if (Instance == this) Instance = nullptr;
}

void RoadNavigator::SetTarget(const Vector3& target) {
  if (keeper_) {
    keeper_->SetTarget(target);
  } else {
    pendingTarget_ = target;  // before waking
  }
}

void RoadNavigator::ClearTarget() {
  pendingTarget_.reset();
  if (keeper_) keeper_->ClearTarget();
}

void RoadNavigator::Update() {
  if (keeper_ && vehicle) keeper_->Update(vehicle->Position());
}

}  // namespace wh
