/*
 * Plans a drivable way for a bus into a parking spot among flat, turned boxes. The obstacles are
 * gathered from the loaded scenes' colliders, and a grid of distances to the spot is flooded from
 * the goal outward. A search over position and heading then tries short arcs forwards and
 * backwards, guided by that grid, until the bus lies in the spot or can roll straight into it.
 * Planning repeats the search with thinner margins when a roomy one fails, while the plain route
 * only walks down the grid and ignores how the bus turns.
 */
#include "content/parking/ParkingPathPlanner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Geometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"

namespace wh {
namespace {

constexpr float kDegToRad = 0.01745329f;
constexpr float kRadToDeg = 57.29578f;
// Colliders whose top is this low are ground or kerbs a bus drives over; those whose bottom is
// this high (signs, roofs) pass over it (m).
constexpr float kGroundTop = 0.2f;
constexpr float kOverhead = 3.6f;
// Spacing of the collision checks along a move (m). A move runs in whole substeps while its cost
// counts the step setting, so that setting should be a multiple of this.
constexpr float kSubstep = 0.5f;
// How far from a start inside the margin the thin margin holds (m).
constexpr float kTightStretch = 3.0f;

// The smaller angle between two yaws, from 0 to 180 whatever their turns: 350 and 10 differ by
// 340, which gives 20.
float HeadingDifference(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

// Yaw 0 points along +z and 90 along +x. In the flat vectors here, y holds the world's z.
Vector2 Heading(float yaw) {
  return {std::sin(yaw * kDegToRad), std::cos(yaw * kDegToRad)};
}

// Separating axes of two turned rectangles.
bool Overlap(const ParkingPathPlanner::Box& a, const ParkingPathPlanner::Box& b) {
  // Two rectangles are apart exactly when their shadows on one of these four edge directions are
  // apart. Rectangles that just touch count as overlapping.
  const Vector2 axes[4] = {Heading(a.yaw + 90.0f), Heading(a.yaw), Heading(b.yaw + 90.0f),
                           Heading(b.yaw)};
  const Vector2 ax[2] = {axes[0], axes[1]}, bx[2] = {axes[2], axes[3]};
  const Vector2 d = b.centre - a.centre;
  for (const Vector2& axis : axes) {
    // Half the length of a's shadow on the axis: each half extent counts by how far its own
    // direction leans along the axis.
    const float ra = std::fabs(Vector2::Dot(ax[0], axis)) * a.half.x +
                     std::fabs(Vector2::Dot(ax[1], axis)) * a.half.y;
    const float rb = std::fabs(Vector2::Dot(bx[0], axis)) * b.half.x +
                     std::fabs(Vector2::Dot(bx[1], axis)) * b.half.y;
    if (std::fabs(Vector2::Dot(d, axis)) > ra + rb) return false;
  }
  return true;
}

// Distances (m) to the spot over the ground the bus's middle can pass, on a grid round the start
// and the spot: the search's estimate of the way left, which knows to go round a barrier.
class DistanceField {
 public:
  DistanceField(const Vector2& start, const Vector2& goal, float goalYaw,
                const std::vector<ParkingPathPlanner::Box>& obstacles, float clearance,
                float bayLength, float cell)
      : cell_(cell) {
    // Room for detours round obstacles on every side. With the start at (0, -30), the goal at (0,
    // 0) and 1 m cells, the grid is 81 by 111 cells.
    const float pad = 40.0f;
    min_ = Vector2(std::min(start.x, goal.x) - pad, std::min(start.y, goal.y) - pad);
    w_ = static_cast<int>((std::max(start.x, goal.x) + pad - min_.x) / cell) + 1;
    h_ = static_cast<int>((std::max(start.y, goal.y) + pad - min_.y) / cell) + 1;
    blocked_.assign(static_cast<size_t>(w_ * h_), false);
    for (const auto& o : obstacles) Block(o, clearance);
    // The bay's middle line stays open however tight the bay: it is where the bus must go.
    const Vector2 axis = Heading(goalYaw);
    // Half-cell steps move by at most one cell each way, so the opened cells join into an unbroken
    // line.
    for (float t = -bayLength; t <= bayLength; t += cell * 0.5f) {
      const int i = Index(goal + axis * t);
      if (i >= 0) blocked_[static_cast<size_t>(i)] = false;
    }
    // Cells the flood never reaches keep kFar, which is how callers recognise them.
    distance_.assign(blocked_.size(), kFar);
    Fill(goal);
  }
  float At(const Vector2& p) const {
    const int i = Index(p);
    return i < 0 ? kFar : distance_[static_cast<size_t>(i)];
  }
  static constexpr float kFar = 1e6f;

  // Downhill from `from` towards the goal, up to `length` metres: the cells' centres.
  std::vector<Vector2> Descend(const Vector2& from, float length) const {
    std::vector<Vector2> route{from};
    int i = Index(from);
    float walked = 0.0f;
    while (i >= 0 && distance_[static_cast<size_t>(i)] > 0.0f && walked < length) {
      const int x = i % w_, z = i / w_;
      int next = -1;
      // Only a strictly lower neighbour is taken, so the walk cannot circle and must end at the
      // goal, at the length limit or where nothing is lower.
      float lowest = distance_[static_cast<size_t>(i)];
      for (int nz = z - 1; nz <= z + 1; ++nz) {
        for (int nx = x - 1; nx <= x + 1; ++nx) {
          if (nx < 0 || nz < 0 || nx >= w_ || nz >= h_) continue;
          const float d = distance_[static_cast<size_t>(nz * w_ + nx)];
          if (d < lowest) lowest = d, next = nz * w_ + nx;
        }
      }
      if (next < 0) break;
      // The length is tested before a hop, so the route may run over it by one hop.
      walked += (Centre(next % w_, next / w_) - route.back()).Magnitude();
      route.push_back(Centre(next % w_, next / w_));
      i = next;
    }
    return route;
  }

 private:
  int Index(const Vector2& p) const {
    // Rounded down, since a plain cast rounds towards zero and would put points just outside the
    // grid into its first column.
    const int x = static_cast<int>(std::floor((p.x - min_.x) / cell_));
    const int z = static_cast<int>(std::floor((p.y - min_.y) / cell_));
    return x < 0 || z < 0 || x >= w_ || z >= h_ ? -1 : z * w_ + x;
  }
  Vector2 Centre(int x, int z) const {
    return min_ +
           Vector2((static_cast<float>(x) + 0.5f) * cell_, (static_cast<float>(z) + 0.5f) * cell_);
  }
  void Block(const ParkingPathPlanner::Box& o, float clearance) {
    const Vector2 half = o.half + Vector2(clearance, clearance);
    // The half diagonal covers the grown box at any yaw, so the cell range below misses none of
    // it; the test inside then keeps the cells whose centres really lie in the box.
    const float reach = half.Magnitude();
    const Vector2 right = Heading(o.yaw + 90.0f), forward = Heading(o.yaw);
    const int x0 = std::max(0, static_cast<int>((o.centre.x - reach - min_.x) / cell_));
    const int x1 = std::min(w_ - 1, static_cast<int>((o.centre.x + reach - min_.x) / cell_));
    const int z0 = std::max(0, static_cast<int>((o.centre.y - reach - min_.y) / cell_));
    const int z1 = std::min(h_ - 1, static_cast<int>((o.centre.y + reach - min_.y) / cell_));
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const Vector2 d = Centre(x, z) - o.centre;
        if (std::fabs(Vector2::Dot(d, right)) <= half.x &&
            std::fabs(Vector2::Dot(d, forward)) <= half.y)
          blocked_[static_cast<size_t>(z * w_ + x)] = true;
      }
    }
  }
  // Dijkstra's algorithm from the goal outward, so one flood gives the distance from every cell it
  // reaches. A goal off the grid leaves all cells at kFar.
  void Fill(const Vector2& goal) {
    const int g = Index(goal);
    if (g < 0) return;
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    distance_[static_cast<size_t>(g)] = 0.0f;
    open.push({0.0f, g});
    const int dx[] = {1, -1, 0, 0, 1, 1, -1, -1}, dz[] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
      const auto [d, i] = open.top();
      open.pop();
      // A cell is queued again when a shorter way to it turns up; its older, longer entries are
      // dropped here.
      if (d > distance_[static_cast<size_t>(i)]) continue;
      const int x = i % w_, z = i / w_;
      for (int k = 0; k < 8; ++k) {
        const int nx = x + dx[k], nz = z + dz[k];
        if (nx < 0 || nz < 0 || nx >= w_ || nz >= h_) continue;
        const int n = nz * w_ + nx;
        if (blocked_[static_cast<size_t>(n)]) continue;
        const float nd = d + cell_ * (k < 4 ? 1.0f : 1.41421f);
        if (nd < distance_[static_cast<size_t>(n)]) {
          distance_[static_cast<size_t>(n)] = nd;
          open.push({nd, n});
        }
      }
    }
  }

