/*
 * Reads the parking map's JSON into a ParkingMap and carries on past mistakes: a bad value is
 * reported in a list of problems, then replaced by a default or left out with the item it belongs
 * to. Load fetches the file and logs the problems; Read does the work through a Reader, which goes
 * from the mode's list to each level and on to its start, spot, camera, obstacles and waypoints. A
 * level is dropped only when it is not an object or its start or spot cannot be read. The lookups
 * of ParkingMap itself are here too.
 */
#include "content/world/parking/ParkingMapReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/ResourceLoader.h"

namespace wh {
namespace {

using json = nlohmann::json;

// A level's fields are checked against these bounds; the lot is never larger.
constexpr float kFar = 1000.0f;

// Ties a kind's name in the file to its enum value. A new kind needs a row in the table below and
// a mention in the message Kind reports.
struct ObstacleName {
  const char* name;
  ParkingObstacleKind kind;
};
constexpr ObstacleName kObstacleNames[] = {
    {"cone", ParkingObstacleKind::Cone},       {"barrier", ParkingObstacleKind::Barrier},
    {"bollard", ParkingObstacleKind::Bollard}, {"bus", ParkingObstacleKind::ParkedBus},
    {"car", ParkingObstacleKind::ParkedCar},
};

// Holds what every check needs, the map's name and the list of problems, so the readers below
// return just a value or nothing.
class Reader {
 public:
  Reader(const std::string& map, std::vector<std::string>& problems)
      : map_(map), problems_(problems) {}

  // `where` is empty for fields of the whole map, or names the level, as in: map 'm': level
  // BusParking 3: field 'spot.width': is missing.
  void Problem(const std::string& where, const std::string& field, const std::string& text) {
    problems_.push_back(fmt::format("map '{}'{}: field '{}': {}", map_, where, field, text));
  }

  // A number at `key` of `object` within lo..hi; absent or wrong gives nothing (and a problem
  // unless it is optional and absent).
  std::optional<float> Number(const json& object, const char* key, const std::string& where,
                              const std::string& prefix, float lo, float hi,
                              bool optional = false) {
    const std::string field = prefix + key;
    // The type is tested first because callers pass a null value when the whole object is absent;
    // each required number is then reported as missing. Indexing a const json also demands that
    // the key exists.
    if (!object.is_object() || !object.contains(key)) {
      if (!optional) Problem(where, field, "is missing");
      return std::nullopt;
    }
    const json& v = object[key];
    if (!v.is_number()) {
      Problem(where, field, "is not a number");
      return std::nullopt;
    }
    const double d = v.get<double>();
    // Checked as a double, before narrowing to float, with both bounds allowed. NaN compares false
    // with either bound, so without isfinite it would pass.
    if (!std::isfinite(d) || d < lo || d > hi) {
      Problem(where, field, fmt::format("{} is outside {} to {}", d, lo, hi));
      return std::nullopt;
    }
    return static_cast<float>(d);
  }

  // A rectangle counts only as a whole: one bad side gives nothing, and Read falls back to its
  // default.
  std::optional<ParkingRect> Rect(const json& data, const char* key) {
    const json* r = data.is_object() && data.contains(key) ? &data[key] : nullptr;
    if (!r || !r->is_object()) {
      Problem("", key, "is missing or not an object");
      return std::nullopt;
    }
    const std::string prefix = std::string(key) + ".";
    // All four are read before any is judged, so a single run reports every bad side.
    auto minX = Number(*r, "minX", "", prefix, -kFar, kFar);
    auto maxX = Number(*r, "maxX", "", prefix, -kFar, kFar);
    auto minZ = Number(*r, "minZ", "", prefix, -kFar, kFar);
    auto maxZ = Number(*r, "maxZ", "", prefix, -kFar, kFar);
    if (!minX || !maxX || !minZ || !maxZ) return std::nullopt;
    // This catches swapped sides as well: minX 10 with maxX 5 gives a width of -5.
    if (*maxX - *minX < 20.0f || *maxZ - *minZ < 20.0f) {
      Problem("", key, "is smaller than 20 by 20 metres");
      return std::nullopt;
    }
    return ParkingRect{*minX, *maxX, *minZ, *maxZ};
  }

  std::optional<WorldPose> Start(const json& level, const std::string& where) {
    // `value` throws unless `level` is an object, which Level has checked by now. An absent start
    // becomes null, and Number reports its fields.
    const json& s = level.value("start", json());
    auto x = Number(s, "x", where, "start.", -kFar, kFar);
    auto z = Number(s, "z", where, "start.", -kFar, kFar);
    auto yaw = Number(s, "yaw", where, "start.", -360.0f, 360.0f);
    if (!x || !z || !yaw) return std::nullopt;
    return WorldPose{{*x, 0.0f, *z}, *yaw};
  }

