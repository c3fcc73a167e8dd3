// Road map JSON:
//   { "junctions": [ { "name": "A", "x": 0, "z": 0, "radius": 7,
//                      "turns": [["Main", "Side"], ...] } ],
//     "roads": [ { "name": "Main", "from": "A", "to": "B", "width": 3.5, "speed": 13.9,
//                  "lanes": 1..3 (each way), "oneway": false,
//                  "via": [[x, z], ...], "giveWay": "from" | "to" | "both",
//                  "bays": [ { "at": 20, "length": 15 } ] } ],
//     "signals": [ { "junction": "A", "phases": [ { "seconds": 12, "roads": ["Main"] } ] } ] }
#include "platform/packages/roads/RoadMapLoader.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/ResourceLoader.h"

namespace wh {
namespace {

using nlohmann::json;

// Reads one map in a fixed order: junctions first, because roads name them, then roads, then turns
// and signals, which are matched against the lanes that arrive at a junction. An entry that fails
// a check is left out, usually with a line in the result's problems, and reading goes on with the
// next. The reader keeps references to its three arguments, so they must outlive it.
class Reader {
 public:
  Reader(const json& data, const std::string& map, RoadMapResult& out)
      : data_(data), map_(map), out_(out) {}

  void Run() {
    if (!data_.is_object()) return Problem("", "", "the map is not a JSON object");
    ReadJunctions();
    ReadRoads();
    ReadTurns();
    // The loop below reads the dropped connector counts, so it has to follow Finish, which in turn
    // comes after the turns are stored.
    out_.network.Finish();
    for (const RoadJunction& j : out_.network.Junctions()) {
      if (j.droppedConnectors == 0) continue;
      Problem(fmt::format("junction '{}'", j.name), "turns",
              fmt::format("more than {} ways through: {} left out (allow fewer turns)",
                          RoadNetwork::kMaxConnectorsPerJunction, j.droppedConnectors));
    }
    ReadSignals();
  }

 private:
  // Puts the place before the text, as in "map 'town': road 'Main': field 'width': must be above
  // zero". An empty `what` or `field` drops its part.
  void Problem(const std::string& what, const std::string& field, const std::string& text) {
    std::string where = fmt::format("map '{}'", map_);
    if (!what.empty()) where += ": " + what;
    if (!field.empty()) where += fmt::format(": field '{}'", field);
    out_.problems.push_back(where + ": " + text);
  }

  // Gives null both for an absent key and for one of the wrong type, but only the wrong type is
  // reported; a map may leave a whole section out.
  const json* List(const char* key) {
    if (!data_.contains(key)) return nullptr;
    const json& list = data_[key];
    if (!list.is_array()) {
      Problem("", key, "not a list");
      return nullptr;
    }
    return &list;
  }

  // Names an entry for the problem lines. Without a usable name it falls back to the place in the
  // list counted from one, so index 0 of the roads reads "road #1".
  static std::string NameOf(const json& item, const char* kind, size_t index) {
    if (item.is_object() && item.contains("name") && item["name"].is_string()) {
      return fmt::format("{} '{}'", kind, item["name"].get<std::string>());
    }
    return fmt::format("{} #{}", kind, index + 1);
  }

  // Writes `out` only on success, so the caller's starting value acts as the default: a junction
  // without "radius" keeps 7. Absence is a failure only when `required` is set, but a value of the
  // wrong type fails for optional fields too.
  bool Number(const json& item, const std::string& what, const char* field, float& out,
              bool required) {
    if (!item.contains(field)) {
      if (required) Problem(what, field, "missing");
      return !required;
    }
    if (!item[field].is_number()) {
      Problem(what, field, "not a number");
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

  // Returns the junction's index, or -1 once the reason has been reported, so callers just skip
  // the entry.
  int Junction(const json& item, const std::string& what, const char* field) {
    if (!item.contains(field) || !item[field].is_string()) {
      Problem(what, field, "missing or not a junction name");
      return -1;
    }
    std::string name = item[field].get<std::string>();
    int j = out_.network.FindJunction(name);
    if (j < 0) Problem(what, field, fmt::format("unknown junction '{}'", name));
    return j;
  }

  void ReadJunctions() {
    const json* list = List("junctions");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& j = (*list)[i];
      std::string what = NameOf(j, "junction", i);
      if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        Problem(what, "name", "missing");
        continue;
      }
      float x = 0, z = 0, radius = 7.0f;
      // The checks stop at the first bad field: a junction with both x and z wrong gets a line for
      // x alone.
      if (!Number(j, what, "x", x, true) || !Number(j, what, "z", z, true) ||
          !Number(j, what, "radius", radius, false)) {
        continue;
      }
      std::string name = j["name"].get<std::string>();
      // The first junction of a name stays and the later one is dropped, since roads and signals
      // look junctions up by name.
      if (out_.network.FindJunction(name) >= 0) {
        Problem(what, "name", "used twice");
        continue;
      }
      out_.network.AddJunction(name, Vector3{x, 0.0f, z}, radius);
    }
  }

