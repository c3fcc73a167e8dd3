/*
 * Shapes the off-road terrain as a grid of heights and answers height, slope and distance queries
 * on it. GroundMaker works in a fixed order: noise hills with a border ridge, the river's valley,
 * the tracks cut and banked into the result, and last the river channel. Beside the heights it
 * fills two grids of equal size with the distance to tracks and to the river, which steer the
 * blending and are kept for later queries. A copy of the heights taken before the channel is dug
 * serves SurfaceAt. World positions become grid positions by subtracting the grid's corner,
 * origin_.
 */
#include "content/world/offroad/OffroadGround.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/world/offroad/OffroadMap.h"
#include "platform/core/MathUtil.h"
#include "platform/packages/roads/RoadNetwork.h"

namespace wh {
namespace {

// Marks samples that no track or river segment reached; the later passes skip them and leave their
// height alone.
constexpr float kFar = 1e6f;
// Across a track: flat this far beyond its edge, then back to the hills over the blend.
constexpr float kShoulder = 1.5f;
constexpr float kTrackBlend = 14.0f;
// Deep cuttings and embankments get gentler sides: this many metres across per metre of depth,
// up to the widest blend.
constexpr float kSidePerMetre = 2.5f;
constexpr float kWidestBlend = 40.0f;
// The river's floodplain, flat this far beyond its banks, then rising to the hills.
constexpr float kFloodplain = 28.0f;
constexpr float kValleyBlend = 90.0f;
constexpr float kBankAboveWater = 1.5f;

// Clamping lets callers pass any ratio: below 0 gives 0 and above 1 gives 1. The slope is zero at
// both ends, so blends start and finish without a crease.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Value noise in [-1, 1]: seeded random heights on a unit grid, smoothly interpolated.
float Lattice(int x, int z, uint64_t seed) {
  // Going through uint32_t gives negative coordinates a defined bit pattern, and unsigned products
  // wrap, so the same point and seed give the same height.
  uint64_t h = seed * 0x9E3779B97F4A7C15ull ^
               (static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0xBF58476D1CE4E5B9ull) ^
               (static_cast<uint64_t>(static_cast<uint32_t>(z)) * 0x94D049BB133111EBull);
  h ^= h >> 31;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  // 24 bits fit a float exactly; 0 maps to -1 and 0xFFFFFF to 1.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

float ValueNoise(float x, float z, uint64_t seed) {
  // Floor, not truncation, keeps the cells even across zero: x = -0.3 lies in cell -1 at fraction
  // 0.7.
  const float fx = std::floor(x), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  const float u = Smooth(x - fx), v = Smooth(z - fz);
  const float a = Lattice(ix, iz, seed), b = Lattice(ix + 1, iz, seed);
  const float c = Lattice(ix, iz + 1, seed), d = Lattice(ix + 1, iz + 1, seed);
  return Mathf::Lerp(Mathf::Lerp(a, b, u), Mathf::Lerp(c, d, u), v);
}

// Sums four layers of noise, each finer and weaker than the last. Dividing by the summed weights
// (1 + 0.45 + 0.2025 + 0.0911 = 1.7436) keeps the result within t.hills of t.base. hillScale must
// not be zero.
float Hills(float x, float z, const OffroadTerrainSettings& t, uint64_t seed) {
  float sum = 0.0f, amplitude = 1.0f, frequency = 1.0f / t.hillScale, norm = 0.0f;
  for (int octave = 0; octave < 4; ++octave) {
    sum +=
        amplitude * ValueNoise(x * frequency, z * frequency, seed + static_cast<uint64_t>(octave));
    norm += amplitude;
    amplitude *= 0.45f;
    frequency *= 2.1f;
  }
  return t.base + t.hills * sum / norm;
}

struct Segment {
  Vector3 a, b;
  float ha = 0.0f, hb = 0.0f;  // heights at the ends, for tracks
};

// Distance on the ground plane from p to the segment, and where along it (0..1) it is nearest.
float SegmentDistance(const Segment& s, float x, float z, float& t) {
  const float dx = s.b.x - s.a.x, dz = s.b.z - s.a.z;
  const float len2 = dx * dx + dz * dz;
  // A segment of zero length counts as a point, with t = 0; LayTracks relies on this for
  // junctions.
  t = len2 > 0.0f ? std::clamp(((x - s.a.x) * dx + (z - s.a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
  const float px = s.a.x + dx * t - x, pz = s.a.z + dz * t - z;
  return std::sqrt(px * px + pz * pz);
}

// Working state for one build: Run is called once, then OffroadGround::Build moves the results
// out.
class GroundMaker {
 public:
  GroundMaker(const OffroadMap& map, const RoadNetwork& network) : map_(map), network_(network) {
    // One more sample than cells, so both borders carry samples: 1000 m in 4 m cells gives 251.
    // The grid is centred on the world's origin.
    const int samples = static_cast<int>(std::round(map.size / map.cell)) + 1;
    heights_ = std::make_shared<TerrainHeights>(samples, samples, map.cell);
    origin_ = {-map.size * 0.5f, 0.0f, -map.size * 0.5f};
    const size_t n = heights_->heights.size();
    trackDistance_.assign(n, kFar);
    riverDistance_.assign(n, kFar);
  }

 private:
  float X(int i) const { return origin_.x + static_cast<float>(i) * map_.cell; }
  float Z(int j) const { return origin_.z + static_cast<float>(j) * map_.cell; }

  void Hillsides() {
    const float half = map_.size * 0.5f;
    for (int j = 0; j < heights_->rows; ++j) {
      for (int i = 0; i < heights_->columns; ++i) {
        const float x = X(i), z = Z(j);
        float h = Hills(x, z, map_.terrain, map_.seed);
        // Distance to the nearest side of the square map. Squaring the rise makes the ridge start
        // gently: halfway into ridgeWidth it adds a quarter of its height, at the border all of
        // it.
        const float edge = half - std::max(std::fabs(x), std::fabs(z));
        const float rise = 1.0f - std::clamp(edge / map_.terrain.ridgeWidth, 0.0f, 1.0f);
        h += map_.terrain.ridge * rise * rise;
        heights_->At(i, j) = map_.hasRiver ? AboveFloodplain(h) : h;
      }
    }
  }

  // Lowlands level out just above the river's floodplain instead of sinking below its water,
  // easing in over a few metres so no shelf shows.
  float AboveFloodplain(float h) const {
    constexpr float kEase = 4.0f;
    const float floor = map_.river.level + kBankAboveWater;
    const float d = h - floor;
    if (d >= kEase) return h;
    if (d <= -kEase) return floor;
    // A parabola joining the two cases above without a kink: at d = -4 it gives floor, at d = 0
    // floor + 1, and at d = 4 floor + 4, which is h itself, with a slope of 1.
    return floor + (d + kEase) * (d + kEase) / (4.0f * kEase);
  }

  // Calls visit(index, distance, t, segment) for samples within `reach` of each segment.
  template <typename Visit>
  void ForSamplesNear(const std::vector<Segment>& segments, float reach, Visit&& visit) {
    for (const Segment& s : segments) {
      const float minX = std::min(s.a.x, s.b.x) - reach, maxX = std::max(s.a.x, s.b.x) + reach;
      const float minZ = std::min(s.a.z, s.b.z) - reach, maxZ = std::max(s.a.z, s.b.z) + reach;
      // The box is rounded outwards and clamped to the grid, so a segment reaching past the map is
      // cut off. A sample near several segments is visited once for each, so visitors must keep
      // the nearest themselves.
      const int i0 = std::max(0, static_cast<int>(std::floor((minX - origin_.x) / map_.cell)));
      const int i1 = std::min(heights_->columns - 1,
                              static_cast<int>(std::ceil((maxX - origin_.x) / map_.cell)));
      const int j0 = std::max(0, static_cast<int>(std::floor((minZ - origin_.z) / map_.cell)));
      const int j1 =
          std::min(heights_->rows - 1, static_cast<int>(std::ceil((maxZ - origin_.z) / map_.cell)));
      for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
          float t = 0.0f;
          const float d = SegmentDistance(s, X(i), Z(j), t);
          if (d <= reach) visit(static_cast<size_t>(j * heights_->columns + i), d, t, s);
        }
      }
    }
  }

  std::vector<Segment> RiverSegments() const {
    std::vector<Segment> segments;
    const auto& p = map_.river.points;
    for (size_t i = 0; i + 1 < p.size(); ++i) segments.push_back({p[i], p[i + 1]});
    return segments;
  }

  // The river's valley: the ground near it drops to a floodplain just above the water.
  void Valley() {
    if (!map_.hasRiver) return;
    const float banks = map_.river.width * 0.5f + kFloodplain;
    const float plain = map_.river.level + kBankAboveWater;
    // Distances are from the river's centre line and have to be collected from all segments before
    // any height changes.
    ForSamplesNear(RiverSegments(), banks + kValleyBlend, [&](size_t k, float d, float, auto&) {
      riverDistance_[k] = std::min(riverDistance_[k], d);
    });
    for (size_t k = 0; k < riverDistance_.size(); ++k) {
      const float d = riverDistance_[k];
      if (d >= kFar) continue;
      // Up to the edge of the floodplain the target is the plain itself, and at the end of the
      // blend the ground's own height. With a 20 m river the plain ends at 38 m, and at 83 m the
      // ground is halfway between the two.
      const float target =
          Mathf::Lerp(plain, heights_->heights[k], Smooth((d - banks) / kValleyBlend));
      heights_->heights[k] = std::min(heights_->heights[k], target);
    }
  }

  float GroundAt(float x, float z) const {
    return heights_->HeightAt(x - origin_.x, z - origin_.z);
  }

  // A track's centre line with a height per point: the ground under it, smoothed, held to
  // the steepest grade, meeting its junctions at their heights.
  std::vector<Segment> TrackProfile(const RoadLane& lane,
                                    const std::vector<float>& junctionHeights) {
    std::vector<Vector3> centre;
    for (size_t i = 0; i < lane.points.size(); ++i) {
      const Vector3 h = lane.HeadingAt(lane.distances[i]);
      // The lane's points run along the middle of one lane, so half a lane's width sideways gives
      // the track's centre. For a 4 m lane heading +Z, the centre lies 2 m towards -X.
      centre.push_back(lane.points[i] - Vector3{h.z, 0.0f, -h.x} * (0.5f * lane.width));
    }
    const size_t n = centre.size();
    std::vector<float> raw(n), h(n);
    for (size_t i = 0; i < n; ++i) raw[i] = GroundAt(centre[i].x, centre[i].z);
    // Tracks meeting at a junction all start from its one height, so they join without a step. The
    // lane needs at least one point and valid junction indices.
    raw.front() = junctionHeights[static_cast<size_t>(lane.fromJunction)];
    raw.back() = junctionHeights[static_cast<size_t>(lane.toJunction)];
    // A running mean over some 50 m, ends held.
    constexpr int kWindow = 3;
    // The second pass averages the result of the first, which rounds off what a single mean
    // leaves. Near the ends the window loses the neighbours that do not exist and divides by the
    // count it found.
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < n; ++i) {
        if (i == 0 || i + 1 == n) {
          h[i] = raw[i];
          continue;
        }
        float sum = 0.0f;
        int count = 0;
        for (int k = -kWindow; k <= kWindow; ++k) {
          const long idx = static_cast<long>(i) + k;
          if (idx < 0 || idx >= static_cast<long>(n)) continue;
          sum += raw[static_cast<size_t>(idx)];
          ++count;
        }
        h[i] = sum / static_cast<float>(count);
      }
      raw = h;
    }
    const float g = map_.terrain.maxGrade;
    for (size_t i = 1; i < n; ++i) {
      const float ds = Vector3::Distance(centre[i], centre[i - 1]);
      // Each point is held against the one before it, already limited: at a grade of 0.1 and 10 m
      // between points, a rise of 3 m is cut to 1 m.
      h[i] = std::clamp(h[i], h[i - 1] - g * ds, h[i - 1] + g * ds);
    }
    for (size_t i = n - 1; i-- > 0;) {
      const float ds = Vector3::Distance(centre[i], centre[i + 1]);
      h[i] = std::clamp(h[i], h[i + 1] - g * ds, h[i + 1] + g * ds);
    }
    std::vector<Segment> segments;
    for (size_t i = 0; i + 1 < n; ++i)
      segments.push_back({centre[i], centre[i + 1], h[i], h[i + 1]});
    return segments;
  }

  // Works in two stages: first each sample finds the track or junction whose edge is nearest, then
  // all heights change in one pass. Every profile therefore reads the ground as it was before any
  // track was laid, whatever the order of the lanes.
  void LayTracks() {
    std::vector<float> junctionHeights;
    for (const RoadJunction& j : network_.Junctions()) {
      junctionHeights.push_back(GroundAt(j.position.x, j.position.z));
    }
    std::vector<float> laidHeight(heights_->heights.size(), 0.0f);
    std::vector<float> halfWidth(heights_->heights.size(), 0.0f);
    // Steps by two because a pair of lanes shares one centre line; half the track is thus one full
    // lane width.
    for (int id = 0; id < network_.RoadLaneCount(); id += 2) {
      const RoadLane& lane = network_.Lane(id);
      const float half = lane.width;  // two lanes
      ForSamplesNear(TrackProfile(lane, junctionHeights), half + kShoulder + kWidestBlend,
                     [&](size_t k, float d, float t, const Segment& s) {
                       // Compares distances from the edge, not the centre: a junction of radius 8
                       // at 10 m is 2 m away and wins over a track of half-width 4 at 7 m, which
                       // is 3 m away. On a tie the earlier one stays.
                       if (d - half >= trackDistance_[k] - halfWidth[k]) return;
                       trackDistance_[k] = d;
                       halfWidth[k] = half;
                       laidHeight[k] = Mathf::Lerp(s.ha, s.hb, t);
                     });
    }
    const auto& junctions = network_.Junctions();
    for (size_t jn = 0; jn < junctions.size(); ++jn) {
      const RoadJunction& j = junctions[jn];
      // A segment with both ends alike turns the search into a disc round the junction; its height
      // comes from junctionHeights.
      const Segment point{j.position, j.position};
      ForSamplesNear({point}, j.radius + kShoulder + kWidestBlend,
                     [&](size_t k, float d, float, const Segment&) {
                       if (d - j.radius >= trackDistance_[k] - halfWidth[k]) return;
                       trackDistance_[k] = d;
                       halfWidth[k] = j.radius;
                       laidHeight[k] = junctionHeights[jn];
                     });
    }
    for (size_t k = 0; k < trackDistance_.size(); ++k) {
      if (trackDistance_[k] >= kFar) continue;
      // Negative on the track and its shoulder, where Smooth gives 0 and the ground takes exactly
      // the laid height.
      const float beyond = trackDistance_[k] - halfWidth[k] - kShoulder;
      const float depth = std::fabs(heights_->heights[k] - laidHeight[k]);
      // A 2 m cutting would ask for 5 m and gets the least, 14 m; 10 m of depth gives 25 m, and 20
      // m is held to 40 m. The search above reaches just as far as the widest blend, so the blend
      // ends before the samples run out.
      const float blend = std::clamp(depth * kSidePerMetre, kTrackBlend, kWidestBlend);
      heights_->heights[k] =
          Mathf::Lerp(laidHeight[k], heights_->heights[k], Smooth(beyond / blend));
      // Distances from here on are from the track's edge, as the builders ask.
      trackDistance_[k] = std::max(0.0f, trackDistance_[k] - halfWidth[k]);
    }
  }

  // The channel the water runs in; tracks cross it on bridges at their own height.
  void Channel() {
    if (!map_.hasRiver) return;
    const float half = map_.river.width * 0.5f;
    const float bed = map_.river.level - map_.river.depth;
    const float plain = map_.river.level + kBankAboveWater;
    for (size_t k = 0; k < riverDistance_.size(); ++k) {
      const float d = riverDistance_[k];
      if (d > half + 4.0f) continue;
      // Past the water's edge the bank climbs from bed to plain over 4 m, halfway up at 2 m.
      // Taking the lower of the two means the channel digs but never fills, and it also cuts
      // through the track banks laid across the river.
      const float target = d <= half ? bed : Mathf::Lerp(bed, plain, Smooth((d - half) / 4.0f));
      heights_->heights[k] = std::min(heights_->heights[k], target);
    }
  }

 public:
  const OffroadMap& map_;
  const RoadNetwork& network_;
  std::shared_ptr<TerrainHeights> heights_;
  TerrainHeights surface_;
  std::vector<float> trackDistance_, riverDistance_;
  Vector3 origin_;

  // The order matters: tracks take their heights from the ground with the valley already in it,
  // and the channel comes last so that no track fills it again.
  void Run() {
    Hillsides();
    Valley();
    LayTracks();
    // A full copy, not a second pointer, so that digging the channel leaves it as it is.
    surface_ = *heights_;
    Channel();
  }
};

}  // namespace

OffroadGround OffroadGround::Build(const OffroadMap& map, const RoadNetwork& network) {
  GroundMaker maker(map, network);
  maker.Run();
  OffroadGround ground;
  ground.heights_ = std::move(maker.heights_);
  ground.surface_ = std::move(maker.surface_);
  ground.trackDistance_ = std::move(maker.trackDistance_);
  ground.riverDistance_ = std::move(maker.riverDistance_);
  ground.origin_ = maker.origin_;
  return ground;
}

// Height of the ground itself, which in the river is the bed.
float OffroadGround::HeightAt(float x, float z) const {
  return heights_->HeightAt(x - origin_.x, z - origin_.z);
}

// Differs from HeightAt just where the channel was dug: here a track keeps its own height across
// the river.
float OffroadGround::SurfaceAt(float x, float z) const {
  return surface_.HeightAt(x - origin_.x, z - origin_.z);
}

Vector3 OffroadGround::NormalAt(float x, float z) const {
  return heights_->NormalAt(x - origin_.x, z - origin_.z);
}

// Interpolates between the four samples round the point; positions off the map take the value at
// the nearest border. The field must have one entry per height sample.
float OffroadGround::Sample(const std::vector<float>& field, float x, float z) const {
  const TerrainHeights& h = *heights_;
  const float fx =
      std::clamp((x - origin_.x) / h.cellSize, 0.0f, static_cast<float>(h.columns - 1));
  const float fz = std::clamp((z - origin_.z) / h.cellSize, 0.0f, static_cast<float>(h.rows - 1));
  // Stopping one short of the last column keeps i + 1 in range; on the far border u becomes 1 and
  // picks the last sample.
  const int i = std::min(static_cast<int>(fx), h.columns - 2);
  const int j = std::min(static_cast<int>(fz), h.rows - 2);
  const float u = fx - static_cast<float>(i), v = fz - static_cast<float>(j);
  auto at = [&](int a, int b) { return field[static_cast<size_t>(b * h.columns + a)]; };
  return Mathf::Lerp(Mathf::Lerp(at(i, j), at(i + 1, j), u),
                     Mathf::Lerp(at(i, j + 1), at(i + 1, j + 1), u), v);
}

// Measured from the edge, and 0 on a track or junction. Beyond some 41.5 m nothing was measured
// and the result is the huge kFar, or a mix with it in cells on the limit.
float OffroadGround::TrackDistanceAt(float x, float z) const {
  return Sample(trackDistance_, x, z);
}

// Measured from the river's centre line, not its bank, unlike the track distance; kFar where there
// is no river or it is out of the valley's reach.
float OffroadGround::RiverDistanceAt(float x, float z) const {
  return Sample(riverDistance_, x, z);
}

}  // namespace wh