  std::optional<ParkingSpotLayout> Spot(const json& level, const std::string& where) {
    const json& s = level.value("spot", json());
    auto x = Number(s, "x", where, "spot.", -kFar, kFar);
    auto z = Number(s, "z", where, "spot.", -kFar, kFar);
    auto yaw = Number(s, "yaw", where, "spot.", -360.0f, 360.0f);
    // The bus is 2.55 by 12 m: a bay must hold it, and the alignment check's 2.5 m reach
    // makes a bay much longer than 17 m meaningless.
    auto width = Number(s, "width", where, "spot.", 2.8f, 8.0f);
    // The smallest bay leaves a 12 m bus 0.1 m at each end, and the smallest width leaves 0.125 m
    // on each side of its 2.55 m.
    auto length = Number(s, "length", where, "spot.", 12.2f, 18.0f);
    if (!x || !z || !yaw || !width || !length) return std::nullopt;
    return ParkingSpotLayout{{*x, 0.0f, *z}, *yaw, *width, *length};
  }

  // The camera looks at `lookAt`, or by default at the middle between start and spot.
  ParkingCameraPose Camera(const json& level, const std::string& where,
                           const ParkingLevelLayout& out) {
    ParkingCameraPose pose;
    // The default pose is set up first so that every way out returns a usable one; `out` must
    // already hold the start and the spot. A start at (0, 0, -20) and a spot at (10, 0, 20) give
    // lookAt (5, 0, 0) and position (5, 30, -25).
    pose.lookAt = (out.start.position + out.spot.centre) * 0.5f;
    pose.position = pose.lookAt + Vector3{0.0f, 30.0f, -25.0f};
    if (!level.contains("camera")) {
      Problem(where, "camera", "is missing; the camera starts above the level");
      return pose;
    }
    const json& c = level["camera"];
    auto x = Number(c, "x", where, "camera.", -kFar, kFar);
    auto y = Number(c, "y", where, "camera.", 2.0f, 200.0f);
    auto z = Number(c, "z", where, "camera.", -kFar, kFar);
    // The position changes only when all three numbers are good, never by halves. lookAt is read
    // on its own, so either can keep its default while the other comes from the file.
    if (x && y && z) pose.position = {*x, *y, *z};
    if (c.is_object() && c.contains("lookAt")) {
      const json& l = c["lookAt"];
      auto lx = Number(l, "x", where, "camera.lookAt.", -kFar, kFar);
      auto lz = Number(l, "z", where, "camera.lookAt.", -kFar, kFar);
      if (lx && lz) pose.lookAt = {*lx, 0.0f, *lz};
    }
    return pose;
  }

  std::optional<ParkingObstacleKind> Kind(const json& o, const std::string& where,
                                          const std::string& field) {
    // An entry that is not an object, or has no kind, ends up as null here and gets the same
    // message as an unknown name.
    const json kind = o.is_object() ? o.value("kind", json()) : json();
    if (kind.is_string()) {
      for (const ObstacleName& n : kObstacleNames) {
        if (kind.get<std::string>() == n.name) return n.kind;
      }
    }
    Problem(where, field + ".kind", "is not one of cone, barrier, bollard, bus, car");
    return std::nullopt;
  }

  // A parked bus may name its model; the city bus by default.
  int Variant(const json& o, ParkingObstacleKind kind, const std::string& where,
              const std::string& field) {
    // A model on any other kind is ignored without a message.
    if (kind != ParkingObstacleKind::ParkedBus || !o.contains("model")) return 0;
    const json& model = o["model"];
    for (int i = 0; i < kParkedBusModelCount; ++i) {
      // The index returned is the variant, so the order of kParkedBusModels decides what each
      // number stands for.
      if (model.is_string() && model.get<std::string>() == kParkedBusModels[i]) return i;
    }
    Problem(where, field + ".model", "is not one of CityBus, Coach, MidiBus; a city bus stands");
    return 0;
  }

