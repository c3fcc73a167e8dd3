/*
 * Plants a tree by drawing its shape, turn and size from a seed and hanging shared parts under a
 * new root object. The shape picks a slot in a cache of built meshes, which is filled the first
 * time that slot is asked for. Trunk and crown become child objects with a near and a far mesh,
 * while the collider sits on the root. Meshes, bark, leaf and wood materials live in function
 * statics, so trees in different worlds hold the same ones, and a change to one shows on every
 * tree using it.
 */
#include "content/look/Vegetation.h"

#include <array>
#include <optional>

#include "content/look/TreeMeshes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/LodMesh.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

namespace wh {
namespace {

// Must equal the number of TreeKind values, since it sizes the shape cache: 3 kinds of 4 shapes
// give 12 slots.
constexpr int kKinds = 3;

const char* KindName(TreeKind kind) {
  switch (kind) {
    case TreeKind::Conifer:
      return "Conifer";
    case TreeKind::Bush:
      return "Bush";
    case TreeKind::Broadleaf:
      break;
  }
  return "Broadleaf";
}

// Shapes are made on first use and kept, so every tree of a shape shares its meshes.
const TreeMeshes& Shape(TreeKind kind, int shape) {
  // Slots run kind by kind: conifer (1) with shape 2 lands in 1 * 4 + 2 = 6. The cache is filled
  // without a lock, so planting has to stay on one thread at a time.
  static std::array<std::optional<TreeMeshes>, kKinds * Vegetation::kShapesPerKind> made;
  auto& slot =
      made[static_cast<size_t>(static_cast<int>(kind) * Vegetation::kShapesPerKind + shape)];
  // The seed depends on the shape number alone, so a shape looks the same whichever tree asks for
  // it first.
  if (!slot) slot = TreeMeshes::Build(kind, 0x7ee5u + static_cast<uint64_t>(shape) * 977u);
  return *slot;
}

std::shared_ptr<Material> Bark() {
  static std::shared_ptr<Material> bark = [] {
    auto m = std::make_shared<Material>(Color::White(), "Bark");
    m->mainTexture =
        Texture2D::Noise(64, 41, Color32(150, 140, 130, 255), Color32(255, 255, 255, 255));
    return m;
  }();
  return bark;
}

// One leaf material for every kind: the hue is in the shapes' vertex colours.
std::shared_ptr<Material> Leaves() {
  static std::shared_ptr<Material> leaves = [] {
    auto m = std::make_shared<Material>(Color::White(), "Leaves");
    m->mainTexture =
        Texture2D::Noise(64, 43, Color32(185, 195, 175, 255), Color32(255, 255, 255, 255));
    return m;
  }();
  return leaves;
}

std::shared_ptr<PhysicMaterial> Wood() {
  static std::shared_ptr<PhysicMaterial> wood = [] {
    auto m = PhysicMaterial::Create("Wood");
    m->staticFriction = 0.5f;
    m->dynamicFriction = 0.4f;
    return m;
  }();
  return wood;
}

void AddPart(Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh,
             const std::shared_ptr<Mesh>& far, const std::shared_ptr<Material>& material,
             float farDistance) {
  GameObject* part = GameObject::Create(name, parent);
  part->AddComponent<MeshFilter>()->mesh = mesh;
  part->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  auto* lod = part->AddComponent<LodMesh>();
  lod->far = far;
  lod->distance = farDistance;
}

}  // namespace

GameObject* Vegetation::PlantTree(Transform* parent, const Vector3& at, uint64_t seed,
                                  TreeKind kind) {
  Rng rng(seed);
  // The order of these three draws is part of the result: swapping them, or adding one before
  // them, changes every tree already placed by seed.
  const int shape = rng.Range(0, kShapesPerKind);
  const float yaw = rng.Range(0.0f, 360.0f);
  const float scale = rng.Range(0.85f, 1.15f);
  const TreeMeshes& meshes = Shape(kind, shape);

  GameObject* tree = GameObject::Create(KindName(kind), parent);
  tree->transform->SetLocalPosition(at);
  tree->transform->SetLocalRotation(Quaternion::AngleAxis(yaw, Vector3::Up()));
  tree->transform->SetLocalScale(Vector3::One() * scale);
  const float farDistance = kind == TreeKind::Bush ? kBushFarDistance : kTreeFarDistance;
  // Without a trunk mesh both the trunk part and the collider are skipped.
  if (meshes.trunk) {
    AddPart(tree->transform, "Trunk", meshes.trunk, meshes.trunkFar, Bark(), farDistance);
    auto* trunk = tree->AddComponent<CapsuleCollider>();
    trunk->SetRadius(meshes.trunkRadius);
    // Keeps the capsule longer than its two round ends: a radius of 0.2 and a trunk of 0.3 give a
    // height of 0.5.
    trunk->SetHeight(std::max(meshes.trunkHeight, meshes.trunkRadius * 2.0f + 0.1f));
    trunk->SetCenter({0.0f, meshes.trunkHeight * 0.5f, 0.0f});
    trunk->SetSharedMaterial(Wood());
  }
  AddPart(tree->transform, "Crown", meshes.crown, meshes.crownFar, Leaves(), farDistance);
  return tree;
}

}  // namespace wh
