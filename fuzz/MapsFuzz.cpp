// content/maps/*.json: a city or grid map (its road network and "city" section), the
// off-road map (its tracks and the road network drawn from them) and the parking grounds, from
// the same text the resource loader reads. Unsound items are problems, the rest loads.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FuzzScratchDir.h"
#include "content/world/city/CityMap.h"
#include "content/world/offroad/OffroadMap.h"
#include "content/world/parking/ParkingMapReader.h"
#include "platform/core/ResourceLoader.h"
#include "platform/packages/roads/RoadMapLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wh::fuzz::FuzzScratchDir::Path();
  std::string error;
  auto document = wh::ResourceLoader::Parse(wh::fuzz::AsText(data, size), "maps/fuzz.json", &error);
  if (!document) return 0;
  const wh::CityMap city = wh::CityMap::Parse(*document, "fuzz");
  for (const wh::CityPlace& stop : city.stops) city.Shape(stop.road);
  std::vector<std::string> problems;
  wh::ParkingMapReader::Read(*document, "fuzz", problems);
  const wh::OffroadMap offroad = wh::OffroadMap::Read(*document, "fuzz", problems);
  wh::RoadMapLoader::Load(offroad.roadMap, "fuzz");
  return 0;
}