  float cell_;
  Vector2 min_;
  int w_ = 0, h_ = 0;
  std::vector<bool> blocked_;
  std::vector<float> distance_;
};

// A pose reached by the search, with its cost so far and the steering of the move that led there.
// The parent is an index, not a pointer, because the node list moves as it grows; -1 marks the
// start.
struct Node {
  ParkingPathPlanner::Pose pose;
  float g = 0.0f;
  int parent = -1;
  float steer = 0.0f;
};

}  // namespace

// The pose is the middle of the bus, and the margin is added to the bus alone, on all four sides.
bool ParkingPathPlanner::Collides(const Pose& pose, const std::vector<Box>& obstacles,
                                  const Vehicle& vehicle, float margin) {
  const Box body{
      {pose.x, pose.z}, {vehicle.halfWidth + margin, vehicle.halfLength + margin}, pose.yaw};
  const float reach = body.half.Magnitude();
  for (const Box& o : obstacles) {
    const float r = reach + o.half.Magnitude();
    // Boxes whose surrounding circles do not meet cannot touch, which spares the axis test for
    // distant ones.
    if ((o.centre - body.centre).SqrMagnitude() > r * r) continue;
    if (Overlap(body, o)) return true;
  }
  return false;
}

// Flattens the solid colliders of the loaded scenes into boxes seen from above. The skipped object
// drops out with all its children, so passing the bus's root keeps the bus from blocking itself.
std::vector<ParkingPathPlanner::Box> ParkingPathPlanner::CollectObstacles(const GameObject* skip) {
  std::vector<Box> boxes;
  std::vector<Collider*> colliders;
  std::function<void(Transform*)> walk = [&](Transform* t) {
    GameObject* o = t->gameObject;
    if (o == skip || !o->ActiveInHierarchy()) return;
    colliders.clear();
    o->GetComponents<Collider>(colliders);
    for (Collider* c : colliders) {
      // Knockable props are triggers, but knocking one over in a parking level is a crash.
      const bool knockable = o->CompareTag("Destructable");
      if (!c->IsEnabled() || (c->isTrigger() && !knockable) || dynamic_cast<WheelCollider*>(c))
        continue;
      const Bounds b = c->bounds();
      if (b.center.y + b.extents.y < kGroundTop || b.center.y - b.extents.y > kOverhead) continue;
      if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        // Box colliders keep their yaw, so a turned wall does not swell to its upright bounds. The
        // sizes are made positive because a mirrored object has a negative scale.
        const Vector3 scale = t->LossyScale();
        const Vector3 centre = t->TransformPoint(box->center());
        boxes.push_back(
            {{centre.x, centre.z},
             {std::fabs(box->size().x * scale.x) * 0.5f, std::fabs(box->size().z * scale.z) * 0.5f},
             t->EulerAngles().y});
      } else {
        // Other shapes are taken by their world bounds, which lie along the axes, hence yaw 0.
        boxes.push_back({{b.center.x, b.center.z}, {b.extents.x, b.extents.z}, 0.0f});
      }
    }
    // The children come after the loop because they refill the shared `colliders` list.
    for (Transform* child : t->Children()) walk(child);
  };
  for (Scene* scene : Engine::Current().Scenes().LoadedScenes()) {
    for (GameObject* root : scene->RootObjects()) walk(root->transform);
  }
  return boxes;
}