  // One obstacle, or a row of `count` from `from` to `to` ({"kind", "from": [x, z], "to": [x, z],
  // "count"}).
  void Obstacle(const json& o, const std::string& where, const std::string& field,
                std::vector<ParkingObstacle>& out) {
    // This comes first because Kind turns away anything that is not an object; the `contains` and
    // `value` calls further down rely on that.
    auto kind = Kind(o, where, field);
    if (!kind) return;
    // Optional: an absent yaw is silently 0, a bad one is reported and also becomes 0. A row
    // shares this one yaw.
    const float yaw = Number(o, "yaw", where, field + ".", -360.0f, 360.0f, true).value_or(0.0f);
    const int variant = Variant(o, *kind, where, field);
    // Any one of the three keys makes the entry a row, and then all three are required; x and z
    // are not looked at.
    if (o.contains("from") || o.contains("to") || o.contains("count")) {
      auto from = Point(o.value("from", json()), where, field + ".from");
      auto to = Point(o.value("to", json()), where, field + ".to");
      auto count = Number(o, "count", where, field + ".", 2.0f, 100.0f);
      if (!from || !to || !count) return;
      // A fraction is cut off, so 2.9 makes 2. The lower bound of 2 keeps n - 1 at 1 or more in
      // the division below.
      const int n = static_cast<int>(*count);
      for (int i = 0; i < n; ++i) {
        // Both ends get an obstacle: a count of 5 puts them at 0, 0.25, 0.5, 0.75 and 1 of the
        // way. The Vector2's y is the world's z.
        const Vector2 p = Vector2::Lerp(*from, *to, static_cast<float>(i) / (n - 1));
        out.push_back({*kind, {p.x, 0.0f, p.y}, yaw, variant});
      }
      return;
    }
    auto x = Number(o, "x", where, field + ".", -kFar, kFar);
    auto z = Number(o, "z", where, field + ".", -kFar, kFar);
    if (x && z) out.push_back({*kind, {*x, 0.0f, *z}, yaw, variant});
  }

  std::optional<Vector2> Point(const json& p, const std::string& where, const std::string& field) {
    // The order matters: the elements are touched only once the value is known to be a list of
    // exactly two.
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
      Problem(where, field, "is not a pair of numbers [x, z]");
      return std::nullopt;
    }
    const double x = p[0].get<double>(), z = p[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(z) || std::abs(x) > kFar || std::abs(z) > kFar) {
      Problem(where, field, "lies outside the map");
      return std::nullopt;
    }
    return Vector2(static_cast<float>(x), static_cast<float>(z));
  }

  std::optional<ParkingLevelLayout> Level(const json& level, UiModeSelection::Modes mode,
                                          const char* modeName, int index) {
    const std::string where = fmt::format(": level {} {}", modeName, index + 1);
    if (!level.is_object()) {
      Problem(where, "", "is not an object; the level is left out");
      return std::nullopt;
    }
    ParkingLevelLayout out;
    out.mode = mode;
    out.index = index;
    // A missing name, or one that is not text, is replaced without a message, for example by
    // "BusParking 3" for index 2.
    out.name = level.value("name", json()).is_string() ? level["name"].get<std::string>()
                                                       : fmt::format("{} {}", modeName, index + 1);
    // Both are read before either is judged, so the problems of both are listed even though the
    // message below names only the first that failed.
    auto start = Start(level, where);
    auto spot = Spot(level, where);
    if (!start || !spot) {
      Problem(where, !start ? "start" : "spot", "cannot be read; the level is left out");
      return std::nullopt;
    }
    out.start = *start;
    out.spot = *spot;
    if (level.contains("reverseIn")) {
      const json& reverse = level["reverseIn"];
      if (reverse.is_boolean()) {
        out.reverseIn = reverse.get<bool>();
      } else {
        Problem(where, "reverseIn", "is not true or false");
      }
    }
    // Only now, since the default camera is worked out from `out.start` and `out.spot`.
    out.overview = Camera(level, where, out);
    const json& obstacles = level.value("obstacles", json::array());
    if (!obstacles.is_array()) {
      Problem(where, "obstacles", "is not a list");
    } else {
      for (size_t i = 0; i < obstacles.size(); ++i) {
        Obstacle(obstacles[i], where, fmt::format("obstacles[{}]", i), out.obstacles);
      }
    }
    // The list always begins with the start and ends with the spot, so it has at least two points
    // even when the file gives none. A bad waypoint is reported and skipped.
    out.waypoints.push_back({out.start.position.x, out.start.position.z});
    const json& way = level.value("waypoints", json::array());
    if (!way.is_array()) {
      Problem(where, "waypoints", "is not a list");
    } else {
      for (size_t i = 0; i < way.size(); ++i) {
        if (auto p = Point(way[i], where, fmt::format("waypoints[{}]", i))) {
          out.waypoints.push_back(*p);
        }
      }
    }
    out.waypoints.push_back({out.spot.centre.x, out.spot.centre.z});
    if (out.reverseIn) {
      // Counted in the file's waypoints; the start comes first here.
      const int last = static_cast<int>(out.waypoints.size()) - 3;
      // The 1 added steps over the start. With four waypoints in the file the list has six points
      // and `last` is 3: the default becomes 4, the point just before the spot, and a reverseFrom
      // of 1 in the file becomes 2. A fraction is cut off.
      out.reverseFrom = 1 + static_cast<int>(Number(level, "reverseFrom", where, "", 0.0f,
                                                    static_cast<float>(std::max(last, 0)), true)
                                                 .value_or(static_cast<float>(std::max(last, 0))));
      // With no waypoints between, the list is just start and spot, and the bus backs up from the
      // start.
      if (last < 0) out.reverseFrom = 0;
    }
    return out;
  }

