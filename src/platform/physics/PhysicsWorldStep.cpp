// PhysicsWorld: the poses the game wrote going into Bullet before a step, and Bullet's poses
// coming back after it.
#include <cmath>
#include <vector>

#include "platform/physics/PhysicsWorldImpl.h"

namespace wh {

using namespace physics_detail;

// ---------------------------------------------------------------- the step

void PhysicsWorld::Impl::StaticMoves::OnTransformChanged(Transform& transform) {
  for (const auto& component : transform.gameObject->Components()) {
    auto* c = dynamic_cast<Collider*>(component.get());
    if (!c) continue;
    ColliderState& s = c->State();
    // Colliders with a home are followed through their body in SyncBeforeStep. The moveQueued flag
    // keeps a collider in the queue at most once, however often it moves between steps.
    if (!s.object || s.home || s.moveQueued) continue;
    s.moveQueued = true;
    queued.push_back(c);
  }
}

void PhysicsWorld::Impl::StaticMoves::Watch(Collider* collider) {
  collider->transform->SetListener(this);
}

// Called while the collider is still on its object (the transform outlives the other
// components of a destroyed object).
void PhysicsWorld::Impl::StaticMoves::Unwatch(Collider* collider) {
  ColliderState& s = collider->State();
  // Without this the next step would still process a collider that has been taken out.
  if (s.moveQueued) {
    std::erase(queued, collider);
    s.moveQueued = false;
  }
  Transform* t = collider->transform;
  if (t->listener() != this) return;
  // The colliders of one object share this listener, so it stays while another one without a home
  // still has a Bullet object.
  for (const auto& component : t->gameObject->Components()) {
    auto* other = dynamic_cast<Collider*>(component.get());
    if (other && other != collider && other->State().object && !other->State().home) return;
  }
  t->SetListener(nullptr);
}

void PhysicsWorld::Impl::SyncBeforeStep(float dt) {
  (void)dt;
  // Static colliders the game moved.
  for (Collider* c : staticMoves.queued) {
    ColliderState& s = c->State();
    s.moveQueued = false;
    if (c->transform->ChangeCount() == s.seenChange) continue;
    s.seenChange = c->transform->ChangeCount();
    s.localPose = LocalPoseInBody(c, nullptr);
    s.object->setWorldTransform(s.localPose);
    world.updateSingleAabb(s.object.get());
    // Wheel caches store triangles and the inverse pose of static meshes, which are wrong once
    // such a mesh moves.
    ++objectGeneration;
  }
  staticMoves.queued.clear();
  for (Rigidbody* body : bodies) {
    BodyState& s = body->State();
    btRigidBody& rb = *s.body;
    const Vector3 com = body->centerOfMass();
    Transform* t = body->transform;
    // writtenChange holds the count after physics last wrote or accepted the transform. If it was
    // 8 and is now 9, something else has moved the object since.
    const bool movedByGame = t->ChangeCount() != s.writtenChange;
    if (body->isKinematic()) {
      btTransform target = s.pose;
      if (movedByGame) target = Pose(t->Position(), t->Rotation());
      // A requested move wins over a pose written directly to the transform, separately for
      // position and rotation.
      if (s.hasMovePosition) target.setOrigin(ToBt(s.movePosition));
      if (s.hasMoveRotation) target.setRotation(ToBt(s.moveRotation));
      // Bullet derives the kinematic velocity from the old and the new pose.
      rb.setWorldTransform(MassFrame(target, com));
      s.prevPose = s.pose;
      s.pose = target;
      if (s.hasMoveRotation) t->SetRotation(FromBt(target.getRotation()));
      if (s.hasMovePosition) t->SetPosition(FromBt(target.getOrigin()));
      // Read after the writes above, so that they are not taken for a move by the game in the next
      // step.
      s.writtenChange = t->ChangeCount();
    } else if (movedByGame || s.hasMovePosition || s.hasMoveRotation) {
      btTransform target = movedByGame ? Pose(t->Position(), t->Rotation()) : s.pose;
      if (s.hasMovePosition) target.setOrigin(ToBt(s.movePosition));
      if (s.hasMoveRotation) target.setRotation(ToBt(s.moveRotation));
      const btTransform massPose = MassFrame(target, com);
      rb.setWorldTransform(massPose);
      // A dynamic body jumps to its new pose: the interpolation pose and prevPose are set too, so
      // no motion is seen between the old place and the new. Its velocity is kept.
      rb.setInterpolationWorldTransform(massPose);
      s.prevPose = s.pose = target;
      if (s.hasMovePosition || s.hasMoveRotation) {
        t->SetPositionAndRotation(FromBt(target.getOrigin()), FromBt(target.getRotation()));
      }
      s.writtenChange = t->ChangeCount();
      // WriteBackAfterStep skips sleeping bodies, and one moved into the air would otherwise hang
      // there asleep.
      rb.activate(true);
      world.updateSingleAabb(&rb);
    }
    s.hasMovePosition = s.hasMoveRotation = false;
    // Colliders on children that moved relative to the body.
    bool childMoved = false;
    for (size_t i = 0; i < s.solids.size(); ++i) {
      Collider* c = s.solids[i];
      ColliderState& cs = c->State();
      if (c->transform == t || c->transform->ChangeCount() == cs.seenChange) continue;
      cs.seenChange = c->transform->ChangeCount();
      const btTransform local = LocalPoseInBody(c, body);
      // A changed count alone does not prove movement relative to the body, so the poses are
      // compared. The stored pose is replaced only past the tolerance, so slow drift adds up until
      // it is taken over. The absolute value is needed because q and -q are the same rotation.
      if (!(local.getOrigin() - cs.localPose.getOrigin()).fuzzyZero() ||
          std::fabs(local.getRotation().dot(cs.localPose.getRotation())) < 0.999999f) {
        cs.localPose = local;
        // Without a compound the body has exactly one solid, used directly as its shape. Its
        // offset can only be expressed by rebuilding, and no other solid is left to visit after
        // the break.
        if (!s.compound) {
          RebuildBody(body);
          break;
        }
        const btTransform shift(btQuaternion::getIdentity(), -ToBt(com));
        // Passing false puts off the bounds update, which is then done once after the loop for all
        // moved children.
        s.compound->updateChildTransform(static_cast<int>(i), shift * local, false);
        childMoved = true;
      }
    }
    if (childMoved && s.compound) {
      s.compound->recalculateLocalAabb();
      world.updateSingleAabb(&rb);
    }
    for (Collider* c : s.triggers) {
      ColliderState& cs = c->State();
      if (c->transform != t && c->transform->ChangeCount() != cs.seenChange) {
        cs.seenChange = c->transform->ChangeCount();
        cs.localPose = LocalPoseInBody(c, body);
      }
      // Done for every trigger in each step, since the body may have moved even when the trigger's
      // local pose has not.
      cs.object->setWorldTransform(s.pose * cs.localPose);
    }
    s.stepStartVelocity = rb.getLinearVelocity();
  }
}

void PhysicsWorld::Impl::WriteBackAfterStep() {
  for (Rigidbody* body : bodies) {
    BodyState& s = body->State();
    btRigidBody& rb = *s.body;
    if (body->isKinematic()) continue;
    // A sleeping body keeps its pose. Making prevPose equal stops its last movement from being
    // repeated, and the transform is left unwritten.
    if (!rb.isActive()) {
      s.prevPose = s.pose;
      continue;
    }
    const float maxW = body->maxAngularVelocity();
    const btVector3 w = rb.getAngularVelocity();
    // Shortens the spin but keeps its axis: 10 rad/s with a limit of 7 is scaled by 0.7. The
    // comparison also rules out a division by zero.
    if (w.length2() > maxW * maxW) rb.setAngularVelocity(w * (maxW / w.length()));
    s.prevPose = s.pose;
    // Bullet moves the centre of mass, so the object's own pose is worked back from it.
    s.pose = ObjectFrame(rb, body->centerOfMass());
    body->transform->SetPositionAndRotation(FromBt(s.pose.getOrigin()),
                                            FromBt(s.pose.getRotation()));
    s.writtenChange = body->transform->ChangeCount();
  }
}

}  // namespace wh
