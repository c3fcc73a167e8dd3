/*
 * Chooses the local lights for one camera and works out which of them matter to a box or a view.
 * Nearest fills the arrays first; the two mask tests then read the packed positions and ranges,
 * not the lights themselves, so a light that moves afterwards needs a new choice. Index i means
 * the same light in every array and in both masks.
 */
#include "platform/render/LightChoice.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Light.h"

namespace wh {
namespace {

constexpr float kDegToRad = 0.017453292f;

void Put(float* out, int i, float x, float y, float z) {
  out[i * 3] = x;
  out[i * 3 + 1] = y;
  out[i * 3 + 2] = z;
}

}  // namespace

LightChoice LightChoice::Nearest(const std::vector<Light*>& lights, const Vector3& eye) {
  LightChoice out;
  float reach[kMaxLights];
  for (Light* l : lights) {
    if (l->type == Light::Type::Directional || l->range <= 0.0f || !l->IsActiveAndEnabled())
      continue;
    // Distance to the edge of the light's range, negative when the eye is inside it. A light 50
    // metres off with range 45 scores 5 and beats one 10 metres off with range 2, which scores 8.
    const float d = Vector3::Distance(l->transform->Position(), eye) - l->range;
    if (out.count < kMaxLights) {
      out.chosen[out.count] = l;
      reach[out.count++] = d;
      continue;
    }
    // Full: the new light takes the place of the farthest one when it comes nearer.
    int worst = 0;
    for (int i = 1; i < kMaxLights; ++i)
      if (reach[i] > reach[worst]) worst = i;
    // On a tie the light already held stays.
    if (d < reach[worst]) {
      out.chosen[worst] = l;
      reach[worst] = d;
    }
  }
  // Packed only once the choice is final, so a light that was replaced leaves no values behind.
  for (int i = 0; i < out.count; ++i) {
    const Light& l = *out.chosen[i];
    const Vector3 p = l.transform->Position(), f = l.transform->Forward();
    const Color c = l.color * l.intensity;
    Put(out.position, i, p.x, p.y, p.z);
    Put(out.direction, i, f.x, f.y, f.z);
    Put(out.color, i, c.r, c.g, c.b);
    out.range[i] = l.range;
    // The angle is the full cone, so it is halved: 60 degrees gives cos 30, about 0.87.
    out.spotCos[i] =
        l.type == Light::Type::Spot ? std::cos(l.spotAngle * 0.5f * kDegToRad) : kNoCone;
  }
  return out;
}

// Interpolated surface points may stray a hair outside the shapes the CPU sees.
float LightChoice::Reach(int i) const {
  return range[i] * 1.01f + 0.01f;
}

Vector3 LightChoice::Position(int i) const {
  return {position[i * 3], position[i * 3 + 1], position[i * 3 + 2]};
}

uint32_t LightChoice::ReachMask(const Bounds& bounds) const {
  uint32_t mask = 0;
  for (int i = 0; i < count; ++i) {
    const float reach = Reach(i);
    if (bounds.SqrDistance(Position(i)) < reach * reach) mask |= 1u << i;
  }
  return mask;
}

// A light is dropped only when its position is further behind one plane than its reach. Near the
// corners of the view a light that touches nothing visible may still be kept, which costs work but
// does not change the picture.
uint32_t LightChoice::SeenMask(const Frustum& view) const {
  uint32_t mask = 0;
  for (int i = 0; i < count; ++i) {
    bool outside = false;
    for (const Plane& plane : view.planes)
      outside = outside || plane.GetDistanceToPoint(Position(i)) < -Reach(i);
    if (!outside) mask |= 1u << i;
  }
  return mask;
}

}  // namespace wh
