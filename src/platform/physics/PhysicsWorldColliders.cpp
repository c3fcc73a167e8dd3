// PhysicsWorld: colliders and their shapes, and which body each one moves with.
#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/TerrainShape.h"
#include "platform/physics/WheelCollider.h"

namespace wh {

using namespace physics_detail;

// ---------------------------------------------------------------- colliders

Rigidbody* PhysicsWorld::Impl::FindHome(Collider* collider) const {
  // The climb starts at the collider's own object, so the nearest body wins. A body that is not
  // registered is passed over, and the collider may then belong to one further up.
  for (GameObject* o = collider->gameObject; o; o = o->ParentObject()) {
    for (auto& comp : o->Components()) {
      if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->State().registered) return b;
    }
  }
  return nullptr;
}

// Without a home, localPose is already a world pose, because LocalPoseInBody returns one when it
// is given no body.
btTransform PhysicsWorld::Impl::ColliderWorldPose(Collider* collider) const {
  ColliderState& s = collider->State();
  if (s.home) return s.home->State().pose * s.localPose;
  return s.localPose;
}

btTransform PhysicsWorld::Impl::LocalPoseInBody(Collider* collider, Rigidbody* body) const {
  Transform* t = collider->transform;
  // A btTransform holds no scale, so the scale goes into the offset: a center of (0, 1, 0) at
  // scale 2 becomes (0, 2, 0).
  const Vector3 center = Vector3::Scale(collider->LocalCenter(), t->LossyScale());
  const btTransform offset(btQuaternion::getIdentity(), ToBt(center));
  if (!body) return btTransform(ToBt(t->Rotation()), ToBt(t->Position())) * offset;
  Transform* root = body->transform;
  if (t == root) return offset;
  // Compose the local poses up to the body, which is cheaper than two world poses.
  Vector3 position = t->LocalPosition();
  Quaternion rotation = t->LocalRotation();
  Transform* p = t->Parent();
  // Each pass moves the pose from p's frame into that of p's parent: scale, rotate, then
  // translate. With p at (0, 0, 3), scale 2 and no rotation, (1, 0, 0) becomes (2, 0, 3). The loop
  // stops short of the body, whose own scale is applied after it.
  for (; p && p != root; p = p->Parent()) {
    position = p->LocalRotation() * Vector3::Scale(p->LocalScale(), position) + p->LocalPosition();
    rotation = p->LocalRotation() * rotation;
  }
  // The climb ran out of parents, so the body is not an ancestor of the collider and the relative
  // pose has to come from two world poses.
  if (!p) {
    const btTransform bodyPose(ToBt(root->Rotation()), ToBt(root->Position()));
    return bodyPose.inverse() * btTransform(ToBt(t->Rotation()), ToBt(t->Position())) * offset;
  }
  position = Vector3::Scale(root->LossyScale(), position);
  return btTransform(ToBt(rotation), ToBt(position)) * offset;
}

// Reads s.home to choose the kind of mesh shape and to refuse a terrain, so the home must be set
// before the call. When it returns false, s.shape is null.
bool PhysicsWorld::Impl::BuildShape(Collider* collider) {
  ColliderState& s = collider->State();
  // The shape goes before the arrays, because a triangle mesh shape keeps a pointer to them.
  s.shape.reset();
  s.meshArrays.reset();
  const Vector3 scale = collider->transform->LossyScale();
  const Vector3 absScale(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
  const float maxScale = std::max({absScale.x, absScale.y, absScale.z});
  if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
    // Bullet takes half extents. Size (2, 1, 0) at scale (1, 3, 1) gives (1, 1.5, 0), and the
    // floor below lifts the flat side to 1e-4.
    const Vector3 half = Vector3::Scale(box->size(), absScale) * 0.5f;
    auto shape =
        std::make_unique<btBoxShape>(ToBt(Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f))));
    s.shape = std::move(shape);
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
    // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    s.shape = std::make_unique<btSphereShape>(std::max(1e-4f, sphere->radius() * maxScale));
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
    const int axis = std::clamp(capsule->direction(), 0, 2);
    const float axisScale = axis == 0 ? absScale.x : axis == 1 ? absScale.y : absScale.z;
    const float radialScale = axis == 0   ? std::max(absScale.y, absScale.z)
                              : axis == 1 ? std::max(absScale.x, absScale.z)
                                          : std::max(absScale.x, absScale.y);
    const float r = std::max(1e-4f, capsule->radius() * radialScale);
    // Bullet's capsule height leaves out the two round caps, while height() includes them. Height
    // 2 with radius 0.5 leaves 1, and height 0.8 would leave -0.2, so it stops at 0 and the
    // capsule is a ball.
    const float cylinder = std::max(0.0f, capsule->height() * axisScale - 2.0f * r);
    if (axis == 0)
      s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1)
      s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
      s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  } else if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
    const auto& data = mesh->sharedMesh();
    if (!data || data->vertices.empty()) {
      Log::Warning("Mesh collider on '{}' has no mesh; it collides with nothing",
                   collider->gameObject->name);
      return false;
    }
    // Bullet's BVH triangle mesh is meant for objects that the solver does not move, so a mesh on
    // a dynamic body has to become a hull.
    const bool needsConvex = mesh->convex() || (s.home && !s.home->isKinematic());
    if (needsConvex) {
      if (!mesh->convex()) {
        Log::Warning(
            "Mesh collider on '{}' moves with a dynamic body, so it is used as its convex hull",
            collider->gameObject->name);
      }
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounding box, which is then computed once after the last point
      // instead of once per point.
      for (const Vector3& v : data->vertices) hull->addPoint(ToBt(v), false);
      hull->recalcLocalAabb();
      hull->setLocalScaling(ToBt(absScale));
      hull->setMargin(0.01f);
      s.shape = std::move(hull);
    } else {
      const size_t triangleCount = data->triangles.size() / 3;
      // Bullet reads vertices through raw pointers without checking indices, so one bad index
      // rejects the whole mesh.
      for (int index : data->triangles) {
        if (index < 0 || static_cast<size_t>(index) >= data->vertices.size()) {
          Log::Error("Mesh collider on '{}' has triangle index {} outside its {} vertices",
                     collider->gameObject->name, index, data->vertices.size());
          return false;
        }
      }
      if (triangleCount == 0) {
        Log::Warning("Mesh collider on '{}' has no triangles; it collides with nothing",
                     collider->gameObject->name);
        return false;
      }
      // Bullet stores these pointers and copies nothing, so the mesh's vectors must neither move
      // nor be freed while the shape is in use.
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(triangleCount);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->triangles.data());
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = static_cast<int>(data->vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
      part.m_vertexStride = sizeof(Vector3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      s.meshArrays = std::make_unique<btTriangleIndexVertexArray>();
      s.meshArrays->addIndexedMesh(part, PHY_INTEGER);
      auto shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArrays.get(), true);
      shape->setLocalScaling(ToBt(absScale));
      s.shape = std::move(shape);
    }
  } else if (auto* terrain = dynamic_cast<TerrainCollider*>(collider)) {
    if (s.home) {
      Log::Warning(
          "Terrain collider on '{}' is part of a body, but a terrain cannot move; it "
          "collides with nothing",
          collider->gameObject->name);
      return false;
    }
    s.shape = MakeTerrainShape(*terrain, absScale);
    if (!s.shape) return false;
  } else {
    return false;
  }
  return true;
}

