// 4x4 float matrix for transforms and the camera: column-major storage, so data() can go
// straight to glUniformMatrix4fv with transpose = GL_FALSE, and column vectors (M * v).
//
// World and object spaces are left-handed (x right, y up, z forward). OpenGL's eye space looks
// down -z, so CameraView() flips z: its result maps the world into a right-handed eye space and
// Perspective()/Ortho() are the usual OpenGL projections into clip space with depth in -1..1.
#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace wh {

struct Matrix4x4 {
  // m[column * 4 + row].
  float m[16] = {};

  constexpr Matrix4x4() = default;

  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }
  static constexpr Matrix4x4 Zero() { return Matrix4x4(); }

  float& operator()(int row, int column) { return m[column * 4 + row]; }
  float operator()(int row, int column) const { return m[column * 4 + row]; }
  float* data() { return m; }
  const float* data() const { return m; }

  Vector4 GetColumn(int column) const;
  Vector4 GetRow(int row) const;
  void SetColumn(int column, const Vector4& v);
  void SetRow(int row, const Vector4& v);

  // Translation * rotation * scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& offset);
  static Matrix4x4 Rotate(const Quaternion& rotation);
  static Matrix4x4 Scale(const Vector3& scale);
  // Object-to-world matrix of an object at eye whose Forward points at target (not a view
  // matrix; see CameraView).
  static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target,
                          const Vector3& up = Vector3::Up());
  // OpenGL view matrix of a camera at position with the given rotation: the inverse of its
  // object-to-world matrix, then z negated so the camera looks down -z.
  static Matrix4x4 CameraView(const Vector3& position, const Quaternion& rotation);
  // OpenGL projection from eye space (looking down -z) to clip space; near/far are positive
  // distances in front of the camera, fovY in degrees.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane,
                         float farPlane);

  float Determinant() const;
  // The inverse, or the zero matrix when this one is singular (use TryInverse to tell).
  Matrix4x4 Inverse() const;
  bool TryInverse(Matrix4x4& out) const;
  Matrix4x4 Transpose() const;

  // Transforms a point including the projective divide by w.
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Transforms a point by the affine part only (faster; right for TRS matrices).
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  // Transforms a direction: no translation.
  Vector3 MultiplyVector(const Vector3& v) const;

  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Exact, element by element.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
  return !(a == b);
}

}  // namespace wh
