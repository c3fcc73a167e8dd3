// Reading the city's map: the road network through the road package's loader, the rest here.
#include "content/world/city/CityMap.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/ResourceLoader.h"
#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/packages/roads/RoadNetwork.h"

namespace wh {
namespace {

using nlohmann::json;

// Fills a CityMap from its JSON once the road network has been loaded into it. Run reads the road
// shapes first, because the places read later check their road names against them. Hills, lots,
// places and routes are each built in a local and appended only when their checks pass, so a
// refused item never reaches the map half filled. Complaints gather in the map's problems, and
// reading goes on with the next item. The reader holds references to both the JSON and the map and
// must not outlive either.
class CityReader {
 public:
  CityReader(const json& data, CityMap& out) : data_(data), out_(out) {}

  void Run() {
    ReadShapes();
    // The shapes are in by now, so a map without this section still has roads to draw and keeps
    // CityMap's defaults for the rest.
    if (!data_.contains("city")) return Problem("", "city", "missing: no stops, starts or routes");
    const json& city = data_["city"];
    if (!city.is_object()) return Problem("", "city", "not an object");
    ReadBounds(city);
    if (city.contains("trafficDensity")) {
      const json& d = city["trafficDensity"];
      // A text or a fraction, even 30.0, is refused here, and so is a negative count; the default
      // then stays.
      if (d.is_number_integer() && d.get<int>() >= 0) {
        out_.trafficDensity = d.get<int>();
      } else {
        Problem("", "trafficDensity", fmt::format("'{}' is not a whole number of cars", d.dump()));
      }
    }
    ReadHills(city);
    ReadLots(city);
    ReadPlaces(city, "stops", "stop", out_.stops);
    ReadPlaces(city, "freeDriveStarts", "start", out_.starts);
    ReadRoutes(city);
  }

 private:
  // Gives lines such as "map 'town': hill 'North': field 'radius': missing". An empty `what` or
  // `field` drops its part.
  void Problem(const std::string& what, const std::string& field, const std::string& text) {
    std::string where = fmt::format("map '{}'", out_.name);
    if (!what.empty()) where += ": " + what;
    if (!field.empty()) where += fmt::format(": field '{}'", field);
    out_.problems.push_back(where + ": " + text);
  }

  static std::string NameOf(const json& item, const char* kind, size_t index) {
    if (item.is_object() && item.contains("name") && item["name"].is_string()) {
      return fmt::format("{} '{}'", kind, item["name"].get<std::string>());
    }
    // Counted from 1, so the first item without a name reads "hill #1".
    return fmt::format("{} #{}", kind, index + 1);
  }

  // The item's "name" when it is a text, else `fallback`.
  static std::string NameOr(const json& item, std::string fallback) {
    if (item.is_object() && item.contains("name") && item["name"].is_string()) {
      return item["name"].get<std::string>();
    }
    return fallback;
  }

  // Reports its own failure and writes `out` only on success. Callers chain these with ||, so an
  // item stops at its first bad field and gives one problem, not four.
  bool Number(const json& item, const std::string& what, const char* field, float& out) {
    if (!item.contains(field) || !item[field].is_number()) {
      Problem(what, field, item.contains(field) ? "not a number" : "missing");
      return false;
    }
    // 1e39 is a finite double and an infinite float.
    const float value = item[field].get<float>();
    if (!std::isfinite(value)) {
      Problem(what, field, fmt::format("{} is not a finite number", item[field].dump()));
      return false;
    }
    out = value;
    return true;
  }

  // Null means nothing to read. An absent key passes silently here, since hills and lots are
  // optional; callers that need their list report it themselves. The pointer looks into the JSON
  // and is not owned.
  const json* List(const json& city, const char* key) {
    if (!city.contains(key)) return nullptr;
    if (!city[key].is_array()) {
      Problem("", key, "not a list");
      return nullptr;
    }
    return &city[key];
  }

