/*
 * Reacts to passengers crossing a trigger volume, with flags choosing what the volume does.
 * Entering can start the stairs clip and a scale change; leaving restores the walk, starts the
 * seat search and, at the entrance, may speak a line before the passenger changes layer or gets a
 * path at the terminal.
 */
#include "transport/BusStairs.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "transport/Passenger.h"

namespace wh {
namespace {

// Greetings at one entrance are spaced at least this far apart, and the clock stops counting
// once well past it.
constexpr float kHelloGap = 1.2f;
constexpr float kHelloClockCap = 2.0f;

Passenger* PassengerOf(Collider* other) {
  return other ? other->gameObject->GetComponent<Passenger>() : nullptr;
}

}  // namespace

void BusStairs::Update() {
  // The cap lies above the 1.2 s gap, so a stopped clock still allows a greeting.
  if (_isBusEnterance && timeToSayHello < kHelloClockCap) timeToSayHello += Time::DeltaTime();
}

void BusStairs::OnTriggerEnter(Collider* other) {
  Passenger* passenger = PassengerOf(other);
  if (!passenger) return;
  if (_shouldUseStairs) passenger->UseStaris();
  if (_makeScaleAdjustment) passenger->MakeScaleAdjustment();
}

void BusStairs::OnTriggerExit(Collider* other) {
  Passenger* passenger = PassengerOf(other);
  if (!passenger) return;
  if (_shouldUseStairs) passenger->SetAnimState(Passenger::Walk, 0.1f);
  if (_findSeat) passenger->FindSeat(_seats);
  if (!_isBusEnterance) return;
  // A draw of 0 stays silent without resetting the clock, so the next passenger may speak at once.
  if (timeToSayHello >= kHelloGap && Random::Range(0, 3) != 0) {
    timeToSayHello = 0.0f;
    passenger->SaySomeThing();
  }
  if (passenger->_passengerDeparturing) {
    passenger->ChangeMyBodyLayer("PlayerVehicle");
  } else {
    passenger->ProvideMeTerminalRandomPath();
  }
}

}  // namespace wh
