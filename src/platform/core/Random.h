// Deterministic random numbers: a seedable generator (PCG32) with its own mapping to ranges,
// so a seed gives the same numbers with every compiler and standard library.
#pragma once

#include <cstdint>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace wh {

class Rng {
 public:
  struct State {
    std::uint64_t state = 0;
    std::uint64_t increment = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  Rng() { Seed(0); }
  explicit Rng(std::uint64_t seed) { Seed(seed); }

  void Seed(std::uint64_t seed) { Seed(seed, kDefaultStream); }
  // Generators with the same seed but different streams give unrelated sequences.
  void Seed(std::uint64_t seed, std::uint64_t stream);
  State GetState() const { return {state_, increment_}; }
  void SetState(const State& s);

  // The next raw 32 bits.
  std::uint32_t NextUInt();

  // Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Real number between the two ends, both included (either order).
  float Range(float minInclusive, float maxInclusive);
  // Real number in [0, 1], both ends included.
  float Value() { return ToUnit(NextUInt()); }

  Vector3 InsideUnitSphere();
  Vector2 InsideUnitCircle();
  Vector3 OnUnitSphere();
  Vector2 OnUnitCircle();
  // A rotation drawn evenly from all orientations.
  Quaternion RotationUniform();

  // The [0, 1] value that raw bits map to: 0 gives 0 and all ones give exactly 1.
  static float ToUnit(std::uint32_t bits) {
    return static_cast<float>(static_cast<double>(bits) / 4294967295.0);
  }

 private:
  static constexpr std::uint64_t kDefaultStream = 54;
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1;
};

// The process-wide generator for gameplay randomness. It starts from seed 0; the application
// seeds it once at start-up (from --seed) so that a headless run can be repeated exactly.
class Random {
 public:
  static Rng& Generator();
  static void InitState(std::uint64_t seed) { Generator().Seed(seed); }

  static int Range(int minInclusive, int maxExclusive) {
    return Generator().Range(minInclusive, maxExclusive);
  }
  static float Range(float minInclusive, float maxInclusive) {
    return Generator().Range(minInclusive, maxInclusive);
  }
  static float Value() { return Generator().Value(); }
  static Vector3 InsideUnitSphere() { return Generator().InsideUnitSphere(); }
  static Vector2 InsideUnitCircle() { return Generator().InsideUnitCircle(); }
  static Vector3 OnUnitSphere() { return Generator().OnUnitSphere(); }
  static Vector2 OnUnitCircle() { return Generator().OnUnitCircle(); }
  static Quaternion RotationUniform() { return Generator().RotationUniform(); }
};

}  // namespace wh
