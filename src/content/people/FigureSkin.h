// A procedural figure's body as one mesh: the body parts hung on the bones are merged into a
// single mesh that moves with the bones (rigid skinning), so a figure is at most one draw.
// Instanced (the default), figures built alike share one mesh per build and level of detail,
// posed and painted on the GPU from each figure's bones, paints and stretch; per figure, each
// has its own mesh moved on the CPU every frame (the slower way, kept as the reference
// picture).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace wh {

class Mesh;
class Transform;

class FigureSkin : public Behaviour {
 public:
  // Instanced figures of full detail never drop to a cheaper level (close-ups).
  enum class Drawing { Instanced, InstancedFullDetail, PerFigure };
  // What the figure's paint slots hold; a part names the slot it is painted from.
  enum Paint { Skin, Hair, Top, Legs, Shoes, Bag, kPaintCount };
  // Instanced figures' levels of detail: from each distance on (metres from the eye to the
  // figure's box) a figure draws its parts' shapes of that level.
  static constexpr int kLevels = 3;
  static constexpr std::array<float, kLevels> kLevelFrom = {0.0f, 8.0f, 12.0f};
  // A part's shape at each level, nearest first: the same form with fewer vertices, or null
  // where the part is too small to show.
  struct Shape {
    std::array<std::shared_ptr<Mesh>, kLevels> levels;
  };

  // A part: the shape scaled by `size` and placed at `at` in the bone's frame. A stretched
  // part is also scaled by the figure's stretch, which may differ between figures of a build.
  void AddPart(Transform* bone, const Shape& shape, const Vector3& at, const Vector3& size,
               Paint paint, bool stretched = false);
  void SetPaint(Paint paint, const Color& color) { paints_[paint] = color; }
  const Color& GetPaint(Paint paint) const { return paints_[paint]; }
  void SetStretch(const Vector3& stretch) { stretch_ = stretch; }
  // Makes the mesh and the renderer that draws it; call once after the last part.
  void Finish(Drawing drawing = Drawing::Instanced);
  // Per figure: moves the vertices to where their bones are now. Instanced figures are
  // posed when they are drawn, so there is nothing to do.
  void Refresh();
  void LateUpdate() override;
  // Set by an IK pass that refreshes the skin itself after it has bent the limbs.
  bool refreshedByIK = false;
  // Vertices of the figure's nearest mesh.
  size_t VertexCount() const { return vertexCount_; }

 private:
  struct Part {
    int bone;
    std::array<const Mesh*, kLevels> levels;
    Vector3 at, size;
    int paint;
    bool stretched;
  };
  struct Merged {
    std::vector<Vector3> positions, normals;
    std::vector<Color> colors;
    std::vector<int> bones;
    std::vector<uint32_t> triangles;
    std::vector<float> paints, stretch;
  };
  Merged Merge(int level, const Vector3& stretch) const;
  std::shared_ptr<Mesh> SharedMesh(int level) const;
  void FinishPerFigure();
  void FinishInstanced(int levels);

  std::vector<Transform*> bones_;
  std::vector<Part> parts_;
  std::array<Color, kPaintCount> paints_{};
  Vector3 stretch_ = Vector3::One();
  size_t vertexCount_ = 0;
  // Per figure only: the merged skin in the bones' frames and the posed copy.
  Merged bind_;
  std::vector<Vector3> positions_, normals_;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace wh
