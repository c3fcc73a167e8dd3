/*
 * Both helpers create a named child and place it in its parent's local space; one also gives it a
 * mesh and material to draw.
 */
#include "content/vehicles/BusPart.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {

GameObject* BusPart(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, const Vector3& localPosition) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetLocalPosition(localPosition);
  // The pointers arrive by value and are moved on, so the caller's own copy, such as a livery
  // field, stays usable for further parts.
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return o;
}

Transform* BusNode(const std::string& name, Transform* parent, const Vector3& localPosition,
                   const Vector3& localEuler) {
  Transform* t = GameObject::Create(name, parent)->transform;
  t->SetLocalPosition(localPosition);
  t->SetLocalEulerAngles(localEuler);
  return t;
}

}  // namespace wh
