// A procedural figure's body as one mesh: the body parts hung on the bones are merged into a
// single vertex-coloured mesh and moved with their bones every frame (rigid skinning), so a
// figure is one draw instead of one per body part.
#pragma once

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
  // A part: `mesh` scaled by `size` and placed at `at` in the bone's frame.
  void AddPart(Transform* bone, const Mesh& mesh, const Vector3& at, const Vector3& size,
               const Color& color);
  // Makes the merged mesh and the renderer that draws it; call once after the last part.
  void Finish();
  // Moves the vertices to where their bones are now.
  void Refresh();
  void LateUpdate() override;
  // Set by an IK pass that refreshes the skin itself after it has bent the limbs.
  bool refreshedByIK = false;
  size_t VertexCount() const { return bindPositions_.size(); }

 private:
  std::vector<Transform*> bones_;
  std::vector<int> vertexBone_;
  std::vector<Vector3> bindPositions_;
  std::vector<Vector3> bindNormals_;
  std::vector<Color> colors_;
  std::vector<uint32_t> triangles_;
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace wh
