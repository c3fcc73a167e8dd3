/*
 * Holds a fixed table of advertisement looks and gives them out by index or at random. Both ways
 * take their bounds from the table's size, so a new look needs no other change here.
 */
#include "platform/sdk/HouseAds.h"

#include <vector>

#include "platform/core/Random.h"

namespace wh::ads {
namespace {

const std::vector<AdLook>& Looks() {
  // Built on first use and then kept, so references returned by At stay valid.
  static const std::vector<AdLook> looks = {
      {"City Bus",
       "Stop by stop through the streets of Wheelhaven",
       {0.12f, 0.32f, 0.62f, 1.0f},
       {0.98f, 0.78f, 0.16f, 1.0f},
       AdPicture::CityBus},
      {"The Coach",
       "Long routes in comfort: now in the garage",
       {0.55f, 0.12f, 0.14f, 1.0f},
       {0.93f, 0.93f, 0.9f, 1.0f},
       AdPicture::Coach},
      {"Midi Bus",
       "Small bus, tight corners, happy passengers",
       {0.1f, 0.42f, 0.3f, 1.0f},
       {0.96f, 0.55f, 0.18f, 1.0f},
       AdPicture::MidiBus},
      {"Off-Road Routes",
       "Carry passengers over hills and gravel",
       {0.45f, 0.3f, 0.16f, 1.0f},
       {0.2f, 0.55f, 0.85f, 1.0f},
       AdPicture::OffroadHills},
      {"Bus Parking",
       "Twenty bays. Park it to the centimetre.",
       {0.32f, 0.18f, 0.5f, 1.0f},
       {0.98f, 0.78f, 0.16f, 1.0f},
       AdPicture::ParkingBay},
      {"Free Drive",
       "Roam the city and pick up the cash on the road",
       {0.05f, 0.4f, 0.45f, 1.0f},
       {0.9f, 0.3f, 0.25f, 1.0f},
       AdPicture::CityMap},
  };
  return looks;
}

}  // namespace

int HouseAds::Count() {
  return static_cast<int>(Looks().size());
}

const AdLook& HouseAds::At(int index) {
  const int count = Count();
  // The second modulo handles negative indexes, whose remainder is negative in C++. With six
  // looks, -1 gives -1, then 5, then 5; 7 gives 1, then 7, then 1.
  return Looks()[((index % count) + count) % count];
}

int HouseAds::Pick(Rng& rng) {
  return rng.Range(0, Count());
}

}  // namespace wh::ads
