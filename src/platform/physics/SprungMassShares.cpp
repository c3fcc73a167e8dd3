// The wheels' shares of a body's mass: a small least-squares balance about the centre of mass.
#include "platform/physics/SprungMassShares.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wh {

void SprungMassShares(float bodyMass, const Vector3& com, const Vector3* wheelPositions,
                      size_t count, float* shares) {
  if (count == 0) return;
  const double mass = bodyMass;
  const size_t n = std::min<size_t>(count, 64);
  const double even = mass / static_cast<double>(n);
  // Constraint rows: sum m_i = M, sum m_i dx_i = 0, sum m_i dz_i = 0, with d = p - com.
  // m = even + A^T y where (A A^T) y = b - A·even.
  double dx[64], dz[64];
  double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
  for (size_t i = 0; i < n; ++i) {
    dx[i] = wheelPositions[i].x - com.x;
    dz[i] = wheelPositions[i].z - com.z;
    sx += dx[i];
    sz += dz[i];
    sxx += dx[i] * dx[i];
    szz += dz[i] * dz[i];
    sxz += dx[i] * dz[i];
  }
  double g[3][3] = {{static_cast<double>(n), sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
  double r[3] = {mass - even * static_cast<double>(n), -even * sx, -even * sz};
  // Solve with a small ridge so wheels in a line (a singular matrix) still get a best fit.
  const double scale = 1e-9 * (1.0 + sxx + szz);
  for (int i = 0; i < 3; ++i) g[i][i] += scale;
  double y[3] = {0, 0, 0};
  {
    double a[3][4];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) a[i][j] = g[i][j];
      a[i][3] = r[i];
    }
    for (int col = 0; col < 3; ++col) {
      int pivot = col;
      for (int row = col + 1; row < 3; ++row) {
        if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
      }
      for (int j = 0; j < 4; ++j) std::swap(a[col][j], a[pivot][j]);
      if (std::fabs(a[col][col]) < 1e-12) continue;
      for (int row = 0; row < 3; ++row) {
        if (row == col) continue;
        const double f = a[row][col] / a[col][col];
        for (int j = col; j < 4; ++j) a[row][j] -= f * a[col][j];
      }
    }
    for (int i = 0; i < 3; ++i) y[i] = std::fabs(a[i][i]) < 1e-12 ? 0.0 : a[i][3] / a[i][i];
  }
  double total = 0;
  double solved[64];
  for (size_t i = 0; i < n; ++i) {
    solved[i] = std::max(0.0, even + y[0] + y[1] * dx[i] + y[2] * dz[i]);
    total += solved[i];
  }
  for (size_t i = 0; i < count; ++i) {
    const double share = i < n && total > 0 ? solved[i] * mass / total : 0.0;
    shares[i] = static_cast<float>(share);
  }
}

}  // namespace wh
