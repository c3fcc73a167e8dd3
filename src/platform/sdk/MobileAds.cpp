/*
 * Forwards the SDK's entry calls to the engine's AdNetwork, which holds the state.
 */
#include "platform/sdk/MobileAds.h"

#include "platform/sdk/AdNetwork.h"

namespace wh::ads {

void MobileAds::SetRaiseAdEventsOnMainThread(bool raise) {
  AdNetwork::Get().SetRaiseOnMainThread(raise);
}

void MobileAds::Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete) {
  AdNetwork::Get().Initialize(std::move(onComplete));
}

bool MobileAds::IsInitialized() {
  // With no network found, the answer is simply false.
  AdNetwork* network = AdNetwork::Find();
  return network && network->IsInitialized();
}

}  // namespace wh::ads