  // An absent "via" is fine and leaves the list empty. One bad point returns false, and the caller
  // then drops the whole road rather than load it with a different shape.
  bool ReadVia(const json& r, const std::string& what, std::vector<Vector3>& via) {
    if (!r.contains("via")) return true;
    if (!r["via"].is_array()) {
      Problem(what, "via", "not a list of [x, z] points");
      return false;
    }
    for (const json& p : r["via"]) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
        Problem(what, "via", "not a list of [x, z] points");
        return false;
      }
      const Vector3 point{p[0].get<float>(), 0.0f, p[1].get<float>()};
      // Tested after the conversion to float, because a number that is finite in the file may be
      // too large for a float.
      if (!std::isfinite(point.x) || !std::isfinite(point.z)) {
        Problem(what, "via", fmt::format("{} is not a point of finite numbers", p.dump()));
        return false;
      }
      via.push_back(point);
    }
    return true;
  }

  // Unlike a bad "via", a bad bay costs only itself: the road has been added by now and keeps its
  // other bays.
  void ReadBays(const json& r, const std::string& what, int lane) {
    if (!r.contains("bays")) return;
    if (!r["bays"].is_array()) return Problem(what, "bays", "not a list");
    RoadLane& l = out_.network.MutableLane(lane);
    for (const json& b : r["bays"]) {
      float at = 0, length = 0;
      if (!b.is_object() || !Number(b, what, "at", at, true) ||
          !Number(b, what, "length", length, true)) {
        continue;
      }
      // A bay may end exactly at the lane's end. On a 100 m lane, 15 m starting at 85 fits, while
      // 15 m starting at 90 would reach 105 and is refused.
      if (at < 0 || length <= 0 || at + length > l.Length()) {
        Problem(what, "bays", fmt::format("bay at {} m of {} m does not fit the lane", at, length));
        continue;
      }
      l.bays.push_back({at, at + length});
    }
  }

  // Fills in only the fields the road gives and leaves the others at RoadSpec's defaults. After a
  // false return the spec may be half filled, and the caller discards it.
  bool ReadLanes(const json& r, const std::string& what, RoadSpec& spec) {
    if (r.contains("lanes")) {
      const json& lanes = r["lanes"];
      // The type test comes first, so 2.0 is refused as not an integer. The range is tested in 64
      // bits before narrowing to int; otherwise 4294967298 would turn into 2 and pass.
      if (!lanes.is_number_integer() || lanes.get<int64_t>() < 1 ||
          lanes.get<int64_t>() > RoadNetwork::kMaxLanes) {
        Problem(what, "lanes",
                fmt::format("{} is not a whole number of lanes each way from 1 to {}", lanes.dump(),
                            RoadNetwork::kMaxLanes));
        return false;
      }
      spec.lanes = lanes.get<int>();
    }
    if (r.contains("oneway")) {
      if (!r["oneway"].is_boolean()) {
        Problem(what, "oneway", fmt::format("{} is neither true nor false", r["oneway"].dump()));
        return false;
      }
      spec.oneway = r["oneway"].get<bool>();
    }
    return true;
  }

