// Material lists with copy-on-first-use, and visibility from the cameras.
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"

namespace wh {

Renderer::~Renderer() = default;

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  // Every slot counts as shared again, even one handed back its own copy, so the next
  // GetMaterial() on it copies afresh.
  ownCopy_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  SetSharedMaterial(0, std::move(material));
}

void Renderer::SetSharedMaterial(size_t index, std::shared_ptr<Material> material) {
  if (index >= materials_.size()) {
    // Growing leaves null materials in the gap: index 2 on an empty list makes slots 0 and 1 null.
    // Both lists are resized together because GetMaterial() checks only the length of materials_
    // before reading ownCopy_.
    materials_.resize(index + 1);
    ownCopy_.resize(index + 1, false);
  }
  materials_[index] = std::move(material);
  ownCopy_[index] = false;
}

Material* Renderer::GetMaterial(size_t index) {
  if (index >= materials_.size()) return nullptr;
  if (!ownCopy_[index]) {
    // The copy replaces the shared pointer in the same list, so SharedMaterials() returns it from
    // now on. A null slot gets a default Material, which is why null here only ever means an index
    // past the end.
    materials_[index] =
        materials_[index] ? materials_[index]->Copy() : std::make_shared<Material>();
    ownCopy_[index] = true;
  }
  return materials_[index].get();
}

std::vector<Material*> Renderer::GetMaterials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < materials_.size(); ++i) out.push_back(GetMaterial(i));
  return out;
}

bool Renderer::IsVisible() const {
  if (!IsActiveAndEnabled()) return false;
  const Bounds bounds = WorldBounds();
  for (Camera* camera : Camera::AllCameras()) {
    if (camera->IsVisible(bounds, gameObject->layer)) return true;
  }
  return false;
}

Bounds Renderer::TransformBounds(const Matrix4x4& m, const Bounds& local) {
  const Vector3 centre = m.MultiplyPoint3x4(local.center);
  Vector3 extents;
  // Each world extent is the sum of the box's extents projected through the matrix.
  for (int row = 0; row < 3; ++row) {
    float e = 0.0f;
    for (int col = 0; col < 3; ++col) {
      const float a = m(row, col);
      const float ext = col == 0 ? local.extents.x : col == 1 ? local.extents.y : local.extents.z;
      // Absolute values keep opposite signs from cancelling, so the box encloses every rotated
      // corner. A quarter turn about y swaps extents (2, 1, 1) to (1, 1, 2).
      e += (a < 0.0f ? -a : a) * ext;
    }
    (row == 0 ? extents.x : row == 1 ? extents.y : extents.z) = e;
  }
  Bounds out;
  out.center = centre;
  out.extents = extents;
  return out;
}

void Renderer::OnEnable() {
  RenderWorld::Current().Add(this);
}
void Renderer::OnDisable() {
  // Find() rather than Current(), since Current() would create a render world just to remove from
  // it.
  if (auto* world = RenderWorld::Find()) world->Remove(this);
}

}  // namespace wh
