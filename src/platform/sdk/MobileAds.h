// The ads SDK's entry point: the main-thread switch and initialisation. The SDK belongs to the
// running engine (its AdNetwork system, made on first use); its events are queued and raised
// from the engine's frame.
#pragma once

#include <functional>
#include <optional>

#include "platform/sdk/AdTypes.h"

namespace wh::ads {

class MobileAds {
 public:
  // With true (set it before any other call), every ad event is queued and raised at the start
  // of a later engine frame, never inside the call that caused it; with false, events are
  // raised where they arise, inside SDK calls and the network's timers.
  static void SetRaiseAdEventsOnMainThread(bool raise);
  // Starts the SDK; onComplete gets a status, or none when the start failed. A second call
  // completes again with the status of the first.
  static void Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete);
  static bool IsInitialized();
};

}  // namespace wh::ads
