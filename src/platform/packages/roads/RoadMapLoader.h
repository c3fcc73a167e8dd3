// Reads a road map (junctions, roads, allowed turns, traffic lights) from JSON into a network.
// What is unsound is reported, naming the map, the road or junction and the field, and left
// out; the rest loads.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/packages/roads/RoadNetwork.h"

namespace wh {

struct RoadMapResult {
  RoadNetwork network;
  std::vector<std::string> problems;
};

class RoadMapLoader {
 public:
  // `mapName` is used in the problems ("map 'grid': road 'Main': field 'to': ...").
  static RoadMapResult Load(const nlohmann::json& data, const std::string& mapName);
  // Loads content/maps/<name>.json through the resource loader; a missing or broken file gives
  // an empty network and a problem saying why.
  static RoadMapResult LoadContent(const std::string& name);
};

}  // namespace wh
