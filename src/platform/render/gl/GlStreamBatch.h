// Geometry made on the CPU every frame, already in world space (line strips, particle and flare
// quads), streamed to one buffer per draw. The vertex store keeps its capacity between frames,
// so a frame like the last one allocates nothing. Needs a current GL context.
#pragma once

#include <GL/glew.h>

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace wh {

class GlStreamBatch {
 public:
  void Init();
  void Release();

  // The camera's right and up axes, which the quads face.
  void SetBillboardAxes(const Vector3& right, const Vector3& up);
  void Push(const Vector3& p, float u, float v, const Color& c);
  // A square of half-size `half` facing the camera, turned by `rotationDeg` in its plane.
  void Quad(const Vector3& centre, float half, float rotationDeg, const Color& c);
  // A quad from `centre - axis / 2` to `centre + axis / 2`, `half` wide each side, turned about
  // its axis towards `eye` (a rain streak).
  void Streak(const Vector3& centre, const Vector3& axis, float half, const Vector3& eye,
              const Color& c);
  bool Empty() const { return vertices_.empty(); }
  // Draws what was pushed and starts over; false when there was nothing to draw.
  bool Draw(GLenum mode);

 private:
  struct Vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
  };

  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  Vector3 right_, up_;
};

}  // namespace wh