  void ReadRoads() {
    const json* list = List("roads");
    if (!list) return;
    // Stops, routes and road shapes find a road by its name, so a second road of a name is
    // left out, whether or not the first one loaded.
    std::map<std::string, size_t, std::less<>> firstOfName;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& r = (*list)[i];
      std::string what = NameOf(r, "road", i);
      if (!r.is_object() || !r.contains("name") || !r["name"].is_string()) {
        Problem(what, "name", "missing");
        continue;
      }
      // emplace leaves an existing entry alone and returns it, so `earlier` points at the first
      // road of the name and the message can give its number. The name is taken before the other
      // checks, which is why a road that fails them still holds it.
      const auto [earlier, unique] = firstOfName.emplace(r["name"].get<std::string>(), i);
      if (!unique) {
        Problem(what, "name",
                fmt::format("road #{} has this name already; names must be unique",
                            earlier->second + 1));
        continue;
      }
      // Both ends are looked up before either is tested, so a road with two bad ends gets a line
      // for each.
      int from = Junction(r, what, "from");
      int to = Junction(r, what, "to");
      float width = 3.5f, speed = 13.9f;
      std::vector<Vector3> via;
      if (from < 0 || to < 0 || !Number(r, what, "width", width, false) ||
          !Number(r, what, "speed", speed, false) || !ReadVia(r, what, via)) {
        continue;
      }
      if (width <= 0 || speed <= 0) {
        Problem(what, width <= 0 ? "width" : "speed", "must be above zero");
        continue;
      }
      if (r.contains("giveWay") && !r["giveWay"].is_string()) {
        Problem(what, "giveWay", "not one of \"from\", \"to\", \"both\"");
        continue;
      }
      std::string giveWay = r.value("giveWay", std::string());
      if (!giveWay.empty() && giveWay != "from" && giveWay != "to" && giveWay != "both") {
        Problem(what, "giveWay", fmt::format("'{}' is none of from, to, both", giveWay));
        continue;
      }
      RoadSpec spec;
      if (!ReadLanes(r, what, spec)) continue;
      // "both" sets the two flags together; a road with no "giveWay" sets neither.
      spec.giveWayAtFrom = giveWay == "from" || giveWay == "both";
      spec.giveWayAtTo = giveWay == "to" || giveWay == "both";
      if (spec.oneway && spec.giveWayAtFrom) {
        Problem(what, "giveWay",
                fmt::format("'{}' on a one-way road: no lane arrives at 'from'", giveWay));
        continue;
      }
      spec.name = r["name"].get<std::string>();
      spec.from = from;
      spec.to = to;
      spec.via = std::move(via);
      spec.width = width;
      spec.speedLimit = speed;
      int lane = out_.network.AddRoad(spec);
      if (lane == kNoLane) {
        Problem(what, "to", "zero-length lane: the road is no longer than its junctions");
        continue;
      }
      // Bays lie beside the kerb lane of the way from `from` to `to`.
      const RoadLane& first = out_.network.Lane(lane);
      // Lanes running one way have consecutive indices from the leftmost to the kerb, and
      // AddRoad's result is taken as the leftmost: with first lane 10 and a count of 3, the bays
      // go to lane 12.
      ReadBays(r, what, lane + first.laneCount - 1);
    }
  }

  bool RoadMeets(const std::string& road, int junction) const {
    const RoadNetwork& n = out_.network;
    for (int l : n.Junctions()[static_cast<size_t>(junction)].incoming) {
      if (n.Lane(l).road == road) return true;
    }
    return false;
  }

  void ReadTurns() {
    const json* list = List("junctions");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& j = (*list)[i];
      if (!j.is_object() || !j.contains("turns") || !j.contains("name")) continue;
      std::string what = NameOf(j, "junction", i);
      int id = out_.network.FindJunction(j["name"].get<std::string>());
      if (id < 0 || !j["turns"].is_array()) continue;
      for (const json& t : j["turns"]) {
        // A malformed pair is dropped alone, and the junction's other turns are still read.
        if (!t.is_array() || t.size() != 2 || !t[0].is_string() || !t[1].is_string()) {
          Problem(what, "turns", "a turn is not a [from road, to road] pair");
          continue;
        }
        std::string a = t[0].get<std::string>(), b = t[1].get<std::string>();
        if (!RoadMeets(a, id) || !RoadMeets(b, id)) {
          Problem(what, "turns",
                  fmt::format("dangling connection '{}' -> '{}': no such road meets here", a, b));
          continue;
        }
        out_.network.MutableJunction(id).turns.emplace_back(a, b);
      }
    }
  }

  // Turns the road names in each phase into lane indices, so it can run only once the roads are in
  // the network.
  void ReadSignals() {
    const json* list = List("signals");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& s = (*list)[i];
      std::string what = fmt::format("signal #{}", i + 1);
      if (!s.is_object()) continue;
      int j = Junction(s, what, "junction");
      if (j < 0) continue;
      if (!s.contains("phases") || !s["phases"].is_array() || s["phases"].empty()) {
        Problem(what, "phases", "missing or empty");
        continue;
      }
      std::vector<SignalPhase> phases;
      for (const json& p : s["phases"]) {
        SignalPhase phase;
        // A phase without valid seconds is left out, and the signal is built from the phases that
        // remain.
        if (!p.is_object() || !Number(p, what, "seconds", phase.seconds, true)) continue;
        for (const json& road : p.value("roads", json::array())) {
          std::string name = road.is_string() ? road.get<std::string>() : road.dump();
          // Comparing the size before and after the search shows whether this road added a lane. A
          // road with two lanes arriving here adds both.
          size_t before = phase.greenLanes.size();
          for (int l : out_.network.Junctions()[static_cast<size_t>(j)].incoming) {
            if (out_.network.Lane(l).road == name) phase.greenLanes.push_back(l);
          }
          if (phase.greenLanes.size() == before) {
            Problem(what, "roads", fmt::format("road '{}' does not meet junction", name));
          }
        }
        phases.push_back(std::move(phase));
      }
      // When no phase could be read, the junction gets no signal at all.
      if (!phases.empty()) out_.network.AddSignal(j, std::move(phases));
    }
  }

  const json& data_;
  const std::string& map_;
  RoadMapResult& out_;
};

}  // namespace

// The result comes back even when parts of the map were refused, so a caller has to look at
// `problems` to know whether the network is complete.
RoadMapResult RoadMapLoader::Load(const json& data, const std::string& mapName) {
  RoadMapResult result;
  Reader(data, mapName, result).Run();
  return result;
}

RoadMapResult RoadMapLoader::LoadContent(const std::string& name) {
  ResourceLoader loader(ResourceLoader::DefaultContentDir());
  std::string reason;
  auto data = loader.LoadContentJson("maps/" + name, &reason);
  // A map that cannot be loaded is reported in the same form as a bad entry: an otherwise
  // untouched result with one problem that carries the loader's reason.
  if (!data) {
    RoadMapResult result;
    result.problems.push_back(fmt::format("map '{}': {}", name, reason));
    return result;
  }
  return Load(*data, name);
}

}  // namespace wh
