// The road network traffic drives on and the navigator plans on: junctions, roads made of one
// to three lanes each way (or one way only), connector lanes through junctions with their
// conflicts, traffic lights, and the queries (nearest lane point, lanes ahead, shortest route).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/packages/roads/RoadLane.h"
#include "platform/packages/roads/SignalGroup.h"

namespace wh {

struct RoadJunction {
  std::string name;
  Vector3 position;
  float radius = 7.0f;          // road lanes stop this far from the centre (the stop line)
  int signal = -1;              // index into the network's signals, -1 for none
  std::vector<int> incoming;    // road lanes ending here
  std::vector<int> outgoing;    // road lanes starting here
  std::vector<int> connectors;  // connector lanes, by connector index
  // Per connector: bit k set when connector k crosses or merges with it.
  std::vector<uint32_t> conflicts;
  int droppedConnectors = 0;  // ways through left out for want of room in the conflict masks
  // Allowed turns as (from road, to road) names; empty allows every turn but the U-turn.
  std::vector<std::pair<std::string, std::string>> turns;
};

// A road as the map gives it. `width` is one lane's; `lanes` run each way (or the one way).
struct RoadSpec {
  std::string name;
  int from = -1;
  int to = -1;
  std::vector<Vector3> via;
  float width = 3.5f;
  float speedLimit = 13.9f;
  int lanes = 1;
  bool oneway = false;  // the lanes run from `from` to `to` only
  bool giveWayAtFrom = false;
  bool giveWayAtTo = false;
};

struct RoadInfo {
  std::string name;
  int from = -1;
  int to = -1;
  float width = 3.5f;  // of one lane
  int lanes = 1;       // each way
  bool oneway = false;
  std::vector<int> forward;   // lanes from `from` to `to`, the leftmost first
  std::vector<int> backward;  // lanes from `to` to `from`, the leftmost first; none if one-way
  // Full width of the carriageway, kerb to kerb.
  float Width() const { return width * static_cast<float>(oneway ? lanes : 2 * lanes); }
};

struct LanePoint {
  int lane = kNoLane;
  float s = 0.0f;
  Vector3 point;
  float distance = 0.0f;
};

class RoadNetwork {
 public:
  static constexpr float kLateralAcceleration = 2.5f;  // m/s^2 a car accepts in a bend
  static constexpr int kMaxConnectorsPerJunction = 32;
  static constexpr int kMaxLanes = 3;  // each way

  int AddJunction(std::string name, const Vector3& position, float radius = 7.0f);
  // A road from one junction to the other through `via` points, one lane each way, driven on the
  // right. `giveWay` marks the ends where arriving cars give way. Returns the forward lane's id
  // (the backward lane is the next id), or kNoLane when the road has no length.
  int AddRoad(const std::string& name, int from, int to, const std::vector<Vector3>& via,
              float width, float speedLimit, bool giveWayAtFrom = false, bool giveWayAtTo = false);
  // Any road: its forward lanes get consecutive ids from the leftmost, then its backward lanes.
  // Returns the leftmost forward lane's id, or kNoLane when the road has no length.
  int AddRoad(const RoadSpec& spec);
  int AddSignal(int junction, std::vector<SignalPhase> phases);
  // Builds the connector lanes and their conflicts; call once after adding everything.
  void Finish();

  const std::vector<RoadLane>& Lanes() const { return lanes_; }
  const RoadLane& Lane(int id) const { return lanes_[static_cast<size_t>(id)]; }
  RoadLane& MutableLane(int id) { return lanes_[static_cast<size_t>(id)]; }
  const std::vector<RoadJunction>& Junctions() const { return junctions_; }
  const std::vector<RoadInfo>& Roads() const { return roads_; }
  const RoadInfo& RoadOf(const RoadLane& lane) const {
    return roads_[static_cast<size_t>(lane.roadIndex)];
  }
  RoadJunction& MutableJunction(int id) { return junctions_[static_cast<size_t>(id)]; }
  std::vector<SignalGroup>& Signals() { return signals_; }
  const std::vector<SignalGroup>& Signals() const { return signals_; }
  int FindJunction(std::string_view name) const;
  int RoadLaneCount() const { return roadLaneCount_; }

  // The point on a road lane nearest `p` (horizontally); lane kNoLane when there are none.
  LanePoint Nearest(const Vector3& p) const;
  // The light a car on `lane` sees at its end.
  SignalLight LightAtEnd(int lane) const;
  void AdvanceSignals(float dt);
  void SetSignalsRunning(bool running);

 private:
  int AddLane(RoadLane lane);
  void BuildConnectors(int junction);
  bool TurnAllowed(const RoadJunction& j, const RoadLane& in, const RoadLane& out) const;
  int AddConnector(int junction, int in, int out);

  std::vector<RoadLane> lanes_;
  std::vector<RoadJunction> junctions_;
  std::vector<RoadInfo> roads_;
  std::vector<SignalGroup> signals_;
  int roadLaneCount_ = 0;
  bool finished_ = false;
};

}  // namespace wh