  void Levels(const json& data, const char* modeName, UiModeSelection::Modes mode,
              std::vector<ParkingLevelLayout>& out) {
    const json* levels = nullptr;
    // Each step is tested before the next one indexes into it, so a missing or misshapen "levels"
    // ends in one message and an empty list.
    if (data.contains("levels") && data["levels"].is_object() &&
        data["levels"].contains(modeName)) {
      levels = &data["levels"][modeName];
    }
    if (!levels || !levels->is_array()) {
      Problem("", fmt::format("levels.{}", modeName), "is missing or not a list");
      return;
    }
    for (size_t i = 0; i < levels->size(); ++i) {
      // The index is the place in the file, not in `out`. If the second of three levels is
      // dropped, the others keep the indices 0 and 2, so level numbers do not shift.
      if (auto level = Level((*levels)[i], mode, modeName, static_cast<int>(i))) {
        out.push_back(std::move(*level));
      }
    }
  }

 private:
  std::string map_;
  std::vector<std::string>& problems_;
};

}  // namespace

const std::vector<ParkingLevelLayout>& ParkingMap::Levels(UiModeSelection::Modes mode) const {
  // Static, so the reference returned for other modes stays valid after the call.
  static const std::vector<ParkingLevelLayout> none;
  if (mode == UiModeSelection::Modes::BusParking) return busParking;
  if (mode == UiModeSelection::Modes::SteeringOnlyParking) return steeringOnlyParking;
  return none;
}

// Searches by index rather than by position, since dropped levels leave gaps. The pointer leads
// into this map's own list and is good only while the map lives and that list is unchanged.
const ParkingLevelLayout* ParkingMap::Level(UiModeSelection::Modes mode, int levelNo) const {
  for (const ParkingLevelLayout& level : Levels(mode)) {
    if (level.index == levelNo) return &level;
  }
  return nullptr;
}

// Gives back a map whatever the data holds. Data that is not an object returns early, with the lot
// and practice area still all zero; an empty object gets the default rectangles below.
ParkingMap ParkingMapReader::Read(const json& data, const std::string& mapName,
                                  std::vector<std::string>& problems) {
  Reader reader(mapName, problems);
  ParkingMap map;
  map.mapName = mapName;
  if (!data.is_object()) {
    reader.Problem("", "", "the map is not an object; it has no levels");
    return map;
  }
  if (data.contains("seed")) {
    // Negative numbers and fractions are refused, and the map keeps its seed of 1.
    if (data["seed"].is_number_unsigned()) {
      map.seed = data["seed"].get<uint64_t>();
    } else {
      reader.Problem("", "seed", "is not a whole number of zero or more; 1 is used");
    }
  }
  map.lot = reader.Rect(data, "lot").value_or(ParkingRect{-90.0f, 90.0f, -70.0f, 70.0f});
  map.practice = reader.Rect(data, "practice").value_or(ParkingRect{-60.0f, 60.0f, -50.0f, 36.0f});
  reader.Levels(data, "BusParking", UiModeSelection::Modes::BusParking, map.busParking);
  reader.Levels(data, "SteeringOnlyParking", UiModeSelection::Modes::SteeringOnlyParking,
                map.steeringOnlyParking);
  return map;
}

// Problems are only logged, so the caller cannot tell a damaged file from a good one except by
// what the map holds.
ParkingMap ParkingMapReader::Load() {
  ResourceLoader loader(ResourceLoader::DefaultContentDir());
  std::string reason;
  auto data = loader.LoadContentJson(fmt::format("maps/{}", kParkingMapName), &reason);
  std::vector<std::string> problems;
  if (!data) {
    Log::Warning("map '{}': {}; the parking grounds have no levels", kParkingMapName, reason);
    // An empty object rather than null, so Read still fills in the default lot and practice area.
    // It then also reports the missing rectangles and level lists, so those warnings follow this
    // one.
    data = json::object();
  }
  ParkingMap map = Read(*data, kParkingMapName, problems);
  for (const std::string& p : problems) Log::Warning("{}", p);
  return map;
}

}  // namespace wh
