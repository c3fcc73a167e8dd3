// content/ads.json: the ad network's behaviour and the game's units, as the ads start-up reads
// it; and the house creatives by any index.
#include <cstring>

#include "FuzzScratchDir.h"
#include "platform/core/ResourceLoader.h"
#include "platform/sdk/AdsSettings.h"
#include "platform/sdk/HouseAds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = wh::fuzz::AsText(data, size);
  wh::fuzz::FuzzScratchDir::Write("ads.json", text);
  wh::ads::AdsSettings settings =
      wh::ads::AdsSettings::Load(wh::ResourceLoader(wh::fuzz::FuzzScratchDir::Path()));
  if (auto mode = wh::ads::AdsSettings::ParseMode(text)) settings.Apply(*mode);
  int index = 0;
  std::memcpy(&index, data, std::min(size, sizeof index));
  wh::ads::HouseAds::At(index);
  return 0;
}