  // The drawn shape of every road the network took in: its centre through the junctions' and
  // via points, its lanes and whether it runs one way.
  void ReadShapes() {
    if (!data_.contains("roads") || !data_["roads"].is_array()) return;
    // Parse must have set the network before this runs; a null one would be dereferenced here.
    const RoadNetwork& network = *out_.roads;
    // The road loader keeps only the first road of a name; a later one may hold anything.
    std::set<std::string, std::less<>> named;
    for (size_t i = 0; i < data_["roads"].size(); ++i) {
      const json& r = data_["roads"][i];
      if (!r.is_object() || !r.contains("name") || !r["name"].is_string()) continue;
      CityRoadShape shape;
      shape.name = r["name"].get<std::string>();
      if (!named.insert(shape.name).second) continue;
      bool loaded = false;
      // A road counts as loaded when some lane of the network carries its name. The plain reads of
      // "from", "to" and "via" below lean on this, as they do no checking of their own.
      for (int l = 0; l < network.RoadLaneCount() && !loaded; ++l) {
        loaded = network.Lane(l).road == shape.name;
      }
      if (!loaded) continue;  // the road loader has said why
      std::string what = NameOf(r, "road", i);
      shape.from = network.FindJunction(r["from"].get<std::string>());
      shape.to = network.FindJunction(r["to"].get<std::string>());
      shape.laneWidth = r.value("width", 3.5f);
      if (r.contains("lanes")) {
        const json& lanes = r["lanes"];
        if (lanes.is_number_integer() && lanes.get<int>() >= 1 && lanes.get<int>() <= 3) {
          shape.lanes = lanes.get<int>();
        } else {
          Problem(what, "lanes",
                  fmt::format("'{}' is not 1 to 3 lanes; drawn with 1", lanes.dump()));
        }
      }
      if (r.contains("oneway")) {
        if (r["oneway"].is_boolean()) {
          shape.oneway = r["oneway"].get<bool>();
        } else {
          Problem(what, "oneway", fmt::format("'{}' is not true or false", r["oneway"].dump()));
        }
      }
      // The line runs from the `from` junction to the `to` junction with the via points in file
      // order, and that order sets which side is left and right. A via of [120, -40] becomes (120,
      // 0, -40).
      shape.centre.push_back(network.Junctions()[static_cast<size_t>(shape.from)].position);
      for (const json& p : r.value("via", json::array())) {
        shape.centre.push_back({p[0].get<float>(), 0.0f, p[1].get<float>()});
      }
      shape.centre.push_back(network.Junctions()[static_cast<size_t>(shape.to)].position);
      out_.shapes.push_back(std::move(shape));
    }
  }

  void ReadBounds(const json& city) {
    if (!city.contains("bounds")) return Problem("", "bounds", "missing");
    const json& b = city["bounds"];
    // Read into locals and set together at the end, so one bad side keeps the whole default square
    // instead of mixing old and new edges.
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    if (!b.is_object() || !Number(b, "bounds", "minX", minX) ||
        !Number(b, "bounds", "maxX", maxX) || !Number(b, "bounds", "minZ", minZ) ||
        !Number(b, "bounds", "maxZ", maxZ)) {
      return;
    }
    // Swapped edges fail here too: minX 300 with maxX -300 spans -600.
    if (maxX - minX < 100.0f || maxZ - minZ < 100.0f) {
      return Problem("", "bounds", "smaller than 100 m across; the default kept");
    }
    out_.minX = minX, out_.maxX = maxX, out_.minZ = minZ, out_.maxZ = maxZ;
  }

  void ReadHills(const json& city) {
    const json* list = List(city, "hills");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& h = (*list)[i];
      std::string what = NameOf(h, "hill", i);
      CityHill hill;
      hill.name = NameOr(h, what);
      if (!h.is_object() || !Number(h, what, "x", hill.x) || !Number(h, what, "z", hill.z) ||
          !Number(h, what, "radius", hill.radius) || !Number(h, what, "height", hill.height)) {
        continue;
      }
      // A radius of 100 allows heights from -15 to 15, so hollows pass under the same limit as
      // hills. Zero and negative radii fall to the first test.
      if (hill.radius < 20.0f || std::abs(hill.height) > 0.15f * hill.radius) {
        Problem(what, "height", "too steep for a bus: keep it under 15% of the radius");
        continue;
      }
      out_.hills.push_back(hill);
    }
  }

