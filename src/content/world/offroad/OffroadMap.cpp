/*
 * Turns parsed JSON into an OffroadMap, checking types and ranges on the way and adding a line to
 * the problem list for what it refuses. Run calls one reader per part of the map, and these share
 * small helpers that return false when the item being read should be dropped, while a bad optional
 * setting just keeps its default. The map's size is read first because later limits are worked out
 * from it. Tracks stay JSON: they are checked, given rounded points and left in roadMap for the
 * road package, while their surfaces are kept apart for SurfaceOf.
 */
#include "content/world/offroad/OffroadMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/world/offroad/TrackPath.h"

namespace wh {
namespace {

using nlohmann::json;

// Metres between the points a track is given to the road package: close enough that a lane
// follows the ground's rise and fall, which the builder sets point by point.
constexpr float kTrackPointSpacing = 8.0f;

// Made for a single Run: the result gathers in out_, so a second Run would append every list item
// again. It keeps references to the JSON and the problem list, which must outlive it.
class Reader {
 public:
  Reader(const json& data, const std::string& map, std::vector<std::string>& problems)
      : data_(data), problems_(problems) {
    out_.name = map;
  }

  OffroadMap Run() {
    if (!data_.is_object()) {
      Problem("", "", "the map is not a JSON object");
      return out_;
    }
    // Has to come before the readers below, since Position and the ridge width take their limits
    // from it. A size of 1000 allows x and z from -1000 to 1000 and a ridgeWidth up to 250.
    Number(data_, "", "size", out_.size, 256.0f, 16384.0f);
    Number(data_, "", "cell", out_.cell, 0.5f, 32.0f);
    float seed = 1.0f;
    // Number also returns true for an absent field, so a map without a seed gets 1.
    if (Number(data_, "", "seed", seed, 0.0f, 4e9f)) out_.seed = static_cast<uint64_t>(seed);
    ReadTerrain();
    ReadRiver();
    ReadTracks();
    ReadVillages();
    ReadPlaces("stops", "stop", true, out_.stops);
    ReadPlaces("starts", "start pose", false, out_.starts);
    ReadLevels();
    ReadForests();
    ReadScatter();
    ReadFences();
    Int(data_, "", "pickups", out_.pickups, 0, 500);
    Int(data_, "", "trafficDensity", out_.trafficDensity, 0, 100);
    return out_;
  }

 private:
  // Builds the message from the outside in and leaves out empty parts, as in "map 'hills': stop
  // 'Mill': field 'x': missing".
  void Problem(const std::string& what, const std::string& field, const std::string& text) {
    std::string where = fmt::format("map '{}'", out_.name);
    if (!what.empty()) where += ": " + what;
    if (!field.empty()) where += fmt::format(": field '{}'", field);
    problems_.push_back(where + ": " + text);
  }

  // An optional number kept only when it is one and lies in [lo, hi].
  bool Number(const json& item, const std::string& what, const char* field, float& out, float lo,
              float hi, bool required = false) {
    // An absent optional field counts as success and leaves `out` as it was, so callers set the
    // default beforehand and need no separate test.
    if (!item.contains(field)) {
      if (required) Problem(what, field, "missing");
      return !required;
    }
    if (!item[field].is_number()) {
      Problem(what, field, "not a number");
      return false;
    }
    const float v = item[field].get<float>();
    // Written as a negated range test so that a NaN fails as well. A value too large for a float
    // becomes infinity and is refused by the upper bound.
    if (!(v >= lo && v <= hi)) {
      Problem(what, field, fmt::format("{} is outside {} to {}", v, lo, hi));
      return false;
    }
    out = v;
    return true;
  }

  // Goes through Number with the present value as the default, then cuts off any fraction: 12.9 is
  // stored as 12. The range is tested before the cut, so -0.5 fails a lower bound of 0.
  bool Int(const json& item, const std::string& what, const char* field, int& out, int lo, int hi) {
    float v = static_cast<float>(out);
    if (!Number(item, what, field, v, static_cast<float>(lo), static_cast<float>(hi))) return false;
    out = static_cast<int>(v);
    return true;
  }

