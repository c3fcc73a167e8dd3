/*
 * Swaps a prop for a copy that can tumble. The prop is only deactivated, not destroyed, because
 * the copy's `DestroyObstacle` component switches it on again later. The copy takes over the pose,
 * scale, mesh, materials and collider shape, then gets a rigidbody and the references its clean-up
 * needs.
 */
#include "parking/ObstacleDestroyer.h"

#include "parking/DestroyObstacle.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {

namespace {

void CopyLook(const GameObject& prop, GameObject& copy) {
  // The collider's triangles carry no normals or colours, so the copy draws the prop's own mesh.
  if (auto* filter = prop.GetComponent<MeshFilter>()) {
    copy.AddComponent<MeshFilter>()->mesh = filter->mesh;
  }
  if (auto* renderer = prop.GetComponent<MeshRenderer>()) {
    copy.AddComponent<MeshRenderer>()->SetSharedMaterials(renderer->SharedMaterials());
  }
}

// An enabled mesh collider wins and is copied as convex; if it is disabled, the prop's box is
// used. With neither, the copy gets no collider.
void CopyCollider(const GameObject& prop, const MeshCollider& mesh, GameObject& copy) {
  if (mesh.IsEnabled()) {
    auto* collider = copy.AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh.sharedMesh());
    collider->SetConvex(true);
  } else if (auto* box = prop.GetComponent<BoxCollider>()) {
    auto* collider = copy.AddComponent<BoxCollider>();
    collider->SetSize(box->size());
    collider->SetCenter(box->center());
  }
}

}  // namespace

GameObject* ObstacleDestroyer::DestroyObstacle(Collider* collider) {
  if (!collider) return nullptr;
  GameObject* prop = collider->gameObject;
  auto* mesh = prop->GetComponent<MeshCollider>();
  if (!mesh) return nullptr;
  prop->SetActive(false);

  // Lives until the function returns, so it spans the adding of every component and the setting of
  // the fields below.
  Engine::WakeDeferral building(Engine::Current());
  Transform* from = prop->transform;
  GameObject* copy = GameObject::Create(prop->name + "Spawned", from->Parent());
  copy->transform->SetPositionAndRotation(from->Position(), from->Rotation());
  copy->transform->SetLocalScale(from->LocalScale());
  CopyLook(*prop, *copy);
  CopyCollider(*prop, *mesh, *copy);
  auto* body = copy->AddComponent<Rigidbody>();
  body->SetUseGravity(true);
  body->SetInterpolation(RigidbodyInterpolation::Interpolate);
  auto* restore = copy->AddComponent<wh::DestroyObstacle>();
  restore->TimeToDestroy = kTimeToDestroy;
  restore->OrgObjectToEnable = prop;
  // `gameObject` is the bus carrying this component; its distance decides when the prop returns.
  restore->activePlayer = gameObject;
  copy->layer = Engine::Current().GetLayers().NameToLayer(kCopyLayer);
  return copy;
}

}  // namespace wh