  void ReadLots(const json& city) {
    const json* list = List(city, "lots");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& l = (*list)[i];
      std::string what = NameOf(l, "lot", i);
      CityLot lot;
      lot.name = NameOr(l, what);
      if (!l.is_object() || !Number(l, what, "minX", lot.minX) ||
          !Number(l, what, "maxX", lot.maxX) || !Number(l, what, "minZ", lot.minZ) ||
          !Number(l, what, "maxZ", lot.maxZ)) {
        continue;
      }
      // A missing or non-text use becomes an empty text, which matches neither word below. The
      // match is exact, so "CarPark" is refused as well.
      std::string use =
          l.contains("use") && l["use"].is_string() ? l["use"].get<std::string>() : "";
      if (use == "park") {
        lot.use = CityLotUse::Park;
      } else if (use == "carpark") {
        lot.use = CityLotUse::CarPark;
      } else {
        Problem(what, "use",
                fmt::format("'{}' is neither park nor carpark; the block keeps its buildings",
                            l.contains("use") ? l["use"].dump() : ""));
        continue;
      }
      out_.lots.push_back(lot);
    }
  }

  // Stops and starts have the same form and share this reader. It checks that a named road has a
  // shape, not that the point lies on that road.
  void ReadPlaces(const json& city, const char* key, const char* kind,
                  std::vector<CityPlace>& out) {
    const json* list = List(city, key);
    if (!list) return Problem("", key, "missing");
    for (size_t i = 0; i < list->size(); ++i) {
      const json& p = (*list)[i];
      std::string what = NameOf(p, kind, i);
      CityPlace place;
      place.name = NameOr(p, fmt::format("{} #{}", kind, i + 1));
      if (!p.is_object() || !Number(p, what, "x", place.x) || !Number(p, what, "z", place.z)) {
        continue;
      }
      if (p.contains("road")) {
        // Asking a non-text value for a string would throw, so its JSON text stands in and can be
        // looked up and named in the problem.
        place.road = p["road"].is_string() ? p["road"].get<std::string>() : p["road"].dump();
        if (!out_.Shape(place.road)) {
          Problem(what, "road", fmt::format("no road '{}' in the map", place.road));
          continue;
        }
      }
      out.push_back(place);
    }
  }

  void ReadRoutes(const json& city) {
    const json* list = List(city, "levels");
    if (!list) return Problem("", "levels", "missing");
    for (size_t i = 0; i < list->size(); ++i) {
      const json& l = (*list)[i];
      std::string what = fmt::format("level {}", i + 1);
      if (!l.is_object() || !l.contains("stops") || !l["stops"].is_array()) {
        Problem(what, "stops", "missing or not a list of stop names");
        continue;
      }
      std::vector<std::string> route;
      for (const json& s : l["stops"]) {
        // Names are kept as written and not matched against the stops here. A value that is not
        // text is kept as its JSON text.
        route.push_back(s.is_string() ? s.get<std::string>() : s.dump());
      }
      if (route.size() < 2) {
        Problem(what, "stops", "a route needs at least two stops");
        continue;
      }
      // A refused entry takes no slot: with level 2 left out, level 3 becomes routes[1].
      out_.routes.push_back(std::move(route));
    }
  }

  const json& data_;
  CityMap& out_;
};

}  // namespace

// The pointer looks into `shapes`, so it must not be kept across a change to that list.
const CityRoadShape* CityMap::Shape(const std::string& road) const {
  for (const CityRoadShape& s : shapes) {
    if (s.name == road) return &s;
  }
  return nullptr;
}

CityMap CityMap::Parse(const json& data, const std::string& mapName) {
  CityMap map;
  map.name = mapName;
  RoadMapResult roads = RoadMapLoader::Load(data, mapName);
  map.roads = std::make_shared<RoadNetwork>(std::move(roads.network));
  // This replaces the whole list, so it has to come before the reader runs, or the reader's own
  // problems would be lost.
  map.problems = std::move(roads.problems);
  if (data.is_object()) CityReader(data, map).Run();
  return map;
}

CityMap CityMap::LoadContent(const std::string& name) {
  ResourceLoader loader(ResourceLoader::DefaultContentDir());
  std::string reason;
  auto data = loader.LoadContentJson("maps/" + name, &reason);
  if (!data) {
    CityMap map;
    map.name = name;
    // An empty network, not a null one, so `roads` can be dereferenced just as after Parse.
    map.roads = std::make_shared<RoadNetwork>();
    map.problems.push_back(fmt::format("map '{}': {}", name, reason));
    return map;
  }
  return Parse(*data, name);
}

}  // namespace wh
