// Simple shapes for queries and layout: rays, screen rectangles, axis-aligned boxes and planes.
#pragma once

#include "platform/core/MathUtil.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace wh {

struct Ray {
  Vector3 origin;
  // Unit length (the constructor normalizes it).
  Vector3 direction = Vector3::Forward();

  constexpr Ray() = default;
  Ray(const Vector3& origin_, const Vector3& direction_)
      : origin(origin_), direction(direction_.Normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned rectangle from its minimum corner (x, y) and size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  // A negative width or height puts the minimum on the other side.
  float XMin() const { return Mathf::Min(x, x + width); }
  float XMax() const { return Mathf::Max(x, x + width); }
  float YMin() const { return Mathf::Min(y, y + height); }
  float YMax() const { return Mathf::Max(y, y + height); }
  Vector2 Position() const { return {x, y}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 Min() const { return {XMin(), YMin()}; }
  Vector2 Max() const { return {XMax(), YMax()}; }

  // Minimum edges inside, maximum edges outside, so tiled rectangles never share a point.
  bool Contains(const Vector2& p) const {
    return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
  }
  bool Overlaps(const Rect& o) const {
    return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
  }
};

inline bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) {
  return !(a == b);
}

// Axis-aligned box as centre and half-size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // Note: the second argument is the full size, as boxes are usually described.
  constexpr Bounds(const Vector3& center_, const Vector3& size)
      : center(center_), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    return Bounds((min + max) * 0.5f, max - min);
  }

  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }
  void SetMinMax(const Vector3& min, const Vector3& max) { *this = FromMinMax(min, max); }

  // Points on the faces count as inside.
  bool Contains(const Vector3& p) const;
  // Touching boxes count as intersecting.
  bool Intersects(const Bounds& o) const;
  // Grows the box just enough to hold p (or the other box).
  void Encapsulate(const Vector3& p);
  void Encapsulate(const Bounds& o);
  // Grows every side by amount / 2.
  void Expand(float amount) { extents += Vector3::One() * (amount * 0.5f); }
  // The point of the box nearest to p (p itself when inside).
  Vector3 ClosestPoint(const Vector3& p) const;
  // Squared distance from p to the box; 0 inside.
  float SqrDistance(const Vector3& p) const;
  // Whether the ray hits the box; distance is where it enters (0 when it starts inside).
  bool IntersectRay(const Ray& ray, float& distance) const;
  bool IntersectRay(const Ray& ray) const {
    float d;
    return IntersectRay(ray, d);
  }
};

// Plane of points p with Dot(normal, p) + distance = 0; the normal side is the positive one.
struct Plane {
  Vector3 normal = Vector3::Up();
  float distance = 0.0f;

  constexpr Plane() = default;
  Plane(const Vector3& normal_, float distance_)
      : normal(normal_.Normalized()), distance(distance_) {}
  Plane(const Vector3& normal_, const Vector3& point)
      : normal(normal_.Normalized()), distance(-Vector3::Dot(normal, point)) {}
  // Through three points; the normal follows Cross(b - a, c - a).
  static Plane FromPoints(const Vector3& a, const Vector3& b, const Vector3& c) {
    return Plane(Vector3::Cross(b - a, c - a), a);
  }

  float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
  // True on the side the normal points to.
  bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
  bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
  Vector3 ClosestPointOnPlane(const Vector3& p) const { return p - normal * GetDistanceToPoint(p); }
  Plane Flipped() const {
    Plane p;
    p.normal = -normal;
    p.distance = -distance;
    return p;
  }
  // Distance along the ray to the plane. False when the ray runs parallel to it (enter = 0)
  // or the plane lies behind the origin (enter is then negative).
  bool Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -GetDistanceToPoint(ray.origin);
    if (Mathf::Abs(along) < 1e-7f) {
      enter = 0.0f;
      return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
  }
};

}  // namespace wh
