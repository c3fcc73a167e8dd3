// Reads the parking grounds and their twenty levels from content/maps/parking.json. A fault is
// reported naming the map, the level and the field; a bad obstacle or waypoint is left out, a
// level whose start or spot cannot be read is left out (the others keep their level numbers),
// and everything sound still loads.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "content/world/parking/ParkingLevelLayout.h"

namespace wh {

inline constexpr const char* kParkingMapName = "parking";

class ParkingMapReader {
 public:
  static ParkingMap Read(const nlohmann::json& data, const std::string& mapName,
                         std::vector<std::string>& problems);
  // content/maps/parking.json, its problems logged as warnings; an unreadable file gives an
  // empty map (no levels) and says why.
  static ParkingMap Load();
};

}  // namespace wh