  // An optional text field: false (with a problem) when it is there but not text.
  bool Text(const json& item, const std::string& what, const char* field, std::string& out) {
    if (!item.contains(field)) return true;
    if (!item[field].is_string()) {
      Problem(what, field, fmt::format("{} is not text", item[field].dump()));
      return false;
    }
    out = item[field].get<std::string>();
    return true;
  }

  // Both coordinates are required. When x fails, z is not looked at, so a bad position gives one
  // problem rather than two. y is left as it was.
  bool Position(const json& item, const std::string& what, Vector3& out) {
    const float limit = out_.size;
    return Number(item, what, "x", out.x, -limit, limit, true) &&
           Number(item, what, "z", out.z, -limit, limit, true);
  }

  // Every point gets y = 0, as the map gives only x and z. On failure `out` may already hold some
  // points, so the caller has to throw it away.
  bool Points(const json& item, const std::string& what, const char* field,
              std::vector<Vector3>& out, size_t least) {
    if (!item.contains(field) || !item[field].is_array()) {
      Problem(what, field, "missing or not a list of [x, z] points");
      return false;
    }
    for (const json& p : item[field]) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
        Problem(what, field, "not a list of [x, z] points");
        return false;
      }
      out.push_back({p[0].get<float>(), 0.0f, p[1].get<float>()});
    }
    if (out.size() < least) {
      Problem(what, field, fmt::format("needs at least {} points", least));
      return false;
    }
    return true;
  }

  // Null means there is nothing to read: silently when the key is absent, with a problem when it
  // is not a list. The pointer leads into data_ and is not owned.
  const json* List(const char* key) {
    if (!data_.contains(key)) return nullptr;
    if (!data_[key].is_array()) {
      Problem("", key, "not a list");
      return nullptr;
    }
    return &data_[key];
  }

  // Gives messages a label even for an item that is not an object or has no usable name. The count
  // starts at 1, so index 0 reads as "stop #1".
  static std::string NameOf(const json& item, const char* kind, size_t index) {
    if (item.is_object() && item.contains("name") && item["name"].is_string()) {
      return fmt::format("{} '{}'", kind, item["name"].get<std::string>());
    }
    return fmt::format("{} #{}", kind, index + 1);
  }

