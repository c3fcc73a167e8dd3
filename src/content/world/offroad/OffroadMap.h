// The off-road map's data as read from its JSON (content/maps/offroad.json): terrain, river,
// tracks (the road-map part, read by the road package), villages, stops, start poses, levels,
// forests, scattered plants and rocks, fences. Reading checks every item; what is unsound is
// reported naming the map, the item and the field, and left out.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

enum class TrackSurface { Dirt, Gravel };
enum class ForestKind { Broadleaf, Conifer, Mixed };

struct OffroadTerrainSettings {
  float base = 12.0f;        // metres, the mean ground height
  float hills = 26.0f;       // metres up and down from it
  float hillScale = 420.0f;  // metres across a hill
  float ridge = 60.0f;       // metres the border ridges rise
  float ridgeWidth = 110.0f;
  float maxGrade = 0.07f;  // steepest slope of a track, rise per metre
};

struct OffroadRiverData {
  std::string name;
  float width = 18.0f;
  float depth = 2.5f;
  float level = 2.0f;  // water surface height
  std::vector<Vector3> points;
};

struct OffroadBuilding {
  Vector3 centre;  // on the ground plane (y unused)
  float width = 8.0f, depth = 7.0f, height = 6.0f;
  float yaw = 0.0f;
};

struct OffroadVillage {
  std::string name;
  Vector3 centre;
  int houses = 0;
  int style = 0;
  std::vector<OffroadBuilding> buildings;
};

struct OffroadPlace {
  std::string name;
  Vector3 point;
};

struct OffroadLevel {
  std::string name;  // "level 3"
  Vector3 start;
  std::vector<std::string> stops;
};

struct OffroadForest {
  std::string name;
  Vector3 centre;
  float radius = 100.0f;
  int trees = 0;
  ForestKind kind = ForestKind::Mixed;
};

struct OffroadFence {
  std::string name;
  std::vector<Vector3> points;
};

struct OffroadMap {
  std::string name;
  float size = 2048.0f;
  float cell = 4.0f;
  uint64_t seed = 1;
  OffroadTerrainSettings terrain;
  bool hasRiver = false;
  OffroadRiverData river;
  // The road-map part with each track's bends rounded and points every few metres, as the
  // road package reads it; `surfaces` by track name.
  nlohmann::json roadMap;
  std::vector<std::pair<std::string, TrackSurface>> surfaces;
  std::vector<OffroadVillage> villages;
  std::vector<OffroadPlace> stops;
  std::vector<OffroadPlace> starts;
  std::vector<OffroadLevel> levels;
  std::vector<OffroadForest> forests;
  int scatteredTrees = 0, scatteredBushes = 0, scatteredRocks = 0;
  std::vector<OffroadFence> fences;
  int pickups = 30;
  int trafficDensity = 8;

  TrackSurface SurfaceOf(const std::string& track) const;
  // Reads `data`; problems are added to `problems` ("map 'offroad': forest 'Pinewood': field
  // 'kind': ..."), the item left out.
  static OffroadMap Read(const nlohmann::json& data, const std::string& mapName,
                         std::vector<std::string>& problems);
};

}  // namespace wh
