#include "platform/render/SunShadowFit.h"

#include <algorithm>
#include <cmath>

namespace wh {

SunShadowFit SunShadowFit::Fit(const Vector3& eye, const Vector3& viewForward,
                               const Vector3& sunDir, float distance, float casterReach,
                               int mapSize) {
  const int size = std::max(1, mapSize);
  const Vector3 along =
      sunDir.SqrMagnitude() > 1e-12f ? sunDir.Normalized() : Vector3(0.0f, -1.0f, 0.0f);
  // Any up that is not the sun's own direction gives the map's axes; only their directions
  // matter, and they follow the sun alone, never the camera.
  const Vector3 up = std::fabs(along.y) < 0.99f ? Vector3::Up() : Vector3::Forward();
  const Vector3 right = Vector3::Cross(up, along).Normalized();
  const Vector3 mapUp = Vector3::Cross(along, right);

  // A circle of half the distance around a point ahead of the eye holds the near view in every
  // direction the camera turns, so the square's size never changes.
  const float radius = std::max(0.5f * distance, 0.01f);
  Vector3 flatForward(viewForward.x, 0.0f, viewForward.z);
  flatForward = flatForward.SqrMagnitude() > 1e-12f ? flatForward.Normalized() : Vector3::Zero();
  const Vector3 centre = eye + flatForward * (radius * 0.8f);

  const float texel = 2.0f * radius / static_cast<float>(size);
  const float cx = std::floor(Vector3::Dot(centre, right) / texel) * texel;
  const float cy = std::floor(Vector3::Dot(centre, mapUp) / texel) * texel;
  const float cz = Vector3::Dot(centre, along);
  // Depth runs from casters up to `casterReach` towards the sun to the far side of the circle.
  const float zNear = cz - radius - casterReach, zFar = cz + radius;

  // Rows of the map's clip space: x and y to -1..1 around the snapped centre, depth to -1..1.
  Matrix4x4 m = Matrix4x4::Identity();
  const float sx = 1.0f / radius, sz = 2.0f / (zFar - zNear);
  const Vector3 rows[3] = {right * sx, mapUp * sx, along * sz};
  const float offsets[3] = {-cx * sx, -cy * sx, -(zNear + zFar) / (zFar - zNear)};
  for (int row = 0; row < 3; ++row) {
    m(row, 0) = rows[row].x;
    m(row, 1) = rows[row].y;
    m(row, 2) = rows[row].z;
    m(row, 3) = offsets[row];
  }
  Matrix4x4 bias = Matrix4x4::Identity();
  for (int row = 0; row < 3; ++row) {
    bias(row, row) = 0.5f;
    bias(row, 3) = 0.5f;
  }
  SunShadowFit fit;
  fit.lightViewProj = m;
  fit.toTexture = bias * m;
  fit.texelMetres = texel;
  return fit;
}

}  // namespace wh
