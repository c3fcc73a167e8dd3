// Bodies of the matrix constructions, inverse and products.
#include "platform/core/Matrix4x4.h"

#include <cmath>

#include "platform/core/Log.h"

namespace wh {

// Builds, multiplies and inverts 4x4 matrices stored column by column, so row r of column c is m[c
// * 4 + r]. Vectors are columns on the right, which means that in a * b the matrix b acts first.
// TRS is the base of Translate, Rotate, Scale and LookAt, while CameraView and the two projections
// prepare points for clip space. Determinant and TryInverse share one set of 2x2 minors. Bad
// projection input is logged and gives the identity; Inverse gives the zero matrix when there is
// no inverse.
Vector4 Matrix4x4::GetColumn(int column) const {
  const float* c = m + column * 4;
  return {c[0], c[1], c[2], c[3]};
}

Vector4 Matrix4x4::GetRow(int row) const {
  // Elements of a row lie four apart: row 1 is m[1], m[5], m[9], m[13].
  return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::SetColumn(int column, const Vector4& v) {
  float* c = m + column * 4;
  c[0] = v.x;
  c[1] = v.y;
  c[2] = v.z;
  c[3] = v.w;
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
  m[row] = v.x;
  m[4 + row] = v.y;
  m[8 + row] = v.z;
  m[12 + row] = v.w;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
  // The formulas below hold for a unit quaternion only; another length would distort the axes.
  const Quaternion q = rotation.Normalized();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  // Elements 3, 7 and 11 are not written below and keep their default values; the matrix is affine
  // only while those are 0.
  Matrix4x4 r;
  // Each scale factor multiplies a whole rotation column, so a point is scaled along its own axes
  // first, then rotated, then moved. With 90 degrees about z, zz and wz are 0.5, and scale.x = 2
  // sends (1, 0, 0) to (0, 2, 0).
  r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
  r.m[1] = 2.0f * (xy + wz) * scale.x;
  r.m[2] = 2.0f * (xz - wy) * scale.x;
  r.m[4] = 2.0f * (xy - wz) * scale.y;
  r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
  r.m[6] = 2.0f * (yz + wx) * scale.y;
  r.m[8] = 2.0f * (xz + wy) * scale.z;
  r.m[9] = 2.0f * (yz - wx) * scale.z;
  r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  r.m[15] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
  return TRS(offset, Quaternion::Identity(), Vector3::One());
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
  return TRS(Vector3::Zero(), rotation, Vector3::One());
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
  return TRS(Vector3::Zero(), Quaternion::Identity(), scale);
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
  // This places an object at eye, taking local points to world space. It is not a view matrix;
  // CameraView goes the opposite way.
  return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
}

Matrix4x4 Matrix4x4::CameraView(const Vector3& position, const Quaternion& rotation) {
  // The inverse of a rotation and translation is the transposed rotation after moving back.
  const Matrix4x4 r = Rotate(rotation);
  Matrix4x4 v = Identity();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) v(row, column) = r(column, row);
    // Uses the row just filled in, so it must follow the inner loop.
    v(row, 3) = -(v(row, 0) * position.x + v(row, 1) * position.y + v(row, 2) * position.z);
  }
  // Flips z so that what lies ahead on the camera's +z gets negative view z, as Perspective
  // expects. An unrotated camera at (0, 0, -10) sees the world origin at z = 10 before this step
  // and -10 after.
  for (int column = 0; column < 4; ++column) v(2, column) = -v(2, column);
  return v;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  // The tests are written as negated conditions so that NaN arguments are rejected too.
  if (!(fovYDegrees > 0.0f && fovYDegrees < 180.0f) || !(aspect > 0.0f) || !(nearPlane > 0.0f) ||
      !(farPlane > nearPlane)) {
    Log::Error(
        "Perspective projection needs 0 < fov < 180, aspect > 0 and 0 < near < far; got "
        "fov {}, aspect {}, near {}, far {}; using the identity",
        fovYDegrees, aspect, nearPlane, farPlane);
    return Identity();
  }
  // Cotangent of half the vertical angle: 90 degrees gives about 1, and a narrower view gives more
  // magnification.
  const float f = 1.0f / std::tan(fovYDegrees * Mathf::kDeg2Rad * 0.5f);
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // These two terms map view z = -near to depth -1 and z = -far to +1 after the divide by w. With
  // near 1 and far 3 they are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
  r(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  r(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
  // Makes w equal to -z, the distance ahead of the camera, so the later divide shrinks far things.
  r(3, 2) = -1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane) {
  // Only an empty range is refused. Swapped bounds pass and mirror that axis.
  if (left == right || bottom == top || nearPlane == farPlane) {
    Log::Error(
        "Orthographic projection needs a box of non-zero size; got left {}, right {}, "
        "bottom {}, top {}, near {}, far {}; using the identity",
        left, right, bottom, top, nearPlane, farPlane);
    return Identity();
  }
  Matrix4x4 r = Identity();
  // Each axis is scaled to a length of 2 and then centred: left 0 and right 10 give 0.2 and an
  // offset of -1, so x = 0 lands on -1 and x = 10 on 1.
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (farPlane - nearPlane);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

namespace {

// 2x2 minors of the top two and bottom two rows, shared by the determinant and the inverse.
// Worked in double: the differences of products lose too much in float for large scales.
struct Minors {
  // s comes from rows 0 and 1, c from rows 2 and 3. In both, indices 0 to 5 stand for the column
  // pairs 01, 02, 03, 12, 13, 23.
  double s[6];
  double c[6];
};

Minors ComputeMinors(const Matrix4x4& a) {
  // Widening happens before the multiplication; converting the finished products would keep the
  // float rounding.
  auto e = [&a](int row, int column) { return static_cast<double>(a(row, column)); };
  Minors n;
  n.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  n.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  n.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  n.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  n.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  n.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  n.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  n.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  n.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  n.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  n.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  n.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  return n;
}

double DeterminantOf(const Minors& n) {
  // Each top minor meets the bottom minor of the other two columns, so the indices add up to 5.
  // For a scale of (2, 3, 4) only s[0] * c[5] = 6 * 4 remains, giving 24.
  return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
         n.s[5] * n.c[0];
}

}  // namespace

float Matrix4x4::Determinant() const {
  return static_cast<float>(DeterminantOf(ComputeMinors(*this)));
}

bool Matrix4x4::TryInverse(Matrix4x4& out) const {
  const Minors n = ComputeMinors(*this);
  const double det = DeterminantOf(n);
  // Only an exact zero, an infinity or NaN is refused, so a nearly singular matrix still gets an
  // inverse with very large elements. On false, out is left untouched.
  if (det == 0.0 || !std::isfinite(det)) return false;
  const double k = 1.0 / det;
  const double* s = n.s;
  const double* c = n.c;
  auto e = [this](int row, int column) { return static_cast<double>((*this)(row, column)); };
  // Writes go straight to out while e still reads this matrix, so out must be a different object.
  // Multiplying by k turns each cofactor into an element of the inverse.
  auto set = [&out, k](int row, int column, double v) {
    out(row, column) = static_cast<float>(v * k);
  };
  set(0, 0, e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3]);
  set(0, 1, -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3]);
  set(0, 2, e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3]);
  set(0, 3, -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]);
  set(1, 0, -e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1]);
  set(1, 1, e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1]);
  set(1, 2, -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1]);
  set(1, 3, e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]);
  set(2, 0, e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0]);
  set(2, 1, -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0]);
  set(2, 2, e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0]);
  set(2, 3, -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]);
  set(3, 0, -e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0]);
  set(3, 1, e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0]);
  set(3, 2, -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0]);
  set(3, 3, e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]);
  return true;
}

Matrix4x4 Matrix4x4::Inverse() const {
  Matrix4x4 r;
  // A caller that must tell failure from a result should use TryInverse.
  if (!TryInverse(r)) return Zero();
  return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) r(column, row) = (*this)(row, column);
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector4 h = *this * Vector4(p, 1.0f);
  // With w = 0 the point has no finite position, so its coordinates are returned undivided.
  const float invW = h.w != 0.0f ? 1.0f / h.w : 1.0f;
  return {h.x * invW, h.y * invW, h.z * invW};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  // Skips the bottom row and the divide, so it agrees with MultiplyPoint only when that row is (0,
  // 0, 0, 1), as for TRS but not for Perspective.
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  // Leaves out the translation in m[12] to m[14], as suits a direction; scale still changes its
  // length.
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Column by column, this is a applied to b's columns.
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
      r(row, column) = sum;
    }
  }
  return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  // Exact comparison without tolerance: matrices equal up to rounding differ, and one holding NaN
  // is not equal even to itself.
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

}  // namespace wh
