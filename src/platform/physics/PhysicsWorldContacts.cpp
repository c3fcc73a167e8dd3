// PhysicsWorld: contacts and trigger overlaps gathered after a step and delivered as Enter, Stay
// and Exit callbacks.
#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace wh {

using namespace physics_detail;

// ---------------------------------------------------------------- events

void PhysicsWorld::Impl::GatherContacts() {
  raw.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int n = manifold->getNumContacts();
    // Bullet keeps a manifold while the bounding boxes overlap, even when nothing touches.
    if (n == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    // The layer matrix may have changed since Bullet last refreshed this manifold.
    if (!ShouldCollide(o0, o1)) continue;
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& cp = manifold->getContactPoint(k);
      // Colliders are resolved for each point, because one manifold of a compound body can hold
      // points from several of its children.
      Collider* c0 = ResolveCollider(o0, cp.m_index0);
      Collider* c1 = ResolveCollider(o1, cp.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->isTrigger() || c1->isTrigger();
      // A trigger needs real contact, while solids may be slightly apart: a gap of 0.005 counts
      // for two solids but not for a trigger.
      if (cp.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
      PointRecord p{FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f),
                    FromBt(cp.m_normalWorldOnB), static_cast<float>(cp.getDistance()),
                    static_cast<float>(cp.getAppliedImpulse())};
      // The lower id goes first, so a pair looks the same whichever way round Bullet reports it.
      // Bullet's normal points towards its first object, so a swap has to flip it to keep it
      // pointing at the pair's first collider.
      if (c0->InstanceId() > c1->InstanceId()) {
        std::swap(c0, c1);
        p.normal = -p.normal;
      }
      raw.push_back({c0, c1, p});
    }
  }
  // Sorting puts all points of a pair side by side, even from different manifolds, and gives
  // Dispatch the order its merge relies on.
  std::stable_sort(raw.begin(), raw.end(), [](const RawPoint& x, const RawPoint& y) {
    if (x.a->InstanceId() != y.a->InstanceId()) return x.a->InstanceId() < y.a->InstanceId();
    return x.b->InstanceId() < y.b->InstanceId();
  });
  // The last step's pairs become the previous ones. Their firstPoint values no longer mean
  // anything once the points are cleared below.
  std::swap(previous, current);
  current.clear();
  points.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (current.empty() || current.back().a != raw[i].a || current.back().b != raw[i].b) {
      current.push_back({raw[i].a, raw[i].b, raw[i].a->isTrigger() || raw[i].b->isTrigger(),
                         static_cast<uint32_t>(points.size()), 0});
    }
    points.push_back(raw[i].p);
    ++current.back().pointCount;
  }
}

namespace {
enum EventKind { kEnter = 0, kStay = 1, kExit = 2 };

bool Removed(const std::vector<Collider*>& removed, const Collider* c) {
  return std::find(removed.begin(), removed.end(), c) != removed.end();
}

// Calls `call` on every active behaviour of the collider's object and, when the collider
// belongs to a body on another object, of the body's object; stops as soon as either collider
// has left the world or been switched off by an earlier callback.
template <typename Call>
void ForEachReceiver(Collider* self, Collider* other, const std::vector<Collider*>& removed,
                     Call&& call) {
  GameObject* objects[2] = {self->gameObject, nullptr};
  // A body on the collider's own object adds no second entry, which would call the same behaviours
  // twice.
  if (Rigidbody* body = self->attachedRigidbody(); body && body->gameObject != self->gameObject) {
    objects[1] = body->gameObject;
  }
  for (GameObject* o : objects) {
    if (!o) continue;
    const auto& comps = o->Components();
    // An index with the size read afresh survives a callback that adds components, where an
    // iterator might not.
    for (size_t i = 0; i < comps.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(comps[i].get());
      if (!b || !b->IsActiveAndEnabled()) continue;
      if (!self->State().registered || !self->IsActiveAndEnabled()) return;
      // A collider that was removed and registered again during this dispatch passes the first
      // test, so the removal list is checked too.
      if (!other->State().registered || Removed(removed, other)) return;
      call(b);
    }
  }
}
}  // namespace