namespace {
DistanceField FieldFor(const ParkingPathPlanner::Pose& start, const Vector2& spot, float spotYaw,
                       const std::vector<ParkingPathPlanner::Box>& obstacles,
                       const ParkingPathPlanner::Vehicle& vehicle,
                       const ParkingPathPlanner::Settings& s) {
  // The bus's middle keeps more than half its width from anything, so that the estimate does not
  // squeeze a 12 m bus through the gaps of a row of cones; the bay's middle line stays open.
  return DistanceField({start.x, start.z}, spot, spotYaw, obstacles,
                       vehicle.halfWidth + s.margin + 0.4f, vehicle.halfLength + 4.0f, s.cell);
}
}  // namespace

// A rough route of cell centres that ignores heading and turning circle. It is empty when the
// flood from the spot does not reach the start.
std::vector<Vector2> ParkingPathPlanner::FieldRoute(const Pose& start, const Vector2& spot,
                                                    float spotYaw,
                                                    const std::vector<Box>& obstacles,
                                                    const Vehicle& vehicle,
                                                    const Settings& settings, float length) {
  const DistanceField field = FieldFor(start, spot, spotYaw, obstacles, vehicle, settings);
  if (field.At({start.x, start.z}) >= DistanceField::kFar) return {};
  return field.Descend({start.x, start.z}, length);
}

