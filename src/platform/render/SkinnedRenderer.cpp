// Bone palettes of skinned figures, computed from the root down.
#include "platform/render/SkinnedRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"

namespace wh {

bool SkinnedRenderer::SetBones(const std::vector<Transform*>& bones) {
  if (static_cast<int>(bones.size()) > kMaxBones) {
    Log::Error("'{}' has {} bones; a skinned figure takes at most {}", gameObject->name,
               bones.size(), kMaxBones);
    return false;
  }
  // Built in locals and moved into the members only after every bone has passed, so a failure
  // halfway leaves the old skeleton whole.
  std::vector<Node> nodes;
  std::vector<int> boneNodes;
  std::vector<Transform*> chain;
  for (Transform* bone : bones) {
    // Being below this transform also guarantees that the climb through Parent() ends there.
    if (!bone || bone == transform || !bone->IsChildOf(transform)) {
      Log::Error("'{}' is given a bone that is not below it", gameObject->name);
      return false;
    }
    chain.clear();
    for (Transform* t = bone; t != transform; t = t->Parent()) chain.push_back(t);
    int parent = -1;
    // The chain runs from the bone upwards, so walking it backwards adds parents before children.
    // Nodes already added by an earlier bone are reused: for bone A and its child B, B's walk
    // finds A at 0 and appends B as node 1 with parent 0. Parent links are fixed here, so
    // reparenting a bone later needs another SetBones().
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      auto found = std::find_if(nodes.begin(), nodes.end(),
                                [&](const Node& n) { return n.transform == *it; });
      if (found == nodes.end()) {
        nodes.push_back({*it, parent});
        parent = static_cast<int>(nodes.size()) - 1;
      } else {
        parent = static_cast<int>(found - nodes.begin());
      }
    }
    boneNodes.push_back(parent);
  }
  nodes_ = std::move(nodes);
  boneNodes_ = std::move(boneNodes);
  bones_ = bones;
  scratch_.resize(nodes_.size());
  return true;
}

const SkinnedRenderer::Lod* SkinnedRenderer::Pick(float sqrDistance) const {
  const Lod* picked = nullptr;
  for (const Lod& lod : lods) {
    // Stops at the first level that starts too far away, which relies on ascending `from`. With
    // levels from 0, 20 and 50, a squared distance of 900 passes 400 but not 2500 and picks the
    // second. The first level is taken however near the eye is.
    if (picked && sqrDistance < lod.from * lod.from) break;
    picked = &lod;
  }
  return picked;
}

Bounds SkinnedRenderer::WorldBounds() const {
  return TransformBounds(transform->LocalToWorldMatrix(), localBounds);
}

void SkinnedRenderer::WritePalette(float* out) const {
  const Matrix4x4 root = transform->LocalToWorldMatrix();
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Transform& t = *nodes_[i].transform;
    // A parent's index is lower than its child's, so its matrix was already computed in this pass.
    const Matrix4x4& parent = nodes_[i].parent < 0 ? root : scratch_[nodes_[i].parent];
    scratch_[i] = parent * Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  }
  for (int node : boneNodes_) {
    const Matrix4x4& m = scratch_[static_cast<size_t>(node)];
    // The fourth row is left out, giving 12 floats per bone with the translation in the last
    // column. One bone needs 12 texels in all, so `out` must hold 48 floats.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) *out++ = m(row, col);
  }
  for (const Color& c : paints) {
    *out++ = c.r;
    *out++ = c.g;
    *out++ = c.b;
    *out++ = c.a;
  }
  *out++ = stretch.x;
  *out++ = stretch.y;
  *out++ = stretch.z;
  *out++ = 0.0f;
}

}  // namespace wh