void PhysicsWorld::Impl::DeliverTrigger(int kind, Collider* self, Collider* other) {
  ForEachReceiver(self, other, removedDuringDispatch, [&](Behaviour* b) {
    if (kind == kEnter)
      b->OnTriggerEnter(other);
    else if (kind == kStay)
      b->OnTriggerStay(other);
    else
      b->OnTriggerExit(other);
  });
}

void PhysicsWorld::Impl::DeliverCollision(int kind, const PairRecord& pair, bool selfIsA) {
  Collider* self = selfIsA ? pair.a : pair.b;
  Collider* other = selfIsA ? pair.b : pair.a;
  // Every delivery overwrites this one object, so a callback has to copy whatever it wants to
  // keep.
  Collision& c = collision;
  c.collider = other;
  c.rigidbody = other->attachedRigidbody();
  c.gameObject = c.rigidbody ? c.rigidbody->gameObject : other->gameObject;
  c.transform = c.gameObject->transform;
  c.contacts.clear();
  Vector3 impulse;
  for (uint32_t i = 0; i < pair.pointCount; ++i) {
    const PointRecord& p = points[pair.firstPoint + i];
    // The stored normal points towards pair.a, so it is flipped for b and each receiver sees it
    // pointing at itself.
    const Vector3 n = selfIsA ? p.normal : -p.normal;
    c.contacts.push_back({p.point, n, p.separation, self, other});
    impulse += n * p.impulse;
  }
  c.impulse = impulse;
  Rigidbody* selfBody = self->attachedRigidbody();
  // The solver has already changed the current velocities, so the ones from the start of the step
  // are used. For a ball that fell at (0, -5, 0) onto static ground, the ball receives (0, 5, 0)
  // and the ground (0, -5, 0).
  const Vector3 vSelf = selfBody ? FromBt(selfBody->State().stepStartVelocity) : Vector3::Zero();
  const Vector3 vOther =
      c.rigidbody ? FromBt(c.rigidbody->State().stepStartVelocity) : Vector3::Zero();
  c.relativeVelocity = vOther - vSelf;
  ForEachReceiver(self, other, removedDuringDispatch, [&](Behaviour* b) {
    if (kind == kEnter)
      b->OnCollisionEnter(c);
    else if (kind == kStay)
      b->OnCollisionStay(c);
    else
      b->OnCollisionExit(c);
  });
}

void PhysicsWorld::Impl::Dispatch() {
  dispatching = true;
  removedDuringDispatch.clear();
  auto key = [](const PairRecord& p) { return std::pair(p.a->InstanceId(), p.b->InstanceId()); };
  auto deliver = [&](int kind, const PairRecord& p) {
    if (Removed(removedDuringDispatch, p.a) || Removed(removedDuringDispatch, p.b)) return;
    if (p.trigger) {
      DeliverTrigger(kind, p.a, p.b);
      DeliverTrigger(kind, p.b, p.a);
    } else {
      DeliverCollision(kind, p, true);
      DeliverCollision(kind, p, false);
    }
  };
  size_t i = 0, j = 0;
  // Exits carry no contact points (the pair has separated), so an empty record is enough.
  while (i < current.size() || j < previous.size()) {
    // Both lists are sorted by the same key, so one merge finds every change. With previous (1,2),
    // (3,4) and current (1,2), (1,5), it delivers Stay for (1,2), Enter for (1,5) and Exit for
    // (3,4).
    if (j >= previous.size() || (i < current.size() && key(current[i]) < key(previous[j]))) {
      deliver(kEnter, current[i++]);
    } else if (i >= current.size() || key(previous[j]) < key(current[i])) {
      PairRecord gone = previous[j++];
      gone.pointCount = 0;
      deliver(kExit, gone);
    } else {
      // A pair that changed between trigger and solid starts again with Enter, as its receivers
      // now get the other family of callbacks.
      deliver(current[i].trigger == previous[j].trigger ? kStay : kEnter, current[i]);
      ++i;
      ++j;
    }
  }
  // The flag must drop before the loop below, or DropPairsOf would append to the very list being
  // walked instead of erasing pairs.
  dispatching = false;
  for (Collider* c : removedDuringDispatch) DropPairsOf(c);
  removedDuringDispatch.clear();
}

}  // namespace wh
