/*
 * Gathers camera-facing quads and streaks as plain vertices on the CPU and sends them to GL in one
 * draw. SetBillboardAxes() must come before the shapes that use its axes, since corners are worked
 * out as they are added. Draw() uploads the list and empties it for the next batch.
 */
#include "platform/render/gl/GlStreamBatch.h"

#include <cmath>

namespace wh {
namespace {

constexpr float kDegToRad = 0.017453292f;

}  // namespace

void GlStreamBatch::Init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  // Streamed geometry has no normals; it is drawn unlit.
  glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
  glEnableVertexAttribArray(2);
  // Offsets follow the order Push() writes: three position floats, two UV floats, then four colour
  // floats.
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  vertices_.reserve(4096);
}

void GlStreamBatch::Release() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlStreamBatch::SetBillboardAxes(const Vector3& right, const Vector3& up) {
  right_ = right;
  up_ = up;
}

void GlStreamBatch::Push(const Vector3& p, float u, float v, const Color& c) {
  vertices_.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
}

void GlStreamBatch::Quad(const Vector3& centre, float half, float rotationDeg, const Color& c) {
  const float s = std::sin(rotationDeg * kDegToRad), co = std::cos(rotationDeg * kDegToRad);
  // The axes turn within the billboard plane: at 90 degrees `r` points along `up_` and `up` along
  // minus `right_`. Each side is twice `half` long.
  const Vector3 r = (right_ * co + up_ * s) * half, up = (up_ * co - right_ * s) * half;
  const Vector3 a = centre - r - up, b = centre + r - up, cc = centre + r + up, d = centre - r + up;
  Push(a, 0, 0, c), Push(b, 1, 0, c), Push(cc, 1, 1, c);
  Push(a, 0, 0, c), Push(cc, 1, 1, c), Push(d, 0, 1, c);
}

void GlStreamBatch::Streak(const Vector3& centre, const Vector3& axis, float half,
                           const Vector3& eye, const Color& c) {
  // The cross product is at right angles to both the streak and the line of sight, which turns its
  // flat side to the eye.
  Vector3 side = Vector3::Cross(axis, centre - eye);
  // Seen end-on, or with a zero axis, the cross product vanishes and can't be normalised, so the
  // billboard's right axis gives the width.
  side = side.SqrMagnitude() > 1e-12f ? side.Normalized() * half : right_ * half;
  // `axis` spans the full length: one 4 units long reaches 2 units either side of the centre.
  const Vector3 tail = centre - axis * 0.5f, head = centre + axis * 0.5f;
  const Vector3 a = tail - side, b = tail + side, cc = head + side, d = head - side;
  Push(a, 0, 0, c), Push(b, 1, 0, c), Push(cc, 1, 1, c);
  Push(a, 0, 0, c), Push(cc, 1, 1, c), Push(d, 0, 1, c);
}

// One `mode` covers everything gathered, and the quads and streaks need GL_TRIANGLES. An empty
// batch returns false without touching GL.
bool GlStreamBatch::Draw(GLenum mode) {
  if (vertices_.empty()) return false;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertices_.size()));
  // Clearing keeps the vector's memory for the next batch.
  vertices_.clear();
  return true;
}

}  // namespace wh
