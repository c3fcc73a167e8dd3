// Bullet-side state of the physics components and conversions between our maths types and
// Bullet's. Included only by the physics sources, never by game code.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace wh {

class Collider;
class PhysicsWorld;
class Rigidbody;
class WheelCollider;

namespace physics_detail {

// Our frame is left-handed and Bullet's maths is handedness-free: component values carry over
// unchanged because both use the same algebra for cross products and quaternion rotation.
inline btVector3 ToBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}
inline btTransform Pose(const Vector3& p, const Quaternion& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// What every Bullet object of ours points back to (its user pointer).
struct ObjectTag {
  Rigidbody* body = nullptr;     // set on a body's compound object
  Collider* collider = nullptr;  // set on a lone static collider or a trigger
};

// What a wheel's suspension ray may hit: the objects whose broadphase boxes overlap a box around
// the ray, gathered now and then instead of walking the whole broadphase every step, and the
// triangles of the static meshes among them. Valid while the world's object generation is
// unchanged, the ray stays inside the box and the wheel is looked at every step (so objects
// that move into the box are picked up while they are still in the broadphase's moving set).
struct WheelCastCache {
  static constexpr int kMaxObjects = 24;
  static constexpr int kMaxTriangles = 32;
  struct Triangle {
    btVector3 v[3];  // in the mesh's local (scaled) space
    int part;
    int index;
  };
  struct Candidate {
    btCollisionObject* object;
    // Static triangle meshes with few triangles near the wheel keep them here.
    int firstTriangle;
    int triangleCount;  // -1: cast against the object's shape
    btTransform toLocal;
  };
  btVector3 boxMin{0, 0, 0}, boxMax{0, 0, 0};
  uint64_t generation = 0;
  uint64_t step = 0;
  bool valid = false;
  bool overflow = false;  // too much around the wheel: cast through the whole broadphase
  int candidateCount = 0;
  int triangleCount = 0;
  Candidate candidates[kMaxObjects];
  Triangle triangles[kMaxTriangles];
};

struct ColliderState {
  PhysicsWorld* world = nullptr;  // set while registered
  bool registered = false;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  std::unique_ptr<btCollisionObject> object;  // lone static collider or trigger
  ObjectTag tag;
  Rigidbody* home = nullptr;                           // the body it moves with
  btTransform localPose = btTransform::getIdentity();  // shape frame in the home object's frame
  uint32_t seenChange = 0;
  bool moveQueued = false;  // a static collider waiting in its world's list of moved statics
  std::unique_ptr<WheelCastCache> wheelCast;  // wheels only
};

struct BodyState {
  BodyState();
  PhysicsWorld* world = nullptr;
  bool registered = false;
  btEmptyShape emptyShape;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  ObjectTag tag;
  std::vector<Collider*> solids;  // compound children, in the same order
  std::vector<Collider*> triggers;
  std::vector<WheelCollider*> wheels;
  // Poses of the body's object after the last two steps, for interpolation.
  btTransform prevPose = btTransform::getIdentity();
  btTransform pose = btTransform::getIdentity();
  uint32_t writtenChange = 0;
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vector3 movePosition;
  Quaternion moveRotation;
  btVector3 stepStartVelocity{0, 0, 0};
  // Inputs of the last sprung-mass solution; a change triggers a new one.
  Vector3 sprungCenterOfMass;
  float sprungBodyMass = -1.0f;
  std::vector<Vector3> sprungWheelPositions;
  Vector3 autoCenterOfMass;
};

// The object frame of a body from its Bullet (centre-of-mass) frame, and back.
inline btTransform ObjectFrame(const btRigidBody& body, const Vector3& centerOfMass) {
  return body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(centerOfMass));
}
inline btTransform MassFrame(const btTransform& objectPose, const Vector3& centerOfMass) {
  if (centerOfMass.x == 0.0f && centerOfMass.y == 0.0f && centerOfMass.z == 0.0f) return objectPose;
  return objectPose * btTransform(btQuaternion::getIdentity(), ToBt(centerOfMass));
}

}  // namespace physics_detail
}  // namespace wh
