// How two materials combine at a contact: the stronger combine mode of the two wins.
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>

namespace wh {

namespace {
// Both values go in unordered, since each formula is symmetric, and the mode has already been
// chosen by the caller.
float CombineValues(float a, float b, PhysicMaterial::Combine mode) {
  switch (mode) {
    case PhysicMaterial::Combine::Minimum:
      return std::min(a, b);
    case PhysicMaterial::Combine::Multiply:
      return a * b;
    case PhysicMaterial::Combine::Maximum:
      return std::max(a, b);
    case PhysicMaterial::Combine::Average:
      break;
  }
  // Average leaves the switch to get here, as would a value outside the enum.
  return 0.5f * (a + b);
}
// A null material becomes one shared default instance, so callers read fields without checks.
const PhysicMaterial& OrDefault(const PhysicMaterial* m) {
  static const PhysicMaterial kDefault;
  return m ? *m : kDefault;
}
}  // namespace

// The larger enum value wins: Average (0) against Multiply (2) with frictions 0.6 and 0.5 gives
// 0.3, so renumbering Combine changes contacts.
float PhysicMaterial::CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b) {
  const PhysicMaterial& x = OrDefault(a);
  const PhysicMaterial& y = OrDefault(b);
  return CombineValues(x.dynamicFriction, y.dynamicFriction,
                       std::max(x.frictionCombine, y.frictionCombine));
}

float PhysicMaterial::CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b) {
  const PhysicMaterial& x = OrDefault(a);
  const PhysicMaterial& y = OrDefault(b);
  return CombineValues(x.bounciness, y.bounciness, std::max(x.bounceCombine, y.bounceCombine));
}

}  // namespace wh
