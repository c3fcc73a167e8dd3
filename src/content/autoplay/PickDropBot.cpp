/*
 * Drives a bus from stop to stop and works its door, as a cycle of four phases. While driving,
 * each physics step turns the navigator's route into a path and hands the driver's steering and
 * throttle to the vehicle. Update moves the cycle on by watching the terminal manager, the door
 * button and the vehicle's external input flag. The stop taken on arrival and the passenger counts
 * are carried through to the report made just before the door is closed.
 */
#include "content/autoplay/PickDropBot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/packages/navigation/RoadNavigator.h"
#include "platform/physics/Rigidbody.h"
#include "transport/BusTerminalManager.h"
#include "transport/Terminal.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

// The door button is pressed only once the bus has come to rest.
constexpr float kAtRest = 0.3f;

// The door button as the driver sees it: hidden, or showing its open or its close form.
enum class DoorButton { Hidden, Open, Close };

// The button's first child is its open form and the second its close form, so a button with fewer
// than two children counts as hidden. If both were active, the open form would win.
DoorButton DoorButtonShown() {
  Torv_MobileButtons* buttons = Torv_MobileButtons::Instance();
  GameObject* button = buttons ? buttons->BusDoorBtn.Get() : nullptr;
  if (!button || !button->ActiveInHierarchy() || button->ChildObjectCount() < 2) {
    return DoorButton::Hidden;
  }
  if (button->ChildObject(0)->ActiveSelf()) return DoorButton::Open;
  if (button->ChildObject(1)->ActiveSelf()) return DoorButton::Close;
  return DoorButton::Hidden;
}

// The same call serves to open and to close, so callers check which form is showing before they
// press.
void PressDoorButton() {
  if (Torv_MobileButtons* buttons = Torv_MobileButtons::Instance()) buttons->OpenBusDoors();
}

std::string StopName(const Terminal& stop) {
  const std::string& name = stop.gameObject->name;
  constexpr std::string_view kPrefix = "Terminal ";
  return name.rfind(kPrefix, 0) == 0 ? name.substr(kPrefix.size()) : name;
}

// The stops of the level, in their order, and the place of `stop` among them (1 = the first).
int StopNumber(const BusTerminalManager& manager, const Terminal* stop, int* total) {
  // Children without a Terminal take no number. A stop that is not among the children, or a null
  // one, gives 0.
  int number = 0, count = 0;
  for (Transform* child : manager.transform->Children()) {
    const Terminal* terminal = child->gameObject->GetComponent<Terminal>();
    if (!terminal) continue;
    ++count;
    if (terminal == stop) number = count;
  }
  if (total) *total = count;
  return number;
}

// 125.5 seconds reads 2:05.5; minutes run on past 60, as there is no hours field.
std::string GameClock(double seconds) {
  const int minutes = static_cast<int>(seconds / 60.0);
  return fmt::format("{}:{:04.1f}", minutes, seconds - 60.0 * minutes);
}

Transform* PlayerBus() {
  return BusReader::PlayerBus();
}
float BusSpeed(const Transform& bus) {
  return BusReader::Speed(bus);
}

}  // namespace

// Input is written only in the driving phase. In the others the bot leaves the vehicle's input
// alone, so it does not compete with the stop's own approach.
void PickDropBot::FixedUpdate() {
  if (phase_ != Phase::Driving) return;
  Transform* bus = PlayerBus();
  auto* input = bus ? bus->gameObject->GetComponent<VehicleInput>() : nullptr;
  if (input) Drive(*bus, *input);
}

void PickDropBot::Drive(Transform& bus, VehicleInput& input) {
  LaneDriver::Bus state;
  if (!reader_.Read(bus, state)) return;
  const RouteKeeper* route = RoadNavigator::Instance ? RoadNavigator::Instance->Keeper() : nullptr;
  if (!route || !route->HasTarget() || !route->Route().found) {
    // Forgetting the route seen makes the next usable one load afresh, even if it is the same
    // keeper with the same plan count. The driver is still called below, with an empty path.
    path_.Clear();
    junctions_.Clear();
    routeSeen_ = nullptr;
  } else if (route != routeSeen_ || route->Plans() != plansSeen_) {
    // A new route (a new stop, or the navigator planned again): drive it from the start.
    path_.Assign(route->Route().points, BusReader::MinimumRadius(state));
    if (RoadNavigator::Instance->network) {
      junctions_.Assign(*RoadNavigator::Instance->network, route->Route(), path_);
    }
    // Keeper and plan count are both remembered: the keeper can plan again in place, which its
    // pointer alone would not show. While both match, the path is not rebuilt.
    routeSeen_ = route;
    plansSeen_ = route->Plans();
  }
  // The decision is also kept for Progress, which reports its target speed and gap.
  const LaneDriver::Decision decision = lastDecision_ =
      driver.Drive(path_, state, bus.gameObject->GetComponent<Rigidbody>(), &junctions_,
                   RoadNavigator::Instance ? RoadNavigator::Instance->network.get() : nullptr);
  input.ApplyExternalInput(decision.steer, decision.throttle, true);
}