std::vector<ParkingPathPlanner::Pose> ParkingPathPlanner::Plan(const Pose& start,
                                                               const Vector2& spot, float spotYaw,
                                                               const std::vector<Box>& obstacles,
                                                               const Vehicle& vehicle,
                                                               const Settings& settings) {
  // Roomy first; a gate or a tight bay may need the bus to pass closer.
  Settings s = settings;
  // A margin of 0.5 m is tried first, then 0.25 and 0.1. Each try is a whole search with its own
  // expansion limit, so a spot that cannot be reached costs three of them.
  for (float margin : {settings.margin, settings.margin * 0.5f, settings.margin * 0.2f}) {
    s.margin = margin;
    std::vector<Pose> way = Search(start, spot, spotYaw, obstacles, vehicle, s);
    if (!way.empty()) return way;
  }
  return {};
}

// An A* search over cells and heading bins in which each node keeps its exact pose, so the arcs
// join without jumps. Returns the poses from start to spot, or nothing when no way is found.
std::vector<ParkingPathPlanner::Pose> ParkingPathPlanner::Search(const Pose& start,
                                                                 const Vector2& spot, float spotYaw,
                                                                 const std::vector<Box>& obstacles,
                                                                 const Vehicle& vehicle,
                                                                 const Settings& s) {
  // A bus that stands against what it hit may start inside the margin: a thin one lets it get
  // away, for its first few metres only.
  const bool tight = Collides(start, obstacles, vehicle, s.margin);
  auto marginAt = [&](const Pose& p) {
    const float fromStart = (Vector2(p.x, p.z) - Vector2(start.x, start.z)).Magnitude();
    return tight && fromStart < kTightStretch ? 0.05f : s.margin;
  };
  const float binWidth = 360.0f / static_cast<float>(s.headingBins);
  // Poses in the same cell and heading bin count as one state. The heading fills the low part of
  // the number, so there must be at most 512 bins.
  auto key = [&](const Pose& p) {
    const auto ix = static_cast<int64_t>(std::floor(p.x / s.cell));
    const auto iz = static_cast<int64_t>(std::floor(p.z / s.cell));
    int ih = static_cast<int>(std::lround(p.yaw / binWidth)) % s.headingBins;
    // Yaw is never wrapped, and a remainder keeps its sign. With 72 bins of 5 degrees, -10 gives
    // -2 and then 70, the same bin as 350.
    if (ih < 0) ih += s.headingBins;
    return (ix * 100003 + iz) * 512 + ih;
  };
  // The bus may lie either way round in the spot.
  auto atGoal = [&](const Pose& p) {
    const float d = (Vector2(p.x, p.z) - spot).Magnitude();
    return d < s.goalDistance && (HeadingDifference(p.yaw, spotYaw) < s.goalHeading ||
                                  HeadingDifference(p.yaw, spotYaw + 180.0f) < s.goalHeading);
  };
  const DistanceField field = FieldFor(start, spot, spotYaw, obstacles, vehicle, s);
  // ... and a bus turned across the bay must at least drive the arc that turns it along it.
  const float radius = vehicle.wheelbase / std::tan(vehicle.maxSteer * kDegToRad);
  auto heuristic = [&](const Pose& p) {
    const Vector2 at(p.x, p.z);
    const float across =
        std::min(HeadingDifference(p.yaw, spotYaw), HeadingDifference(p.yaw, spotYaw + 180.0f));
    // Cells cut off or outside the grid count half of kFar, so their poses sort last but stay
    // usable. The arc for a bus at 90 degrees to the bay with a radius of 8 m is about 12.6 m, and
    // the larger estimate holds.
    return std::max(std::min(field.At(at), DistanceField::kFar * 0.5f),
                    radius * across * kDegToRad);
  };
  // Straight on or back from `p` to the spot's centre when the bus already lies along the
  // spot's axis; the way's last pose, or -1 when that line is blocked or off the axis.
  const Vector2 axis = Heading(spotYaw);
  auto straightIn = [&](const Pose& p) {
    const Vector2 at(p.x, p.z);
    const Vector2 off = at - spot;
    // Distance from the spot's axis, as the cross product with a unit vector.
    const float lateral = std::fabs(off.x * axis.y - off.y * axis.x);
    const bool parallel = HeadingDifference(p.yaw, spotYaw) < s.goalHeading ||
                          HeadingDifference(p.yaw, spotYaw + 180.0f) < s.goalHeading;
    if (!parallel || lateral > s.goalDistance * 0.6f) return false;
    const Vector2 heading = Heading(p.yaw);
    const float along = Vector2::Dot(spot - at, heading);
    if (std::fabs(along) > 25.0f) return false;
    Pose q = p;
    q.reverse = along < 0.0f;
    // One more step than fits keeps the checks closer than a substep: 3.2 m gives 7 steps of about
    // 0.46 m. The last one lands on the end pose.
    const int steps = static_cast<int>(std::fabs(along) / kSubstep) + 1;
    for (int i = 1; i <= steps; ++i) {
      const Vector2 c = at + heading * (along * static_cast<float>(i) / static_cast<float>(steps));
      q.x = c.x;
      q.z = c.y;
      if (Collides(q, obstacles, vehicle, marginAt(q))) return false;
    }
    return true;
  };

  std::vector<Node> nodes{{start, 0.0f, -1, 0.0f}};
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  std::unordered_map<int64_t, float> best;
  open.push({heuristic(start), 0});
  best[key(start)] = 0.0f;
  const float steers[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
  int found = -1;
  // The limit bounds the time spent on a spot that cannot be reached; `found` then stays -1.
  for (int expansions = 0; !open.empty() && expansions < s.maxExpansions; ++expansions) {
    const int current = open.top().second;
    open.pop();
    if (atGoal(nodes[current].pose)) {
      found = current;
      break;
    }
    if (straightIn(nodes[current].pose)) {
      const Pose& p = nodes[current].pose;
      const Vector2 heading = Heading(p.yaw);
      const float along = Vector2::Dot(spot - Vector2(p.x, p.z), heading);
      // A copy, since `p` refers into `nodes`, which may move when the end pose is added. The bus
      // keeps its own heading, so it ends level with the spot's centre but may be slightly to one
      // side.
      Pose end = p;
      end.x += heading.x * along;
      end.z += heading.y * along;
      end.reverse = along < 0.0f;
      nodes.push_back({end, nodes[current].g + std::fabs(along), current, 0.0f});
      found = static_cast<int>(nodes.size() - 1);
      break;
    }
    // Copied as well, because the moves below add to `nodes` while this pose is still in use.
    const Node from = nodes[current];
    for (int direction : {1, -1}) {
      for (float steer : steers) {
        // The rear axle moves along the heading, which turns by tan(steer) / wheelbase per metre.
        const float curvature = std::tan(steer * vehicle.maxSteer * kDegToRad) / vehicle.wheelbase;
        Pose p = from.pose;
        // The bus turns about its rear axle, so the arc is followed there and the middle worked
        // out from it. `rearAxle` is the signed offset from the middle along the heading.
        Vector2 rear = Vector2(p.x, p.z) + Heading(p.yaw) * vehicle.rearAxle;
        bool blocked = false;
        for (float done = 0.0f; done < s.step - 1e-4f && !blocked; done += kSubstep) {
          const float ds = kSubstep * static_cast<float>(direction);
          // Each substep moves along the heading halfway through its turn, which follows the arc
          // better than the heading at either end. Going back makes `ds` negative, so the same
          // steering turns the yaw the other way.
          const float mid = p.yaw + 0.5f * ds * curvature * kRadToDeg;
          rear += Heading(mid) * ds;
          p.yaw += ds * curvature * kRadToDeg;
          const Vector2 root = rear - Heading(p.yaw) * vehicle.rearAxle;
          p.x = root.x;
          p.z = root.y;
          blocked = Collides(p, obstacles, vehicle, marginAt(p));
        }
        if (blocked) continue;
        p.reverse = direction < 0;
        // Metres driven, dearer in reverse, plus the steering held and the change of steering.
        // With a 2 m step, going from straight to full lock adds three steering penalties: two for
        // the metres and one for the change.
        float g = from.g + s.step * (p.reverse ? s.reversePenalty : 1.0f) +
                  s.steerPenalty * std::fabs(steer) * s.step +
                  s.steerPenalty * std::fabs(steer - from.steer);
        // The start has no direction yet, so the first move is free to go either way.
        if (from.parent >= 0 && from.pose.reverse != p.reverse) g += s.switchPenalty;
        const int64_t k = key(p);
        auto it = best.find(k);
        // A state is entered again only by a strictly cheaper way.
        if (it != best.end() && it->second <= g) continue;
        best[k] = g;
        nodes.push_back({p, g, current, steer});
        // The weight of 1.5 pulls the search towards the spot: fewer poses are tried, at the price
        // of a way that may not be the cheapest.
        open.push({g + 1.5f * heuristic(p), static_cast<int>(nodes.size() - 1)});
      }
    }
  }
  std::vector<Pose> path;
  // Walks the parents back from the end; with nothing found the loop does not run and the path is
  // empty.
  for (int i = found; i >= 0; i = nodes[i].parent) path.push_back(nodes[i].pose);
  std::reverse(path.begin(), path.end());
  // A pose's `reverse` tells how it was reached, which means nothing for the start, so the start
  // takes the direction of the first move.
  if (path.size() > 1) path[0].reverse = path[1].reverse;
  return path;
}

}  // namespace wh