  // Also refuses anything that is not an object, so readers that call it first in an || chain stop
  // before they look up other fields in the item.
  bool Named(const json& item, const std::string& what, std::string& name) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
      Problem(what, "name", "missing");
      return false;
    }
    name = item["name"].get<std::string>();
    return true;
  }

  void ReadTerrain() {
    if (!data_.contains("terrain")) return;
    const json& t = data_["terrain"];
    if (!t.is_object()) return Problem("", "terrain", "not an object");
    OffroadTerrainSettings& s = out_.terrain;
    // Each setting stands alone: a refused one keeps its default and the others are still taken.
    Number(t, "terrain", "base", s.base, -500.0f, 500.0f);
    Number(t, "terrain", "hills", s.hills, 0.0f, 300.0f);
    Number(t, "terrain", "hillScale", s.hillScale, 20.0f, 5000.0f);
    Number(t, "terrain", "ridge", s.ridge, 0.0f, 500.0f);
    Number(t, "terrain", "ridgeWidth", s.ridgeWidth, 10.0f, out_.size * 0.25f);
    Number(t, "terrain", "maxGrade", s.maxGrade, 0.01f, 0.3f);
  }

  void ReadRiver() {
    if (!data_.contains("river")) return;
    const json& r = data_["river"];
    std::string what = NameOf(r, "river", 0);
    if (!r.is_object()) return Problem(what, "", "not an object");
    // Filled in a local and moved over at the end, so a single bad field leaves the map with no
    // river at all and hasRiver false, not a half-read one.
    OffroadRiverData river;
    river.name = "river";
    if (!Text(r, what, "name", river.name) ||
        !Number(r, what, "width", river.width, 2.0f, 200.0f) ||
        !Number(r, what, "depth", river.depth, 0.2f, 30.0f) ||
        !Number(r, what, "level", river.level, -200.0f, 500.0f) ||
        !Points(r, what, "points", river.points, 2)) {
      return;
    }
    out_.river = std::move(river);
    out_.hasRiver = true;
  }

  // The road-map part goes to the road package as it is, but for the tracks' surfaces (read
  // and checked here) and their rounded, evenly spaced points.
  void ReadTracks() {
    std::map<std::string, Vector3> junctions;
    json roadMap = json::object();
    if (data_.contains("junctions")) {
      roadMap["junctions"] = data_["junctions"];
      if (data_["junctions"].is_array()) {
        // The road package trusts a junction's name to be text and passes over turns that are
        // not a list without a word; both are stopped here.
        json& list = roadMap["junctions"];
        // Walks backwards so that erasing an entry does not shift those still to be visited, and i
        // stays the entry's index in the map's own list, which keeps "#n" in messages right. The
        // edits touch only the copy in roadMap.
        for (size_t i = list.size(); i-- > 0;) {
          json& j = list[i];
          if (!j.is_object()) continue;
          if (j.contains("name") && !j["name"].is_string()) {
            Problem(NameOf(j, "junction", i), "name", "not text; junction left out");
            list.erase(i);
            continue;
          }
          if (j.contains("turns") && !j["turns"].is_array()) {
            Problem(NameOf(j, "junction", i), "turns", "not a list of [from, to] pairs; ignored");
            j.erase("turns");
          }
        }
        // Collects positions for Round. A junction without a text name or number coordinates is
        // not entered, so tracks that end there keep their points as written. Of two with one
        // name, the later wins.
        for (const json& j : data_["junctions"]) {
          if (j.is_object() && j.contains("name") && j["name"].is_string() && j.contains("x") &&
              j["x"].is_number() && j.contains("z") && j["z"].is_number()) {
            junctions[j["name"].get<std::string>()] = {j["x"].get<float>(), 0.0f,
                                                       j["z"].get<float>()};
          }
        }
      }
    }
    roadMap["roads"] = json::array();
    if (const json* roads = List("roads")) {
      for (size_t i = 0; i < roads->size(); ++i) {
        // A copy, because Round rewrites `via` and `surface` is erased below while data_ must stay
        // as it is.
        json road = (*roads)[i];
        const std::string what = NameOf(road, "track", i);
        if (!road.is_object()) {
          Problem(what, "", "not an object");
          continue;
        }
        // An absent surface means dirt. giveWay is read only to check its type; its value travels
        // on inside `road`.
        std::string surface = "dirt", giveWay;
        // The road package takes `giveWay` to be text; anything else is stopped here.
        if (!Text(road, what, "surface", surface) || !Text(road, what, "giveWay", giveWay)) {
          continue;
        }
        if (surface != "dirt" && surface != "gravel") {
          Problem(what, "surface",
                  fmt::format("'{}' is none of dirt, gravel; track left out", surface));
          continue;
        }
        if (road.contains("name") && road["name"].is_string()) {
          out_.surfaces.emplace_back(road["name"].get<std::string>(), surface == "gravel"
                                                                          ? TrackSurface::Gravel
                                                                          : TrackSurface::Dirt);
        }
        Round(road, junctions);
        road.erase("surface");
        roadMap["roads"].push_back(std::move(road));
      }
    }
    if (data_.contains("signals")) roadMap["signals"] = data_["signals"];
    out_.roadMap = std::move(roadMap);
  }

  // A number that stays finite as a float (1e39 does not). A via point that is not goes on as
  // written, for the road package to quote; a junction off the map needs no check here, since
  // the road package refuses it and every track that ends there.
  static bool IsFinite(const json& value) {
    return value.is_number() && std::isfinite(value.get<float>());
  }

  // Replaces `via` by the rounded track's inner points when both ends are known junctions and
  // the points read; anything else goes on unchanged for the road package to report.
  static void Round(json& road, const std::map<std::string, Vector3>& junctions) {
    // Finds the junction a track's end names, or null when the key is absent, not text or not a
    // known junction. The pointer leads into `junctions`, which does not change during the call.
    auto end = [&](const char* key) -> const Vector3* {
      if (!road.contains(key) || !road[key].is_string()) return nullptr;
      auto it = junctions.find(road[key].get<std::string>());
      return it == junctions.end() ? nullptr : &it->second;
    };
    const Vector3* from = end("from");
    const Vector3* to = end("to");
    if (!from || !to) return;
    std::vector<Vector3> points{*from};
    if (road.contains("via")) {
      if (!road["via"].is_array()) return;
      for (const json& p : road["via"]) {
        // `road` is written only at the very end, so leaving here keeps its `via` exactly as the
        // map gave it.
        if (!p.is_array() || p.size() != 2 || !IsFinite(p[0]) || !IsFinite(p[1])) return;
        points.push_back({p[0].get<float>(), 0.0f, p[1].get<float>()});
      }
    }
    points.push_back(*to);
    const std::vector<Vector3> even = RoundTrack(points, kTrackPointSpacing);
    json via = json::array();
    // The first and last points are the junctions, which `from` and `to` already name, so only
    // those between go into `via`: five points leave indices 1 to 3. Writing i + 1 < size also
    // avoids wrapping below zero on an empty list.
    for (size_t i = 1; i + 1 < even.size(); ++i) via.push_back({even[i].x, even[i].z});
    road["via"] = std::move(via);
  }

  void ReadVillages() {
    const json* list = List("villages");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& v = (*list)[i];
      const std::string what = NameOf(v, "village", i);
      OffroadVillage village;
      // Named comes first because it turns away a village that is not an object. Any failure in
      // this chain drops the village together with its buildings.
      if (!Named(v, what, village.name) || !Position(v, what, village.centre) ||
          !Int(v, what, "houses", village.houses, 0, 40) ||
          !Int(v, what, "style", village.style, 0, 3)) {
        continue;
      }
      if (v.contains("buildings") && v["buildings"].is_array()) {
        for (size_t k = 0; k < v["buildings"].size(); ++k) {
          const json& b = v["buildings"][k];
          const std::string bwhat = fmt::format("{}: building #{}", what, k + 1);
          OffroadBuilding building;
          if (!b.is_object() || !Position(b, bwhat, building.centre) ||
              !Number(b, bwhat, "width", building.width, 2.0f, 60.0f) ||
              !Number(b, bwhat, "depth", building.depth, 2.0f, 60.0f) ||
              !Number(b, bwhat, "height", building.height, 2.0f, 40.0f) ||
              !Number(b, bwhat, "yaw", building.yaw, -360.0f, 360.0f)) {
            // Drops only this building; the village and its other buildings stay.
            continue;
          }
          village.buildings.push_back(building);
        }
      }
      out_.villages.push_back(std::move(village));
    }
  }

  void ReadPlaces(const char* key, const char* kind, bool named, std::vector<OffroadPlace>& out) {
    const json* list = List(key);
    if (!list) return;
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& p = (*list)[i];
      OffroadPlace place;
      // The label serves as the name for messages. Unnamed kinds keep it, as in "start pose #2";
      // named ones swap it below for the bare name, which levels use to refer to stops.
      place.name = NameOf(p, kind, i);
      std::string name;
      if (!p.is_object() || (named && !Named(p, place.name, name)) ||
          !Position(p, place.name, place.point)) {
        continue;
      }
      if (named) {
        // Reached only after the position was read, so a stop refused for its position does not
        // use up its name. The first good one keeps the name and later ones are dropped.
        if (!seen.insert(name).second) {
          Problem(place.name, "name", "used twice");
          continue;
        }
        place.name = name;
      }
      out.push_back(std::move(place));
    }
  }

  void ReadLevels() {
    const json* list = List("levels");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& l = (*list)[i];
      OffroadLevel level;
      // Numbered by place in the map's list, so the third entry is "level 3" even when the second
      // was left out.
      level.name = fmt::format("level {}", i + 1);
      if (!l.is_object()) {
        Problem(level.name, "", "not an object");
        continue;
      }
      // A missing start becomes null here and fails the array test below, so both cases share one
      // message. value() throws on anything but an object, hence the check above.
      const json start = l.value("start", json());
      if (!start.is_array() || start.size() != 2 || !start[0].is_number() ||
          !start[1].is_number()) {
        Problem(level.name, "start", "missing or not an [x, z] point");
        continue;
      }
      level.start = {start[0].get<float>(), 0.0f, start[1].get<float>()};
      if (!l.contains("stops") || !l["stops"].is_array()) {
        Problem(level.name, "stops", "missing or not a list of stop names");
        continue;
      }
      // A bad entry costs the level only that stop. Whether a name belongs to a real stop is
      // settled later, in OffroadLayout::Levels.
      for (const json& s : l["stops"]) {
        if (s.is_string()) {
          level.stops.push_back(s.get<std::string>());
        } else {
          Problem(level.name, "stops", fmt::format("{} is not a stop's name; left out", s.dump()));
        }
      }
      out_.levels.push_back(std::move(level));
    }
  }

  void ReadForests() {
    const json* list = List("forests");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& f = (*list)[i];
      const std::string what = NameOf(f, "forest", i);
      OffroadForest forest;
      if (!Named(f, what, forest.name) || !Position(f, what, forest.centre) ||
          !Number(f, what, "radius", forest.radius, 5.0f, 2000.0f) ||
          !Int(f, what, "trees", forest.trees, 0, 5000)) {
        continue;
      }
      // An absent kind means mixed, but an unknown word drops the whole forest instead of falling
      // back to it.
      std::string kind = "mixed";
      if (!Text(f, what, "kind", kind)) continue;
      if (kind == "broadleaf") {
        forest.kind = ForestKind::Broadleaf;
      } else if (kind == "conifer") {
        forest.kind = ForestKind::Conifer;
      } else if (kind == "mixed") {
        forest.kind = ForestKind::Mixed;
      } else {
        Problem(what, "kind", fmt::format("'{}' is none of broadleaf, conifer, mixed", kind));
        continue;
      }
      out_.forests.push_back(std::move(forest));
    }
  }

  void ReadScatter() {
    if (!data_.contains("scatter")) return;
    const json& s = data_["scatter"];
    if (!s.is_object()) return Problem("", "scatter", "not an object");
    // The results are ignored on purpose: a refused count leaves its default and does not affect
    // the other two.
    Int(s, "scatter", "trees", out_.scatteredTrees, 0, 20000);
    Int(s, "scatter", "bushes", out_.scatteredBushes, 0, 20000);
    Int(s, "scatter", "rocks", out_.scatteredRocks, 0, 5000);
  }

  void ReadFences() {
    const json* list = List("fences");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& f = (*list)[i];
      OffroadFence fence;
      fence.name = NameOf(f, "fence", i);
      if (!f.is_object() || !Points(f, fence.name, "points", fence.points, 2)) continue;
      out_.fences.push_back(std::move(fence));
    }
  }

  const json& data_;
  std::vector<std::string>& problems_;
  OffroadMap out_;
};

}  // namespace

// Takes the first entry with that name. A track not in the list counts as dirt, the same default
// ReadTracks uses for one without a surface.
TrackSurface OffroadMap::SurfaceOf(const std::string& track) const {
  for (const auto& [name, surface] : surfaces) {
    if (name == track) return surface;
  }
  return TrackSurface::Dirt;
}

// Gives back a map even when the data is not an object: then it has just its name and the
// defaults, and only `problems` tells the caller so.
OffroadMap OffroadMap::Read(const json& data, const std::string& mapName,
                            std::vector<std::string>& problems) {
  return Reader(data, mapName, problems).Run();
}

}  // namespace wh