void PickDropBot::Update() {
  BusTerminalManager* manager = BusTerminalManager::Instance();
  if (!manager) return;
  switch (phase_) {
    case Phase::Driving: {
      // The stop's trigger has taken the bus in: from here the approach drives.
      Terminal* entered = manager->BusCurrentTerminal.Get();
      // The stop must be the one the level wants next and not the one just served. Without the
      // last test, a manager that still names the served stop would send the bot straight back to
      // arriving.
      if (entered && entered == manager->ActiveTerminal.Get() && entered != lastServed_.Get()) {
        stop_ = entered;
        arrivedAt_ = Time::SinceStart();
        aboardOnArrival_ = fewestAboard_ = manager->PassengersTravellingOnBus.size();
        phase_ = Phase::Arriving;
      }
      break;
    }
    case Phase::Arriving: {
      Transform* bus = PlayerBus();
      // The speed is taken without its sign, so a bus rolling backwards is not mistaken for one at
      // rest.
      if (DoorButtonShown() == DoorButton::Open && bus && std::abs(BusSpeed(*bus)) < kAtRest) {
        PressDoorButton();
        phase_ = Phase::Boarding;
      }
      break;
    }
    case Phase::Boarding:
      // The lowest count separates those getting off from those getting on: arriving with 12,
      // falling to 7 and leaving with 15 reads as 5 off and 8 on. It is updated before the report
      // in the same frame, so neither difference can drop below zero.
      fewestAboard_ = std::min(fewestAboard_, manager->PassengersTravellingOnBus.size());
      if (DoorButtonShown() == DoorButton::Close) {
        // The report comes before the press because it needs the level still running, and the
        // press may end it. It also marks the stop as served before driving resumes.
        ReportStop();
        PressDoorButton();
        phase_ = Phase::Leaving;
      }
      break;
    case Phase::Leaving: {
      // Closing the door gives the controls back (at the last stop it ends the level instead).
      Transform* bus = PlayerBus();
      auto* input = bus ? bus->gameObject->GetComponent<VehicleInput>() : nullptr;
      // Until the external input flag clears, the bot stays in this phase and sends no steering;
      // with no bus found it waits as well.
      if (input && !input->_getExternalInput) phase_ = Phase::Driving;
      break;
    }
  }
}

void PickDropBot::ReportStop() {
  BusTerminalManager* manager = BusTerminalManager::Instance();
  Terminal* stop = stop_.Get();
  if (!manager || !stop) return;
  ++served_;
  lastServed_ = stop;
  const size_t aboard = manager->PassengersTravellingOnBus.size();
  int total = 0;
  const int number = StopNumber(*manager, stop, &total);
  Say(fmt::format("stop {}/{} {}: arrived {}, left {}, {} off, {} on, {} aboard", number, total,
                  StopName(*stop), GameClock(arrivedAt_), GameClock(Time::SinceStart()),
                  aboardOnArrival_ - fewestAboard_, aboard - fewestAboard_, aboard));
}

std::string PickDropBot::Progress() const {
  BusTerminalManager* manager = BusTerminalManager::Instance();
  if (!manager) return "no stops in this level";
  // Once the bus has arrived, the stop being served is the one stored on arrival, whatever the
  // manager has active by then.
  const Terminal* stop = phase_ == Phase::Driving ? manager->ActiveTerminal.Get() : stop_.Get();
  if (!stop) return "no stop to drive to";
  int total = 0;
  const int number = StopNumber(*manager, stop, &total);
  const char* doing = "driving to";
  if (phase_ == Phase::Arriving) doing = "in the approach to";
  if (phase_ == Phase::Boarding) doing = "boarding at";
  if (phase_ == Phase::Leaving) doing = "closing the door at";
  std::string where;
  // Position and speed are read now, but the target speed and gap come from the last driving step,
  // so at a stop they are older than the rest. With no bus this part is left out.
  if (const Transform* bus = PlayerBus()) {
    const Vector3 p = bus->Position();
    where = fmt::format(", the bus at ({:.0f}, {:.0f}, {:.0f}) doing {:.1f} m/s for {:.1f} m/s,",
                        p.x, p.y, p.z, BusSpeed(*bus), lastDecision_.targetSpeed);
    where += std::isfinite(lastDecision_.gap)
                 ? fmt::format(" {:.1f} m of free road ahead", lastDecision_.gap)
                 : std::string(" the road ahead free");
  }
  return fmt::format("{} stop {}/{} {}{}", doing, number, total, StopName(*stop), where);
}

}  // namespace wh