// The order matters: the pose is relative to the home, and BuildShape depends on it too. The
// collider then ends up as a wheel of its body, as a solid part of its body, or as a lone Bullet
// object.
void PhysicsWorld::Impl::Attach(Collider* collider) {
  ColliderState& s = collider->State();
  s.home = FindHome(collider);
  s.localPose = LocalPoseInBody(collider, s.home);
  s.seenChange = collider->transform->ChangeCount();
  if (auto* wheel = dynamic_cast<WheelCollider*>(collider)) {
    if (!s.wheelCast) s.wheelCast = std::make_unique<WheelCastCache>();
    s.wheelCast->valid = false;
    if (s.home) {
      s.home->State().wheels.push_back(wheel);
      // Detach resets this as well, so a value worked out for another set of wheels does not
      // survive a change to the list.
      s.home->State().sprungBodyMass = -1.0f;
    }
    return;
  }
  // A collider without a shape keeps its home but joins no list, and Detach copes with that.
  if (!BuildShape(collider)) return;
  if (s.home && !collider->isTrigger()) {
    s.home->State().solids.push_back(collider);
    RebuildBody(s.home);
    return;
  }
  // A lone Bullet object: a static collider, or a trigger (which follows its body, if any).
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  // The tag names the collider and no body, so ResolveCollider returns it directly. Bullet holds
  // the tag's address, so the ColliderState must stay where it is while the object is in the
  // world.
  s.tag = ObjectTag{nullptr, collider};
  s.object->setUserPointer(&s.tag);
  const PhysicMaterial* m = collider->sharedMaterial().get();
  s.object->setFriction(m ? m->dynamicFriction : 0.6f);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= s.home ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  s.object->setCollisionFlags(flags);
  s.object->setWorldTransform(ColliderWorldPose(collider));
  // The mask of -1 accepts every group; the layer matrix is applied by the pair filter through
  // ShouldCollide.
  world.addCollisionObject(s.object.get(), static_cast<int>(LayerBit(collider)), -1);
  ++objectGeneration;
  if (s.home) {
    // The body carries this trigger along, so it must not fall asleep.
    s.object->setActivationState(DISABLE_DEACTIVATION);
    s.home->State().triggers.push_back(collider);
  } else {
    // Sleeping static objects stay out of the per-step bounding-box update.
    s.object->setActivationState(ISLAND_SLEEPING);
    staticMoves.Watch(collider);
  }
  MovingObjectsWorld::MarkStatic(*s.object);
  lone.push_back(collider);
}

void PhysicsWorld::Impl::Detach(Collider* collider) {
  ColliderState& s = collider->State();
  ++objectGeneration;
  if (s.object) {
    if (!s.home) staticMoves.Unwatch(collider);
    // The world holds only a raw pointer, so the object leaves it before being destroyed.
    world.removeCollisionObject(s.object.get());
    s.object.reset();
    std::erase(lone, collider);
  }
  if (s.home) {
    BodyState& b = s.home->State();
    if (auto* wheel = dynamic_cast<WheelCollider*>(collider)) {
      std::erase(b.wheels, wheel);
      b.sprungBodyMass = -1.0f;
      wheel->grounded_ = false;
      wheel->sprungMass_ = 0.0f;
    }
    std::erase(b.triggers, collider);
    // Only a solid is part of the body's own shape, so removing a trigger or a wheel needs no
    // rebuild.
    const size_t before = b.solids.size();
    std::erase(b.solids, collider);
    if (b.solids.size() != before) RebuildBody(s.home);
  }
  // Cleared last, since the steps above use the home to find the lists to clean.
  s.home = nullptr;
}

void PhysicsWorld::Impl::DropPairsOf(Collider* collider) {
  // Dispatch is walking both pair lists by index, so erasing now would shift them under it. The
  // collider is queued, and Dispatch calls this again once it has finished.
  if (dispatching) {
    removedDuringDispatch.push_back(collider);
    return;
  }
  auto involves = [collider](const PairRecord& p) { return p.a == collider || p.b == collider; };
  std::erase_if(previous, involves);
  std::erase_if(current, involves);
}

}  // namespace wh
