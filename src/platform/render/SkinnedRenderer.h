// Draws one shared skinned mesh posed by this object's own bones, so that many figures of one
// build share a mesh and are drawn together: the GPU moves each vertex with its bone from a
// per-figure bone palette, and paints it from a per-figure set of colours.
//
// The shared mesh carries the skin in its ordinary channels: vertices and normals in the frame
// of their bone, uv.x the bone's index in `bones`, uv.y the paint slot, colour.r how much the
// figure's `stretch` scales the vertex (0 or 1, for parts whose size varies per figure).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/Renderer.h"

namespace wh {

class Mesh;
class Transform;

class SkinnedRenderer : public Renderer {
 public:
  static constexpr int kMaxBones = 32;
  static constexpr int kPaintSlots = 8;
  // Texels of one figure's palette: three matrix rows per bone, the paints, the stretch.
  static constexpr int TexelsFor(int boneCount) { return boneCount * 3 + kPaintSlots + 1; }

  // Levels of detail, nearest first: each a mesh over the same bones and slots, drawn from
  // `from` metres (the nearest point of the bounds to the eye) until the next level's.
  // A vertex-lit level is lit by the ambient light and the sun at its vertices rather than
  // at every pixel, when no point or spot light reaches it: far figures are small enough for
  // that not to show, and their pixels cost a third.
  struct Lod {
    std::shared_ptr<Mesh> mesh;
    float from = 0.0f;
    bool vertexLit = false;
  };
  std::vector<Lod> lods;
  std::array<Color, kPaintSlots> paints{};
  Vector3 stretch = Vector3::One();
  // Box round every pose in this object's frame.
  Bounds localBounds;

  // The bones the mesh's uv.x indexes, each under this object's transform (at most kMaxBones).
  // Returns false, keeping the old bones, when one is not below this object.
  bool SetBones(const std::vector<Transform*>& bones);
  int BoneCount() const { return static_cast<int>(bones_.size()); }

  // The level to draw at squared distance `sqrDistance` from the eye (null without levels).
  const Lod* Pick(float sqrDistance) const;
  Bounds WorldBounds() const override;
  // Writes TexelsFor(BoneCount()) RGBA texels: each bone's world matrix as three rows, then
  // the paints and the stretch. Walks the skeleton once from the root down.
  void WritePalette(float* out) const;

 private:
  // Every node from this object's children down to the bones, parents before children.
  struct Node {
    Transform* transform;
    int parent;  // index into nodes_, -1 for a child of this object
  };
  std::vector<Node> nodes_;
  // For each bone, its node.
  std::vector<int> boneNodes_;
  std::vector<Transform*> bones_;
  mutable std::vector<Matrix4x4> scratch_;
};

}  // namespace wh
